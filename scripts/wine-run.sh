#!/usr/bin/env bash
# Runs one Windows test program under Wine for ctest (the cross build's
# CMAKE_CROSSCOMPILING_EMULATOR).
#
# Wine needs a few fixed addresses free in every process (the shared user
# data page at 0x7ffe0000 among them). With the kernel's address-space
# randomisation a library or the stack now and then lands there first, and the
# start fails ("failed to map the shared user data: c0000018"; ctest saw
# "Failed 0.03 sec" with nothing run). So Wine runs without randomisation,
# as the thread sanitizer stage does for the same reason.
#
# Should a start still fail, it is tried once more and said so on stderr. A
# program that started and then failed is never run again: every GoogleTest
# program's first line is "Running main() from ...", and GoogleTest writes it
# out before any test runs, so a run that printed it counts as started.
set -u
wine="${Z31_WINE:-wine}"
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# Wine's own error lines go to the program's stderr (kept apart from its
# output, which test discovery reads), so a failed start says why.
norandom=()
if command -v setarch >/dev/null && setarch "$(uname -m)" -R true 2>/dev/null; then
    norandom=(setarch "$(uname -m)" -R)
fi
run() {
    WINEDEBUG="${Z31_WINEDEBUG:-err+all,fixme-all}" "${norandom[@]}" "$wine" "$@" >"$out" 2>"$err"
}

run "$@"
status=$?
if [ "$status" -ne 0 ] && ! grep -q '^Running main() from' "$out"; then
    {
        echo "wine-run: $1 did not start under Wine (exit $status); Wine said:"
        sed 's/^/  /' "$err" "$out" | head -n 40
        echo "wine-run: starting it once more"
    } >&2
    # The stage's summary lists every such restart.
    if [ -n "${Z31_WINE_RESTART_LOG:-}" ]; then
        {
            echo "$* (exit $status)"
            cat "$err" "$out" | head -n 10 | sed 's/^/    Wine: /'
        } >>"$Z31_WINE_RESTART_LOG"
    fi
    run "$@"
    status=$?
fi
cat "$out"
cat "$err" >&2
exit "$status"
