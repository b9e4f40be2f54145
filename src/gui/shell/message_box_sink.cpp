#include "shell/message_box_sink.h"

#include <QApplication>
#include <QMessageBox>

#include "shared/shown_text.h"
#include "shell/display_text.h"

namespace quilmark::gui {

void MessageBoxSink::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, kMessageTitle, ForDisplay(ShownMessage(text)), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Messages hold "<" and ">" and must never be taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace quilmark::gui
