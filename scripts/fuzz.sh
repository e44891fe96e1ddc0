#!/usr/bin/env bash
# The fuzz stage: builds the libFuzzer targets of fuzz/ (engine only, clang,
# ASan + UBSan) in build-fuzz and runs each for SECONDS on a fresh working
# corpus copied from the seeds, so the repository is never written to. Fails
# when a target finds a crash, a leak, a timeout or runs out of memory; the
# input that did it is left in build-fuzz/fuzz-run/artifacts/<target>/.
# Called by ./test.sh --fuzz SECONDS, which installs the packages first.
#
# To reproduce a finding:  build-fuzz/fuzz/fuzz_<target> <input file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
# Targets to run (default: all of them).
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(nmea em31 settings quality_settings append_check map_replay file_info background_ascii background_datafile)
fi

jobs=$(nproc 2>/dev/null || echo 2)
dir=build-fuzz
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
      -DZ31_ENGINE_ONLY=ON -DZ31_FUZZ=ON
cmake --build "$dir" --target fuzz_all -j "$jobs"

work="$dir/fuzz-run"
rm -rf "$work"
mkdir -p "$work/seeds"
"$dir/fuzz/fuzz_seeds" tests/data "$work/seeds"

# The file targets write every input to a scratch file: memory-backed is
# twice as fast as the disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi

failed=()
summary=()
for t in "${targets[@]}"; do
    corpus="$work/corpus/$t"
    artifacts="$work/artifacts/$t/"
    mkdir -p "$corpus" "$artifacts"
    cp "$work/seeds/$t"/* "$corpus"/ 2>/dev/null || true
    # Inputs that once crashed a target stay in its seeds.
    if [ -d "fuzz/corpus/$t" ]; then
        cp fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
    fi
    log="$work/$t.log"
    echo "== fuzz_$t for ${seconds}s ($(find "$corpus" -type f | wc -l) seeds)"
    set +e
    "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" >"$log" 2>&1
    rc=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -E '^#[0-9]+' "$log" | grep -o 'cov: [0-9]* ft: [0-9]*' | tail -n 1)
    line="fuzz_$t: ${runs:-?} runs, ${cov:-no coverage line}"
    if [ $rc -ne 0 ]; then
        line="$line, FAILED (exit $rc)"
        failed+=("$t")
        echo "--- fuzz_$t: last lines of $log"
        tail -n 40 "$log"
        ls -l "$artifacts"
    fi
    echo "$line"
    summary+=("$line")
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: findings in ${failed[*]} (inputs in $work/artifacts)" >&2
    exit 1
fi
