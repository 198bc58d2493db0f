#!/usr/bin/env bash
# Installs the Debian packages of the groups named as arguments (all of them
# when none is named), so each script asks only for what it uses. As root it
# installs; otherwise it prints the exact line to run.
#
#   build    compiler and CMake: the program alone (demo.sh)
#   test     GoogleTest, Python, tmux, DOSBox, nasm, man (test.sh)
#   lint     clang-tidy, clang-format, cppcheck (lint.sh)
#   fuzz     clang with its sanitizer runtimes (fuzz.sh, sanitize.sh)
#   package  the Debian package tools and lintian (package.sh)
#   bench    the benchmark library (bench/run.sh)
#   windows  the mingw-w64 cross compiler, Wine, GoogleTest's sources, tmux
#            (windows.sh; not among the default groups)
set -euo pipefail
declare -A group=(
  [build]="g++ cmake make"
  [test]="libgtest-dev python3 tmux dosbox nasm man-db"
  [lint]="clang-tidy-16 clang-format-16 cppcheck"
  [fuzz]="clang-16 libclang-rt-16-dev"
  [package]="dpkg-dev file lintian man-db"
  [bench]="libbenchmark-dev"
  [windows]="cmake make g++-mingw-w64-x86-64-posix wine64 googletest python3 tmux"
)
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(build test lint fuzz package bench)
packages=()
for name in "${names[@]}"; do
  if [ -z "${group[$name]+set}" ]; then
    echo "usage: deps.sh [build|test|lint|fuzz|package|bench|windows]..." >&2
    exit 2
  fi
  read -ra words <<<"${group[$name]}"
  packages+=("${words[@]}")
done
missing=()
declare -A seen=()
for p in "${packages[@]}"; do
  [ -z "${seen[$p]+set}" ] || continue
  seen[$p]=1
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
