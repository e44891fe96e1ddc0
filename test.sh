#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   ./test.sh             full build (engine, Qt platform, z31, zandor31) and all tests;
#                         the GUI tests write their screenshots to build/screenshots;
#                         then scripts/check-format.sh checks the C++ formatting
#   ./test.sh --sanitize  engine only, under AddressSanitizer and UBSan
#   ./test.sh --fuzz [SECONDS] [TARGET...]
#                         the fuzz stage: installs clang 14 and its libFuzzer runtime as
#                         well, builds the fuzz targets of fuzz/ (engine only, clang,
#                         ASan + UBSan) in build-fuzz and runs each for SECONDS (default
#                         60) on a working corpus copied from its seeds (tests/data, files
#                         from the engine's writers, fuzz/corpus); prints per target the
#                         runs and the coverage and fails on any crash, leak, timeout or
#                         memory blow-up (scripts/fuzz.sh; inputs kept under
#                         build-fuzz/fuzz-run/artifacts). TARGET: nmea em31 settings
#                         append_check map_replay file_info (default all)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--fuzz" ]; then
    shift
    ./scripts/install-deps.sh --fuzz
    exec ./scripts/fuzz.sh "$@"
fi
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
