#!/usr/bin/env bash
# Installs what is missing, builds, and runs a one-minute simulated survey:
# `z31 sim` plays the EM31-MK2 and the GPS receiver on virtual serial ports,
# `z31 log` records them into a survey file, and `z31 info` shows what it holds.
#
# Everything happens in build/demo (ZANDOR31_HOME), so your own settings,
# port links and survey files are never touched. build/demo is emptied at
# each start.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target z31

z31="$PWD/build/tools/z31"
export ZANDOR31_HOME="$PWD/build/demo"
rm -rf "$ZANDOR31_HOME"
mkdir -p "$ZANDOR31_HOME"
survey="$ZANDOR31_HOME/SURVEY.T31"
echo "Program data folder for this demo: $ZANDOR31_HOME (your own settings are not used or changed)"

# The simulator runs a little longer than the survey; it is stopped on any exit.
"$z31" sim --duration 90 >"$ZANDOR31_HOME/sim.log" 2>&1 &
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

echo "Logging for one minute (Ctrl+C pauses and closes the file early)..."
"$z31" log --file "$survey" --duration 60
echo
"$z31" info "$survey"
