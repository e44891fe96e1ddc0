#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   ./test.sh             full build (engine, Qt platform, z31, zandor31) and all tests;
#                         the GUI tests write their screenshots to build/screenshots;
#                         then scripts/check-format.sh checks the C++ formatting
#   ./test.sh --sanitize  engine only, under AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-asan
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DZ31_ENGINE_ONLY=ON -DZ31_SANITIZE=ON
else
    dir=build
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
if [ "${1:-}" != "--sanitize" ]; then
    ./scripts/check-format.sh
fi
