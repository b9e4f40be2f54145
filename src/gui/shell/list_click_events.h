#pragma once

#include <QObject>

class QListWidget;

namespace quilmark::gui {

// A list box's Click and DblClick as the entry list needs them: click() on every change of the
// selected line, by mouse or keyboard; doubleClick() on a double-click on a line, always preceded
// by a click() for that gesture, also when the line was selected already. With no line selected,
// the Down key selects the first line.
class ListClickEvents : public QObject {
    Q_OBJECT

public:
    explicit ListClickEvents(QListWidget& list);

signals:
    void click();
    void doubleClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSelectionChanged();
    void OnDoubleClicked();

    QListWidget& list_;
    bool clickSincePress_ = false;
    bool pressSeen_ = false;
    quint64 lastPressTimestamp_ = 0;
};

}  // namespace quilmark::gui
