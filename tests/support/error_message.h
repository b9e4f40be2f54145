#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shared/quilmark_error.h"

namespace quilmark::testing {

// The message of the QuilmarkError that run throws; a test failure, and an empty text, when it
// throws none.
inline std::string ErrorMessageOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const QuilmarkError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no QuilmarkError was thrown";
    return {};
}

}  // namespace quilmark::testing
