#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
#   ./scripts/install-deps.sh          what the build and the tests need
#   ./scripts/install-deps.sh --fuzz   that, and clang with its libFuzzer and sanitizer
#                                      runtimes for the fuzz stage (./test.sh --fuzz)
#   ./scripts/install-deps.sh --windows  that, and the mingw-w64 cross compiler (posix
#                                      threads) and Wine for the Windows engine tests
#                                      (./test.sh --windows); GoogleTest is built there
#                                      from the googletest source package
#   ./scripts/install-deps.sh --windows-gui  that, and what the Windows program needs:
#                                      Ninja and Debian's Qt tools for the Qt cross-build,
#                                      NSIS for the installer, Xvfb, xdotool and ImageMagick
#                                      to drive it under Wine and take screenshots
# dpkg-dev (dpkg-shlibdeps) and desktop-file-utils serve the package stage
# (./test.sh --package): the package's dependencies and the desktop entry's check.
# libgdal-dev lets z31 export write GeoPackages; gdal-bin's ogrinfo checks them in the tests.
# libgeographiclib-dev is for bench/utm_bench alone, the yardstick of our UTM conversion;
# the program and the tests build without it.
set -euo pipefail
packages=(build-essential cmake pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libgl-dev fonts-liberation clang-format
          dpkg-dev desktop-file-utils libgdal-dev gdal-bin libgeographiclib-dev)
# libclang-rt-14-dev holds libclang_rt.fuzzer and the ASan/UBSan runtimes; clang-14
# only recommends it, and recommendations are not installed here.
fuzz_packages=(clang-14 libclang-rt-14-dev)
# wine64 runs the 64-bit programs; wine holds the wine command itself.
windows_packages=(g++-mingw-w64-x86-64-posix wine wine64)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=("${fuzz_packages[@]}")
fi
windows_gui_packages=(ninja-build qt6-base-dev-tools nsis xvfb xauth xdotool imagemagick)
if [ "${1:-}" = "--windows" ]; then
    packages+=("${windows_packages[@]}")
fi
if [ "${1:-}" = "--windows-gui" ]; then
    packages+=("${windows_packages[@]}" "${windows_gui_packages[@]}")
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
