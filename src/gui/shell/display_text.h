#pragma once

#include <QString>
#include <string>

namespace quilmark::gui {

// Core texts are UTF-8 (paths, messages) or Latin-1 bytes (entry names, list files).
inline QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
inline QString FromLatin1(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

// A UTF-8 text as it is shown on screen: every kind of line break the system's texts use becomes
// one line break.
QString ForDisplay(const std::string& text);

// A UTF-8 text for a place where Qt reads "&" as a shortcut mark (menu items, frame titles),
// shown as it is.
inline QString AsLiteralCaption(const std::string& text) { return FromUtf8(text).replace('&', "&&"); }

}  // namespace quilmark::gui
