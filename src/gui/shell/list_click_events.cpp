#include "shell/list_click_events.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyleHints>

namespace quilmark::gui {

ListClickEvents::ListClickEvents(QListWidget& list) : QObject(&list), list_(list) {
    list_.installEventFilter(this);
    list_.viewport()->installEventFilter(this);
    connect(&list_, &QListWidget::itemSelectionChanged, this, &ListClickEvents::OnSelectionChanged);
    connect(&list_, &QListWidget::itemDoubleClicked, this, &ListClickEvents::OnDoubleClicked);
}

bool ListClickEvents::eventFilter(QObject* watched, QEvent* event) {
    // Taking the focus makes the first line current without selecting it, and Down would then go
    // to the second; with nothing selected, Down selects the first line.
    if (watched == &list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && list_.count() > 0 &&
            list_.selectedItems().isEmpty()) {
            list_.setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            return true;
        }
        return false;
    }
    if (watched != list_.viewport()) return false;
    // A gesture starts with a press that is not the second press of a double-click; whether its
    // first press changed the selection decides if the double-click still owes a click.
    if (event->type() == QEvent::MouseButtonPress) {
        const quint64 timestamp = static_cast<QMouseEvent*>(event)->timestamp();
        const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        const bool secondPress = pressSeen_ && timestamp >= lastPressTimestamp_ && timestamp - lastPressTimestamp_ <= interval;
        if (!secondPress) clickSincePress_ = false;
        pressSeen_ = true;
        lastPressTimestamp_ = timestamp;
    }
    return false;
}

void ListClickEvents::OnSelectionChanged() {
    if (list_.selectedItems().isEmpty()) return;  // clearing the list is no click
    clickSincePress_ = true;
    emit click();
}

void ListClickEvents::OnDoubleClicked() {
    if (!clickSincePress_) emit click();
    clickSincePress_ = true;
    emit doubleClick();
}

}  // namespace quilmark::gui
