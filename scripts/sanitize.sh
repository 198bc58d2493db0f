#!/usr/bin/env bash
# Builds every program with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test there. A sanitizer report from any
# program, the browser in the end-to-end runs included, fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build-asan -DGRAVELANTERN_SANITIZE=ON -DGRAVELANTERN_WERROR=ON >/dev/null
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
