// The main window's other ways to open an archive: File > Recent archives, and a file dropped on
// the window. Both open it as the open dialog's read button would.

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include "archive/form2.h"
#include "archive/recent_archives.h"
#include "shared/shown_text.h"
#include "shell/archive_drop.h"
#include "shell/display_text.h"
#include "shell/form1.h"

namespace quilmark::gui {

void Form1::CreateOpeningParts() {
    dropTimer_ = new QTimer(this);
    dropTimer_->setSingleShot(true);
    dropTimer_->setInterval(0);
    connect(dropTimer_, &QTimer::timeout, this, &Form1::OpenDroppedArchive);

    // Made once and only relabelled: an item may not be deleted while its own click opens an archive.
    for (std::size_t i = 0; i < kRecentArchiveCount; ++i) {
        QAction* item = menus_.mnu_recent->addAction(QString());
        item->setObjectName(QString("mnu_recent_%1").arg(i));
        const int index = static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, index] { mnu_recent_Click(index); });
    }
}

void Form1::FillRecentMenu() {
    const QList<QAction*> items = menus_.mnu_recent->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool used = i < static_cast<qsizetype>(recent_.size());
        items[i]->setText(used ? AsLiteralCaption(ShownName(recent_[static_cast<std::size_t>(i)])) : QString());
        items[i]->setVisible(used);
    }
}

void Form1::RememberOpenedArchive() {
    recent_ = WithRecentArchive(recent_, module1_.Archive.DatPath);
    FillRecentMenu();
    // The list lives on for this run whatever happens to its file; the user hears of that once.
    if (const std::string failure = recentStore_.Save(recent_); !failure.empty() && !recentFailureShown_) {
        recentFailureShown_ = true;
        messages_.ShowMessage(failure);
    }
}

void Form1::mnu_recent_Click(int item) {
    if (item < 0 || item >= static_cast<int>(recent_.size())) return;
    const std::string path = recent_[static_cast<std::size_t>(item)];  // a copy: opening changes the list
    form2_->OpenFromCommandLine(path);
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedArchive(*event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void Form1::dropEvent(QDropEvent* event) {
    const std::optional<std::string> path = DroppedArchive(*event->mimeData());
    if (!path) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drag's source waits for the drop to end, so the read and its messages come after it.
    // Drops reach the window even while a job runs; a timer (which a job holds back, unlike a
    // posted call) lets the read wait until the job is over.
    droppedArchive_ = *path;
    dropTimer_->start();
}

void Form1::OpenDroppedArchive() {
    if (isEnabled()) form2_->OpenFromCommandLine(droppedArchive_);
}

}  // namespace quilmark::gui
