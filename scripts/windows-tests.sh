#!/usr/bin/env bash
# The Windows stage (./test.sh --windows): cross-builds the engine and its
# GoogleTest programs with mingw-w64 and runs them under Wine through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-windows
jobs=$(nproc 2>/dev/null || echo 2)

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# Wine keeps its prefix inside the build folder, quiet; the build needs it too,
# because test discovery runs each program once.
export WINEPREFIX="$PWD/$dir/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer dialogs
mkdir -p "$WINEPREFIX"
# One Wine server for the whole run, so each test does not start its own
# (a server still running from an earlier run is used as it is).
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's background services start with the session, here with their output
# thrown away: started by a test program instead, they would keep its output
# pipe open and ctest's discovery would wait for them until its timeout.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Initialising the Wine prefix in $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
else
    wineboot >/dev/null 2>&1
fi

# No optimisation: the stage is about what Windows does with the code, and
# the test programs build a third faster without it on a fresh machine.
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZ31_ENGINE_ONLY=ON \
    -DCMAKE_BUILD_TYPE=None "${launcher[@]}"
cmake --build "$dir" -j "$jobs"

log="$dir/ctest-windows.log"
export Z31_WINE_RESTART_LOG="$PWD/$dir/wine-restarts.log"
rm -f "$Z31_WINE_RESTART_LOG"
status=0
ctest --test-dir "$dir" -L engine --output-on-failure -j "$jobs" --timeout 300 | tee "$log" || status=$?

# Counted from ctest's own summary and its list of skipped tests.
summary=$(grep -E '^[0-9]+% tests passed' "$log" || true)
total=$(sed -nE 's/.* out of ([0-9]+)$/\1/p' <<<"$summary")
failed=$(sed -nE 's/.*tests passed, ([0-9]+) tests failed.*/\1/p' <<<"$summary")
skipped=$(grep -cE '\(Skipped\)$' "$log" || true)
echo
echo "Windows engine tests under Wine: ${total:-0} run, $(( ${total:-0} - ${failed:-0} - skipped )) passed, ${failed:-0} failed, $skipped POSIX-only skipped:"
echo "  (engine_includes_no_qt and engine_layers among them: source checks CMake runs natively)"
for name in $(sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) \(Skipped\)$/\1/p' "$log"); do
    # The reason each test gives when it skips itself.
    reason=$(ctest --test-dir "$dir" -R "^${name//./\\.}\$" -V 2>/dev/null | sed -nE 's/.*(POSIX-only: .*)$/\1/p' | head -n1)
    echo "  $name  ${reason:-}"
done
if [ -s "$Z31_WINE_RESTART_LOG" ]; then
    echo "Test programs Wine failed to start, started once more ($(grep -vc '^    Wine: ' "$Z31_WINE_RESTART_LOG")):"
    sed 's/^/  /' "$Z31_WINE_RESTART_LOG"
else
    echo "Every test program started under Wine at the first attempt."
fi
exit "$status"
