#!/usr/bin/env bash
# Static checks: clang-tidy with the checks of .clang-tidy and cppcheck over
# src/, and clang-format (.clang-format) over every C++ file of the project.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh build lint
tidy=clang-tidy-16
format=clang-format-16

# The compile commands of the default build tell clang-tidy the flags.
cmake -S . -B build -DGRAVELANTERN_WERROR=ON >/dev/null
mapfile -t sources < <(git ls-files 'src/*.cpp' ':!src/*Win.cpp')
mapfile -t all < <(git ls-files '*.cpp' '*.h')
failed=()

if ! printf '%s\n' "${sources[@]}" | xargs -P"$(nproc)" -n4 "$tidy" -p build --quiet 2>/dev/null \
      > build/clang-tidy.log; then
  grep -E 'error:|warning:' -A3 build/clang-tidy.log || cat build/clang-tidy.log
  failed+=(clang-tidy)
fi

if ! cppcheck --enable=warning,performance,portability --error-exitcode=1 --std=c++20 \
      --inline-suppr --quiet -j"$(nproc)" \
      -I src src/; then
  failed+=(cppcheck)
fi

if ! "$format" --dry-run -Werror "${all[@]}"; then
  echo "lint: run $format -i on the files above"
  failed+=(clang-format)
fi

[ ${#failed[@]} -eq 0 ] || { echo "lint: FAILED: ${failed[*]}"; exit 1; }
echo "lint: clang-tidy, cppcheck and clang-format clean (${#sources[@]} sources, ${#all[@]} files)"
