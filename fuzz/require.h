#pragma once

#include <cstdlib>

namespace quilmark::fuzz {

// A property the target checks; when it does not hold, that is a finding.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace quilmark::fuzz
