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
mapfile -t sources < <(git ls-files 'src/*.cpp' ':!src/**/win/*.cpp')
mapfile -t all < <(git ls-files '*.cpp' '*.h')
failed=()

if ! printf '%s\n' "${sources[@]}" | xargs -P"$(nproc)" -n4 "$tidy" -p build --quiet 2>/dev/null \
      > build/clang-tidy.log; then
  grep -E 'error:|warning:' -A3 build/clang-tidy.log || cat build/clang-tidy.log
  failed+=(clang-tidy)
fi

# The Windows side of the seams, with the flags of the cross-build, where the
# cross compiler is installed (clang needs its target and its C++ headers).
mapfile -t windows < <(git ls-files 'src/**/win/*.cpp')
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DGRAVELANTERN_WERROR=ON >/dev/null
  target=(--extra-arg=--target=x86_64-w64-mingw32)
  while read -r dir; do
    target+=(--extra-arg=-isystem"$dir")
  done < <(echo | x86_64-w64-mingw32-g++-posix -xc++ -E -v - 2>&1 |
             sed -n '/<...> search starts here/,/End of search list/p' | sed -n 's/^ \(.*c++.*\)/\1/p;s/^ \(.*mingw32\/include\)$/\1/p')
  if ! "$tidy" -p build-windows --quiet "${target[@]}" "${windows[@]}" 2>/dev/null \
        > build-windows/clang-tidy.log; then
    grep -E 'error:|warning:' -A3 build-windows/clang-tidy.log || cat build-windows/clang-tidy.log
    failed+=(clang-tidy-windows)
  fi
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
echo "lint: clang-tidy, cppcheck and clang-format clean (${#sources[@]} + ${#windows[@]} sources, ${#all[@]} files)"
