#!/usr/bin/env bash
# The portable POSIX build: the program and the unit tests built into
# build-portable/ as for a POSIX host other than Linux (POSIX calls alone, the
# sides without Linux's own calls), then the unit tests run. A new host should
# then need one file a seam; the end-to-end set stays with the Linux build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh build test
cmake -S . -B build-portable -DGRAVELANTERN_PORTABLE_POSIX=ON -DGRAVELANTERN_WERROR=ON \
  -DBUILD_TESTING=ON -DGRAVELANTERN_REQUIRE_TESTS=ON >/dev/null
cmake --build build-portable -j"$(nproc)"

# No source of the build includes a header that only Linux has.
mapfile -t sources < <(python3 -c '
import json, os
for entry in json.load(open("build-portable/compile_commands.json")):
    print(os.path.relpath(entry["file"]))' | grep '^src/' | sort -u)
mapfile -t headers < <(git ls-files 'src/*.h' ':!src/**/linux/*')
linux_only='^\s*#\s*include\s*<(linux/|asm/|sys/(inotify|epoll|signalfd|timerfd|eventfd|vfs|statfs|prctl|sysinfo|sendfile)\.h)'
if grep -nE "$linux_only" "${sources[@]}" "${headers[@]}"; then
  echo "portable: the lines above include a header only Linux has"
  exit 1
fi

ctest --test-dir build-portable -L unit --output-on-failure -j"$(nproc)"
