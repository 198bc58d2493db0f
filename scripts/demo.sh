#!/usr/bin/env bash
# Builds the browser alone and starts it on a scratch copy of the demo game
# directory, so the bundled maps are never changed or deleted by trying keys.
# The copy is kept and reused, with the position saved in it, until
#   ./scripts/demo.sh --fresh
# replaces it with a new copy of demo/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
fresh=0
case "${1:-}" in
  "") ;;
  --fresh) fresh=1 ;;
  *) echo "usage: scripts/demo.sh [--fresh]" >&2; exit 2 ;;
esac
./scripts/deps.sh build

echo "demo: building build/gravelantern"
cmake -S . -B build >/dev/null
if ! cmake --build build -j"$(nproc)" --target gravelantern >build/demo-build.log 2>&1; then
  cat build/demo-build.log
  exit 1
fi

game="$root/scratch/demo"
if [ "$fresh" -eq 1 ] || [ ! -d "$game" ]; then
  rm -rf "$game"
  mkdir -p "$game"
  cp -R demo/. "$game/"
  echo "demo: a fresh copy of demo/ in scratch/demo"
else
  echo "demo: reusing scratch/demo as it was left (--fresh starts afresh)"
fi
# The stand-in blood and mapedit are found through PATH, as the real game's
# programs would be; the built-in command interpreter is used, not COMSPEC.
[ -f "$game/blood" ] && chmod +x "$game/blood"
[ -f "$game/mapedit" ] && chmod +x "$game/mapedit"
export PATH="$game:$PATH"
unset COMSPEC
cd "$game"
exec "$root/build/gravelantern"
