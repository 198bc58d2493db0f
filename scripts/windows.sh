#!/usr/bin/env bash
# The Windows console build: cross-builds gravelantern.exe with mingw-w64 into
# build-windows/, runs the unit tests and the end-to-end set under Wine (in a
# private prefix that the build makes once, build-windows/wine-prefix) and
# packs the zip for players.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh windows
cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DGRAVELANTERN_WERROR=ON >/dev/null
cmake --build build-windows -j"$(nproc)"
ctest --test-dir build-windows --output-on-failure -j"$(nproc)"
(cd build-windows && cpack -G ZIP)
# Unpacked into the game folder, the zip puts the program beside the maps.
python3 - build-windows/gravelantern-*-windows-x86_64.zip <<'CHECK'
import sys, zipfile
names = sorted(zipfile.ZipFile(sys.argv[1]).namelist())
if names != ["LICENSE", "README.md", "README.txt", "gravelantern.exe"]:
    sys.exit(f"{sys.argv[1]}: want the program, README.txt, README.md and LICENSE at the top, got {names}")
CHECK
