#!/usr/bin/env bash
# Builds every program with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test there. A sanitizer report from any
# program, the browser in the end-to-end runs included, fails the script.
# Clang, because its one runtime writes the reports of both to the log files.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh build test fuzz
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++-16 -DGRAVELANTERN_SANITIZE=ON \
      -DGRAVELANTERN_WERROR=ON -DGRAVELANTERN_REQUIRE_TESTS=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
logs=build-asan/sanitizer-logs
rm -rf "$logs" && mkdir -p "$logs"
status=0
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" || status=$?
if compgen -G "$logs/report*" >/dev/null; then
  echo "sanitize: sanitizer reports:"
  for f in "$logs"/report*; do
    echo "--- $f"
    head -n 60 "$f"
  done
  exit 1
fi
exit "$status"
