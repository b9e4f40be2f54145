#pragma once

#include <stdexcept>
#include <string>

namespace quilmark {

// The one exception type of the core. Its message is meant for the user: it names the file
// and the problem, so a window can show it as it stands.
class QuilmarkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quilmark
