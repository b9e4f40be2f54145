#pragma once

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <vector>

namespace quilmark::cli {

// Prints the values as one JSON array, one value a line. The text is UTF-8 as JSON allows, except
// that DEL and the C1 controls (U+0080..U+009F), which a terminal may take as commands, are written
// as \u escapes like the other controls.
void PrintJsonArray(std::ostream& out, const std::vector<nlohmann::ordered_json>& values);

// Prints one JSON document, indented by two blanks, with the same escapes.
void PrintJsonDocument(std::ostream& out, const nlohmann::ordered_json& document);

}  // namespace quilmark::cli
