#include "shell/owned_window.h"

#include <QWidget>
#include <QWindow>

namespace quilmark::gui {

void StayAboveOwner(QWidget& window, const QWidget& owner) {
    window.winId();  // the native window, made now if it is not there yet
    QWindow* handle = window.windowHandle();
    QWindow* ownerHandle = owner.windowHandle();
    if (handle != nullptr && ownerHandle != nullptr) handle->setTransientParent(ownerHandle);
}

void CentreOverOwner(QWidget& window, const QWidget& owner) {
    window.move(owner.frameGeometry().center() - window.rect().center());
}

}  // namespace quilmark::gui
