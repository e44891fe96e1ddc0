#!/usr/bin/env bash
# Installs what is missing, builds and starts Zandor31.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
if [ -x build/src/app/zandor31 ]; then
    exec build/src/app/zandor31 "$@"
fi
cat <<MSG
The window program (zandor31) is not built yet in this version.
Meanwhile the command-line companion is ready:

  build/tools/z31 settings      show the settings and where they are kept
  build/tools/z31 sim --help    play the instrument and the GPS receiver on virtual ports
MSG
