#pragma once

class QWidget;

namespace quilmark::gui {

// Asks the window system to keep a window of its own above the main window it belongs to (a
// transient window): a message box over the main window then raises the main window no higher
// than it. To be called before each showing, as a change of window flags makes a new native window.
void StayAboveOwner(QWidget& window, const QWidget& owner);

// Places a window of its own so that its centre is that of its owner's frame.
void CentreOverOwner(QWidget& window, const QWidget& owner);

}  // namespace quilmark::gui
