/*
 * Gives the dialogs a common look and starting point: one sans-serif font, a push button whose
 * caption wraps, and the folder their lists begin in.
 */
#include "shell/dialog_parts.h"

#include <QDir>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "shell/display_text.h"

namespace quilmark::gui {

QFont DialogFont(bool bold, double points) {
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

WrappingButton::WrappingButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
}

// The style draws the button with an emptied option text, then the caption is drawn over it with
// word wrap inside the style's margin. Without the clearing, the caption would appear twice.
// text() itself is not touched.
void WrappingButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
    painter.drawItemText(rect().adjusted(margin, 0, -margin, 0), Qt::AlignCenter | Qt::TextWordWrap, palette(),
                         isEnabled(), text(), QPalette::ButtonText);
}

std::string StartFolder() {
    const QDir current = QDir::current();
    return current.isReadable() ? ToUtf8(current.absolutePath()) : std::string("/");
}

}  // namespace quilmark::gui
