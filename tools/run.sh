#!/usr/bin/env bash
# Installs what is missing, builds Quilmark, writes the demo archive and opens it in the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-dependencies.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILMARK_BUILD_TESTS=OFF -DQUILMARK_BUILD_BENCH=OFF
cmake --build build/release
demo=build/demo
# demo never replaces an archive, so the one of an earlier start is opened again.
[ -e "$demo/PANZER2.DAT" ] || build/release/src/cli/quilmark-cli demo "$demo"
exec build/release/src/app/quilmark "$demo/PANZER2.DAT"
