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
