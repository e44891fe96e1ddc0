#!/usr/bin/env bash
# Checks the Debian package that cpack made (./test.sh --package makes it and calls
# this): its control fields and contents, the programs stripped, the desktop entry
# and icon well formed; then installs it with apt (which brings its dependencies),
# starts the installed z31 and zandor31, removes it again and checks that it is gone.
# It installs into the system: run it as root or as a user with sudo. Each check is
# printed; the first that fails stops the script with exit code 1. A package this
# script installed is removed again also when a check fails.
#   ./scripts/package-check.sh [PACKAGE.deb]    default: the one build/zandor31_*.deb
set -euo pipefail
given=""
if [ $# -ge 1 ]; then
    given=$(realpath -- "$1")
fi
cd "$(dirname "$0")/.."

pass() { printf 'ok    %s\n' "$*"; }
fail() {
    printf 'FAIL  %s\n' "$*" >&2
    exit 1
}
is_installed() { dpkg-query -W -f='${Status}' zandor31 2>/dev/null | grep -q "install ok installed"; }

if [ -n "$given" ]; then
    deb=$given
else
    debs=(build/zandor31_*.deb)
    [ -e "${debs[0]}" ] || fail "no build/zandor31_*.deb (make it with: cd build && cpack -G DEB)"
    [ ${#debs[@]} -eq 1 ] || fail "more than one package in build/: ${debs[*]}"
    deb=${debs[0]}
fi
[ -f "$deb" ] || fail "no package $deb"
# apt takes a local package only as a path, not as a bare file name.
case "$deb" in
/* | ./*) ;;
*) deb="./$deb" ;;
esac

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

work=$(mktemp -d)
installed_here=0
cleanup() {
    if [ "$installed_here" -eq 1 ] && is_installed; then
        echo "removing zandor31 again after the failed check"
        $SUDO apt-get remove -y -q zandor31 >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "== $deb"

# Control fields.
dpkg-deb -f "$deb" Package Version Architecture Section Maintainer Depends | sed 's/^/      /'
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(dpkg-deb -f "$deb" Package)" = zandor31 ] || fail "package name is zandor31"
[ "$(basename "$deb")" = "zandor31_${version}_${arch}.deb" ] || fail "file name is zandor31_${version}_${arch}.deb"
pass "package zandor31, file name zandor31_${version}_${arch}.deb"
[ "$(dpkg-deb -f "$deb" Section)" = science ] || fail "section is science"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "a maintainer is named"
pass "section science, maintainer named"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6multimedia6 fonts-liberation; do
    grep -Eq "(^|, )$d( |,|$)" <<<"$depends" || fail "Depends names $d"
done
pass "Depends names the Qt 6 core, gui, widgets, serial port and multimedia runtimes and fonts-liberation"

# Contents: the two programs and their data, nothing else.
dpkg-deb -c "$deb" >"$work/contents"
awk '$1 !~ /^d/ {print $6}' "$work/contents" | sort >"$work/files"
expected=(./usr/bin/zandor31 ./usr/bin/z31 ./usr/share/applications/zandor31.desktop
          ./usr/share/icons/hicolor/scalable/apps/zandor31.svg)
for wav in resources/sounds/*.wav; do
    expected+=("./usr/share/zandor31/sounds/$(basename "$wav")")
done
for f in "${expected[@]}"; do
    grep -Fxq "$f" "$work/files" || fail "holds $f"
    pass "holds $f"
done
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
extra=$(comm -23 "$work/files" "$work/expected")
[ -z "$extra" ] || fail "holds only the programs and their data; also: $extra"
pass "holds nothing else ($(wc -l <"$work/files") files)"

dpkg-deb -x "$deb" "$work/root"
for program in zandor31 z31; do
    if readelf -S --wide "$work/root/usr/bin/$program" | grep -Eq '\.(symtab|debug_info)\b'; then
        fail "usr/bin/$program is stripped"
    fi
done
pass "usr/bin/zandor31 and usr/bin/z31 are stripped"
command -v desktop-file-validate >/dev/null ||
    fail "desktop-file-validate is installed (package desktop-file-utils; ./scripts/install-deps.sh installs it)"
desktop-file-validate "$work/root/usr/share/applications/zandor31.desktop" || fail "the desktop entry validates"
pass "desktop entry validates (desktop-file-validate)"
python3 - "$work/root/usr/share/icons/hicolor/scalable/apps/zandor31.svg" <<'EOF' || fail "the icon is an SVG document"
import sys
import xml.etree.ElementTree as ET
sys.exit(ET.parse(sys.argv[1]).getroot().tag != "{http://www.w3.org/2000/svg}svg")
EOF
pass "icon is a well-formed SVG document"

# Install with apt, which installs the dependencies too.
if is_installed; then
    echo "zandor31 is installed already; removing it first"
    $SUDO apt-get remove -y -q zandor31 >/dev/null
fi
installed_here=1
$SUDO apt-get install -y -q -o Dpkg::Use-Pty=0 "$deb" 2>&1 | sed 's/^/      /'
is_installed || fail "apt-get install $deb installs zandor31"
[ "$(dpkg-query -W -f='${Version}' zandor31)" = "$version" ] || fail "installed version is $version"
pass "apt-get install $deb: zandor31 $version installed"

/usr/bin/z31 --help >"$work/z31-help" 2>&1 || fail "/usr/bin/z31 --help exits 0"
pass "/usr/bin/z31 --help exits 0 ($(head -1 "$work/z31-help"))"

# zandor31 runs until it is closed: still running when timeout stops it (exit 124)
# is a start; any earlier exit is a failure. A temporary HOME keeps the user's
# settings and program data folder out of it.
home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
status=0
env -u ZANDOR31_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
    HOME="$home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    timeout 5 /usr/bin/zandor31 >"$work/zandor31.log" 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
    sed 's/^/      /' "$work/zandor31.log"
    fail "/usr/bin/zandor31 starts and keeps running (it exited with $status within 5 s)"
fi
[ -f "$home/.local/share/Quorvan/Zandor31MK2/Zandor31MK2_230.INI" ] ||
    fail "zandor31 wrote its settings file under the temporary HOME"
pass "/usr/bin/zandor31 started (offscreen) and ran until stopped after 5 s; settings written under the temporary HOME"

$SUDO apt-get remove -y -q -o Dpkg::Use-Pty=0 zandor31 2>&1 | sed 's/^/      /'
if out=$(dpkg -s zandor31 2>&1); then
    fail "after apt-get remove, dpkg -s zandor31 says not installed (it says: $(grep '^Status' <<<"$out"))"
fi
grep -q "not installed" <<<"$out" || fail "dpkg -s zandor31 says not installed (it says: $out)"
installed_here=0
if [ -e /usr/bin/zandor31 ] || [ -e /usr/bin/z31 ]; then
    fail "the programs are gone from /usr/bin"
fi
pass "apt-get remove zandor31: $(head -1 <<<"$out")"
echo "package check passed"
