#!/usr/bin/env bash
# The long form of the killed-runs test: 1000 builds and 1000 extractions (or as many as given)
# ended by SIGKILL or SIGTERM at random moments. Needs the test build (cmake --build build/test).
set -euo pipefail
cd "$(dirname "$0")/.."
QUILMARK_KILL_RUNS="${1:-1000}" build/test/tests/core/tools_test --gtest_filter='KilledRuns.*'
