#include "shell/list_click_events.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyleHints>

namespace quilmark::gui {

ListClickEvents::ListClickEvents(QListWidget& list) : QObject(&list), list_(list) {
    list_.viewport()->installEventFilter(this);
    connect(&list_, &QListWidget::itemSelectionChanged, this, &ListClickEvents::OnSelectionChanged);
    connect(&list_, &QListWidget::itemDoubleClicked, this, &ListClickEvents::OnDoubleClicked);
}

bool ListClickEvents::eventFilter(QObject*, QEvent* event) {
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
