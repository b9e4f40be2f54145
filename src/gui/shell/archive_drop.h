#pragma once

#include <optional>
#include <string>

class QMimeData;

namespace quilmark::gui {

// The archive a drag brings to the main window: exactly one local path that is not a folder
// (whether it names an archive, or anything at all, opening finds out). Nothing for several
// files, a folder, a remote address or plain text.
std::optional<std::string> DroppedArchive(const QMimeData& data);

}  // namespace quilmark::gui
