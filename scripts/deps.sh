#!/usr/bin/env bash
# Installs what building, running and testing need, on Debian. As root it
# installs; otherwise it prints the exact line to run.
set -euo pipefail
packages=(g++ cmake make libgtest-dev tmux python3 clang libclang-rt-dev
          clang-tidy clang-format cppcheck libbenchmark-dev dosbox nasm
          clang-16 libclang-rt-16-dev clang-tidy-16 clang-format-16)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run this, then try again:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
