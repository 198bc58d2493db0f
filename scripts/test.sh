#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh build test
cmake -S . -B build -DGRAVELANTERN_WERROR=ON -DBUILD_TESTING=ON -DGRAVELANTERN_REQUIRE_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
