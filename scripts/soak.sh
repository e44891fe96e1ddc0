#!/usr/bin/env bash
# A long simulated logging run with faults, to show that a day in the field
# loses no reading and that the logger's memory stays flat.
#
#   scripts/soak.sh [SECONDS] [OUTDIR]      default 7200 s, OUTDIR a new temp folder
#
# z31 sim plays a 10 Hz receiver and the instrument with bad checksums,
# garbage bytes, silences and an unplugged instrument port; z31 log records
# for SECONDS. The logger's resident memory is sampled every 10 s.
# scripts/soak_report.py then compares the readings in the file with the
# frames the simulator sent while the logger was logging, and the memory
# after the first minutes with the memory at the end.
# Uses the z31 of build/ (override with Z31=path).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-7200}
out=${2:-$(mktemp -d /tmp/z31-soak.XXXXXX)}
z31=${Z31:-$here/../build/tools/z31}
mkdir -p "$out/home"
export ZANDOR31_HOME="$out/home"

# Faults: 1 % of frames and sentences after random bytes, 2 % of sentences
# with a wrong checksum, the instrument silent for 5 s and the GPS for 8 s,
# and the instrument's port unplugged for 6 s and plugged in again.
"$z31" sim --gps-rate 10 --seed 7 --garbage 1 --bad-checksum 2 \
    --em31-silence 600:5 --gps-silence 1200:8 --em31-unplug 1800:6 --duration $((seconds + 120)) \
    --log-frames "$out/frames.txt" >"$out/sim.out" 2>"$out/sim.err" &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    grep -q "z31 sim: running" "$out/sim.out" 2>/dev/null && break
    sleep 0.2
done

"$z31" log --file "$out/SOAK.T31" --duration "$seconds" --no-sound \
    --latency-log "$out/written.txt" >"$out/log.out" 2>"$out/log.err" &
log=$!
: >"$out/rss.txt"
start=$(date +%s)
while kill -0 $log 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' /proc/$log/status 2>/dev/null || true)
    [ -n "$rss" ] && echo "$(($(date +%s) - start)) $rss" >>"$out/rss.txt"
    sleep 10
done
status=0
wait $log || status=$?
kill $sim 2>/dev/null || true
wait $sim 2>/dev/null || true
trap - EXIT
echo "z31 log exit code: $status"
python3 "$here/soak_report.py" "$out" && [ "$status" -eq 0 ]
