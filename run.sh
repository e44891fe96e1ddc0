#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window program zandor31.
#
#   ./run.sh              zandor31 with your own settings and ports
#   ./run.sh --demo       zandor31 in build/demo (ZANDOR31_HOME) with `z31 sim` playing
#                         the EM31-MK2 and the GPS receiver on virtual ports COM4/COM6,
#                         so GPS Monitoring shows a live stream; your own settings,
#                         port links and survey files are never touched
#   ./run.sh --survey     no window: a one-minute simulated survey with `z31 sim` and
#                         `z31 log` into build/demo/SURVEY.T31, then `z31 info` of it
# Further arguments go to zandor31 (for example --screen 1080x1920 for a portrait layout).
set -euo pipefail
cd "$(dirname "$0")"
mode=window
if [[ "${1:-}" == "--demo" || "${1:-}" == "--survey" ]]; then
    mode="${1#--}"
    shift
fi

./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target zandor31 z31

z31="$PWD/build/tools/z31"
app="$PWD/build/src/zandor31"

if [[ "$mode" != survey && "$(uname)" == Linux && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" \
      && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
    echo "Start ./run.sh from a desktop session, or try ./run.sh --survey for the headless demo." >&2
    exit 1
fi

if [[ "$mode" == window ]]; then
    exec "$app" "$@"
fi

export ZANDOR31_HOME="$PWD/build/demo"
rm -rf "$ZANDOR31_HOME"
mkdir -p "$ZANDOR31_HOME"
echo "Program data folder for this demo: $ZANDOR31_HOME (your own settings are not used or changed)"

# The simulator is stopped on any exit.
duration=90
[[ "$mode" == demo ]] && duration=86400
"$z31" sim --duration "$duration" >"$ZANDOR31_HOME/sim.log" 2>&1 &
sim=$!
cleanup() {
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 150); do
    grep -q "z31 sim: running" "$ZANDOR31_HOME/sim.log" 2>/dev/null && break
    if ! kill -0 "$sim" 2>/dev/null; then
        cat "$ZANDOR31_HOME/sim.log" >&2
        exit 1
    fi
    sleep 0.1
done
sed -n 's/^/  /p' "$ZANDOR31_HOME/sim.log"

if [[ "$mode" == demo ]]; then
    "$app" "$@"
    exit $?
fi

survey="$ZANDOR31_HOME/SURVEY.T31"
echo "Logging for one minute (Ctrl+C pauses and closes the file early)..."
"$z31" log --file "$survey" --duration 60
echo
"$z31" info "$survey"
