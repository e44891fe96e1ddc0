#!/usr/bin/env bash
# A whole survey as an operator runs it, by keys, on a virtual display:
# zandor31 against `z31 sim`, Logging, File, Go, 30 s walking, Pause,
# Enter Review, Fit All, Exit Review, Exit; screenshots of each step and
# `z31 info` of the file made. For looking at the program and for comparing
# two builds (same kinds of records; counts follow the seconds walked).
#   scripts/survey-by-keys.sh [BUILD_DIR] [OUT_DIR]
# Needs Xvfb, xdotool and ImageMagick (./scripts/install-deps.sh --windows-gui
# installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-$build/survey-by-keys}")
z31="$build/tools/z31"
app="$build/src/zandor31"
[ -x "$z31" ] && [ -x "$app" ] || { echo "build $build first (zandor31 and z31)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out/home"
export ZANDOR31_HOME="$out/home"

display=:$(( 20 + RANDOM % 70 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sim=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$sim" ] && kill "$sim" 2>/dev/null
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
sleep 1

"$z31" sim --duration 600 >"$out/sim.log" 2>&1 &
sim=$!
for _ in $(seq 100); do
    grep -q "z31 sim: running" "$out/sim.log" 2>/dev/null && break
    sleep 0.1
done
grep -q "z31 sim: running" "$out/sim.log" || { cat "$out/sim.log" >&2; exit 1; }

. scripts/xkeys.sh # wait_window, keys
shot() { import -window root "$out/$1.png"; }

"$app" >"$out/zandor31.log" 2>&1 &
app_pid=$!
main=$(wait_window Zandor31 30) || { echo "the main window did not appear" >&2; exit 1; }
sleep 2
keys "$main" l
sleep 8 # File waits for the first GPS fix
shot 1-monitoring
keys "$main" f
dialog=$(wait_window "Create Data File" 20) || { shot no-file-dialog; echo "no Create Data File dialog" >&2; exit 1; }
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 40 "$out/KEYS1.T31"
xdotool key Return
sleep 3
shot 2-standby
keys "$main" g
sleep 30 # walking
shot 3-logging
keys "$main" space
sleep 2
shot 4-paused
keys "$main" i
sleep 3
shot 5-review
keys "$main" f
sleep 2
shot 6-fit-all
keys "$main" e
sleep 2
keys "$main" x
confirm=$(wait_window "Confirm Exit" 10) || { shot no-confirm; echo "no Confirm Exit message" >&2; exit 1; }
xdotool windowfocus --sync "$confirm" 2>/dev/null || true
xdotool key Return
sleep 2
shot 7-after-exit
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""
"$z31" info "$out/KEYS1.T31" | tee "$out/info.txt"
