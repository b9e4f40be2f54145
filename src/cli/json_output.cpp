/*
 * Prints JSON values with the control characters escaped that the JSON library leaves raw. Both
 * print functions serialise first and pass the text through WithoutRawControls; an empty array
 * comes out as "[]".
 */
#include "cli/json_output.h"

#include <cstdio>
#include <ostream>

namespace quilmark::cli {

namespace {

std::string WithoutRawControls(const std::string& json) {
    std::string text;
    text.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto byte = static_cast<unsigned char>(json[i]);
        // Lies above any byte value and so means "nothing to escape".
        unsigned control = 0x100;
        if (byte == 0x7F) {
            control = byte;
        } else if (byte == 0xC2 && i + 1 < json.size() && static_cast<unsigned char>(json[i + 1]) < 0xA0 &&
                   static_cast<unsigned char>(json[i + 1]) >= 0x80) {
            control = static_cast<unsigned char>(json[++i]);
        }
        if (control == 0x100) {
            text += json[i];
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", control);
        text += escape;
    }
    return text;
}

}  // namespace

void PrintJsonArray(std::ostream& out, const std::vector<nlohmann::ordered_json>& values) {
    out << '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i == 0 ? "\n  " : ",\n  ") << WithoutRawControls(values[i].dump());
    }
    out << (values.empty() ? "]\n" : "\n]\n");
}

void PrintJsonDocument(std::ostream& out, const nlohmann::ordered_json& document) {
    out << WithoutRawControls(document.dump(2)) << '\n';
}

}  // namespace quilmark::cli
