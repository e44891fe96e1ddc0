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
#                         quality_settings append_check map_replay file_info background_ascii
#                         background_datafile (default all)
#   ./test.sh --tsan      the threaded tests under ThreadSanitizer (build-tsan): the
#                         engine's reader threads and hand-overs on scripted ports
#                         (tsan_engine), the Qt serial port and alert player
#                         (tsan_serial), and z31 end to end, the z31 it starts being
#                         instrumented too (tsan_tools); see tests/Tsan.cmake. Every
#                         process writes its reports to build-tsan/tsan-reports, and
#                         any report fails the stage. Qt and GLib are not instrumented;
#                         tests/tsan.supp says what of them is ignored, and why.
#   ./test.sh --package   builds zandor31 and z31 in build (as the full build does), makes
#                         the Debian package build/zandor31_<version>_<arch>.deb with
#                         cpack, and checks it (scripts/package-check.sh): its contents,
#                         installing it with apt, the installed programs starting, and
#                         removing it again. Installs into the system (root or sudo).
#   ./test.sh --windows   the engine and its tests cross-built for 64-bit Windows with
#                         Debian's mingw-w64 (posix threads, statically linked) in
#                         build-windows (cmake/mingw-w64-x86_64.cmake, GoogleTest from the
#                         googletest source package) and run by ctest under Wine, with a
#                         Wine prefix of its own in build-windows/wine; prints how many
#                         tests ran and passed and names the POSIX-only tests skipped there
#   ./test.sh --windows-gui  the window program for Windows: Qt 6.4.2 cross-built once
#                         (scripts/build-qt-windows.sh; Z31_QTSERIALPORT_SOURCE names the
#                         Qt Serial Port source archive), zandor31.exe, z31.exe and the
#                         NSIS installer in build-windows-gui, then under Wine on Xvfb the
#                         main window, a whole survey against z31 sim through COM4/COM6,
#                         the missing-port message, and a silent install and uninstall
#                         (scripts/windows-gui.sh; screenshots in build-windows-gui/screenshots)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--windows-gui" ]; then
    ./scripts/install-deps.sh --windows-gui
    exec ./scripts/windows-gui.sh
fi
if [ "${1:-}" = "--windows" ]; then
    ./scripts/install-deps.sh --windows
    exec ./scripts/windows-tests.sh
fi
if [ "${1:-}" = "--fuzz" ]; then
    shift
    ./scripts/install-deps.sh --fuzz
    exec ./scripts/fuzz.sh "$@"
fi
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
mode=${1:-}
case "$mode" in
--sanitize)
    dir=build-asan
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DZ31_ENGINE_ONLY=ON -DZ31_SANITIZE=ON
    cmake --build "$dir" -j "$jobs"
    ;;
--tsan)
    dir=build-tsan
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZ31_TSAN=ON
    cmake --build "$dir" -j "$jobs" --target tsan_engine tsan_serial tsan_tools z31
    ;;
--package)
    dir=build
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$dir" -j "$jobs" --target zandor31 z31
    rm -f "$dir"/zandor31_*.deb
    (cd "$dir" && cpack -G DEB)
    exec ./scripts/package-check.sh
    ;;
*)
    dir=build
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$dir" -j "$jobs"
    ;;
esac
export QT_QPA_PLATFORM=offscreen

if [ "$mode" = "--tsan" ]; then
    reports="$PWD/$dir/tsan-reports"
    rm -rf "$reports"
    mkdir -p "$reports"
    # log_path: the z31 processes the end-to-end tests start report too, even
    # where the test only kills them.
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp log_path=$reports/report"
    run=()
    # The sanitizer's memory layout does not fit a kernel that randomises more
    # than 28 bits of the address space; run without randomisation there.
    if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ]; then
        run=(setarch "$(uname -m)" -R)
    fi
    status=0
    "${run[@]}" ctest --test-dir "$dir" -L tsan --output-on-failure -j "$jobs" --timeout 300 || status=$?
    if compgen -G "$reports/report.*" >/dev/null; then
        for report in "$reports"/report.*; do
            printf '\n== %s\n' "$report"
            cat "$report"
        done
        echo "ThreadSanitizer reported (see above and $reports)" >&2
        exit 1
    fi
    exit "$status"
fi

ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
if [ "$mode" != "--sanitize" ]; then
    ./scripts/check-format.sh
fi
