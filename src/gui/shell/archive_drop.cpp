/*
 * Decides whether dragged data is one local file and returns its path.
 */
#include "shell/archive_drop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "shell/display_text.h"

namespace quilmark::gui {

std::optional<std::string> DroppedArchive(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    const QString path = urls.front().toLocalFile();
    // A path that does not exist passes, since isDir() is false for it.
    if (path.isEmpty() || QFileInfo(path).isDir()) return std::nullopt;
    return ToUtf8(path);
}

}  // namespace quilmark::gui
