#!/usr/bin/env bash
# Checks, without changing anything, that every tracked C++ file (*.h, *.cpp under src, fuzz,
# tools, tests and bench) is formatted as .clang-format says. Prints the files that are
# not and exits 1. CI runs it through ./test.sh.
#
# To format them all:
#   git ls-files -z -- 'src/*.h' 'src/*.cpp' 'tools/*.h' 'tools/*.cpp' \
#       'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp' | xargs -0 clang-format -i
#
# CI uses Debian's clang-format 14; other versions may format some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed (Debian package clang-format;" \
         "./scripts/install-deps.sh installs it)" >&2
    exit 1
fi
if [ ! -f .clang-format ]; then
    echo "check-format: no .clang-format at $(pwd)" >&2
    exit 1
fi
if ! clang-format --style=file --assume-filename=check.cpp --dump-config >/dev/null; then
    echo "check-format: clang-format cannot read .clang-format (above)" >&2
    exit 1
fi
version=$(clang-format --version | sed -n 's/.*version \([0-9][0-9]*\)\..*/\1/p')
if [ "$version" != "14" ]; then
    echo "check-format: note: clang-format ${version:-of unknown version} here, CI uses 14" >&2
fi

patterns=('src/*.h' 'src/*.cpp' 'tools/*.h' 'tools/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list_files() { git ls-files -z -- "${patterns[@]}"; }
else
    list_files() { find src tools tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) -print0; }
fi

# Each batch prints the names of its unformatted files on stdout; any other failure of
# clang-format (an unreadable file, a bad .clang-format) goes to stderr and exits 255,
# which stops xargs.
# shellcheck disable=SC2016  # expanded by the bash that xargs starts
check_batch='
out=$(clang-format --dry-run --Werror --style=file "$@" 2>&1) && exit 0
names=$(printf "%s\n" "$out" | sed -n "s/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p" | sort -u)
if [ -z "$names" ]; then
    printf "%s\n" "$out" >&2
    exit 255
fi
printf "%s\n" "$names"
exit 1'

mapfile -d '' files < <(list_files)
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no C++ files found" >&2
    exit 1
fi
# clang-format takes a while to start, so one batch per processor.
jobs=$(nproc 2>/dev/null || echo 2)
per_batch=$(( (${#files[@]} + jobs - 1) / jobs ))
status=0
unformatted=$(printf '%s\0' "${files[@]}" |
    xargs -0 -n "$per_batch" -P "$jobs" bash -c "$check_batch" check-format) || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 123 ]; then
    echo "check-format: clang-format failed (xargs status $status)" >&2
    exit 1
fi
if [ -n "$unformatted" ]; then
    count=$(printf "%s\n" "$unformatted" | wc -l)
    echo "check-format: $count file(s) not formatted as .clang-format says:"
    printf "%s\n" "$unformatted" | sort | sed 's/^/  /'
    echo "Format them with: clang-format -i FILE... (see scripts/check-format.sh for all files)"
    exit 1
fi
echo "check-format: all files formatted"
