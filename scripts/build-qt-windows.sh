#!/usr/bin/env bash
# Cross-builds the part of Qt 6.4.2 the window program needs (Core, Gui, Widgets,
# Test, the windows and offscreen platform plugins, Serial Port) for 64-bit
# Windows with Debian's mingw-w64, from Debian's qt6-base source package and the
# Qt Serial Port 6.4.2 source archive. Qt's own tools (moc, rcc, uic) are the
# Linux ones of Debian's Qt 6.4.2, the same release.
#
#   scripts/build-qt-windows.sh [QTSERIALPORT_TARBALL]
#
# QTSERIALPORT_TARBALL (or Z31_QTSERIALPORT_SOURCE): qtserialport-6.4.2.tar.xz,
#   Qt's source archive of the module (download.qt.io, official_releases/qt/6.4/
#   6.4.2/submodules/, or `git archive` of tag v6.4.2 of Qt's qtserialport
#   repository). Debian serves no source archive of it.
# Z31_QT_WINDOWS_PREFIX: where Qt is installed (default
#   ~/.cache/zandor31/qt-6.4.2-mingw64); a complete prefix is reused as it is.
# Z31_QT_WINDOWS_WORK: where sources are unpacked and built (default beside the
#   prefix, "-work"); it can be deleted once the prefix is complete.
#
# Adds a deb-src entry for Debian's own suite (root or sudo) when there is none,
# so that `apt-get source` can fetch qt6-base.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
version=6.4.2
cache="${XDG_CACHE_HOME:-$HOME/.cache}/zandor31"
prefix="${Z31_QT_WINDOWS_PREFIX:-$cache/qt-$version-mingw64}"
work="${Z31_QT_WINDOWS_WORK:-$prefix-work}"
serialport="${1:-${Z31_QTSERIALPORT_SOURCE:-}}"
jobs=$(nproc 2>/dev/null || echo 2)

if [ -f "$prefix/.zandor31-complete" ]; then
    echo "Qt $version for Windows: reusing $prefix"
    exit 0
fi
if [ -z "$serialport" ] || [ ! -f "$serialport" ]; then
    echo "Qt Serial Port $version source archive not given or not found: '${serialport}'." >&2
    echo "Pass its path as the first argument or in Z31_QTSERIALPORT_SOURCE" >&2
    echo "(qtserialport-everywhere-src-$version.tar.xz from download.qt.io)." >&2
    exit 2
fi
serialport="$(cd "$(dirname "$serialport")" && pwd)/$(basename "$serialport")"

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
"$here/scripts/install-deps.sh" --windows-gui

# The host tools and the source must be the same release.
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case "$host_version" in
"$version"*) ;;
*) echo "Debian's qt6-base-dev is $host_version, not $version: the host tools must match" >&2; exit 1 ;;
esac

mkdir -p "$work"
cd "$work"
start=$(date +%s)

if [ ! -d qtbase ]; then
    if ! apt-get source --print-uris "qt6-base=$host_version" >/dev/null 2>&1; then
        # A deb-src entry mirroring the first Debian entry of the system.
        uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
        suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        echo "Adding a deb-src entry for ${uri:-http://deb.debian.org/debian} $suite"
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "${uri:-http://deb.debian.org/debian}" "$suite" |
            $SUDO tee /etc/apt/sources.list.d/zandor31-deb-src.sources >/dev/null
        $SUDO apt-get update -q
    fi
    rm -rf src-download && mkdir src-download
    # dpkg-source unpacks it with Debian's patches applied.
    (cd src-download && apt-get source -q "qt6-base=$host_version")
    mv "$(find src-download -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')" qtbase
fi

if [ ! -f qtbase-build/.installed ]; then
    # Tablet support: Debian's source leaves out the wintab header (its
    # licence). OpenGL stays on (dynamic): the windows plugin does not build
    # without it in this release.
    cmake -S qtbase -B qtbase-build -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64-qt.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_opengl_dynamic=ON -DFEATURE_tabletevent=OFF -DFEATURE_jpeg=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_doubleconversion=OFF
    cmake --build qtbase-build -j "$jobs"
    cmake --install qtbase-build
    touch qtbase-build/.installed
fi

if [ ! -f qtserialport-build/.installed ]; then
    rm -rf "qtserialport-$version"
    tar -xf "$serialport"
    src=$(find . -mindepth 1 -maxdepth 1 -type d -name "qtserialport*$version" | head -n1)
    cmake -S "$src" -B qtserialport-build -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64-qt.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    cmake --build qtserialport-build -j "$jobs"
    cmake --install qtserialport-build
    touch qtserialport-build/.installed
fi

touch "$prefix/.zandor31-complete"
echo "Qt $version for Windows built in $(( $(date +%s) - start )) s into $prefix ($(du -sh "$prefix" | cut -f1))"
