#!/usr/bin/env bash
# Builds the browser and starts it on a fresh scratch copy of the demo game
# directory, so the bundled maps are never changed or deleted by trying keys.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
./scripts/deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"

mkdir -p scratch
game="$(mktemp -d "$root/scratch/demo-XXXX")"
cp -R demo/. "$game/"
# The stand-in blood and mapedit are found through PATH, as the real game's
# programs would be; the built-in command interpreter is used, not COMSPEC.
[ -f "$game/blood" ] && chmod +x "$game/blood"
[ -f "$game/mapedit" ] && chmod +x "$game/mapedit"
export PATH="$game:$PATH"
unset COMSPEC
cd "$game"
exec "$root/build/gravelantern"
