#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "reports/archive_diff.h"

namespace quilmark {

// The findings for a person: one line per finding (UTF-8, names escaped for showing), then one
// summary line. A is the first archive, B the second.
std::vector<std::string> DiffTextLines(const ArchiveDiff& diff);

// The same findings as one JSON document: "a" and "b" (the archives), "differences" (true or
// false), "only_in_a" and "only_in_b" (entries as {"index", "name", "size"}), "changed" (per entry
// "name", "kind", "a", "b", and "sprite" or "colours" where looked into) and "same" (a count).
nlohmann::ordered_json DiffJson(const ArchiveDiff& diff);

}  // namespace quilmark
