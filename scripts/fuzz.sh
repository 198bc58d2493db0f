#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for
# FUZZ_SECONDS (default 60), all at once. Inputs that find new paths go to a
# scratch corpus under build-fuzz/, so the committed seeds stay small; a crash
# leaves its input there too and fails the script. Once its fault is fixed,
# the input goes to tests/fuzz/regressions/<target>/, which every build's
# tests and every fuzzing run replay first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh build fuzz
seconds="${FUZZ_SECONDS:-60}"

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-16 -DGRAVELANTERN_FUZZ=ON \
      -DBUILD_TESTING=OFF -DGRAVELANTERN_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers

# The longest input each target needs.
declare -A max_len=([fuzz_listing]=4096 [fuzz_position]=512 [fuzz_dosname]=64 [fuzz_keys]=256
                  [fuzz_map]=4096)
# Absolute paths: the targets work in a scratch directory of their own.
root=$PWD
scratch=$root/build-fuzz/scratch
rm -rf "$scratch"
declare -A pids
for target in fuzz_listing fuzz_position fuzz_dosname fuzz_keys fuzz_map; do
  mkdir -p "$scratch/$target/corpus" "$scratch/$target/crashes"
  # The fixed inputs first: every input that once crashed must run clean.
  regressions=()
  if [ -d "tests/fuzz/regressions/$target" ]; then
    regressions=("$root/tests/fuzz/regressions/$target"/*)
  fi
  (
    if [ ${#regressions[@]} -gt 0 ]; then
      "$root/build-fuzz/$target" "${regressions[@]}"
    fi
    "$root/build-fuzz/$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$scratch/$target/crashes/" \
        "$scratch/$target/corpus" "$root/tests/fuzz/corpus/$target"
  ) >"$scratch/$target/log" 2>&1 &
  pids[$target]=$!
done

failed=()
for target in "${!pids[@]}"; do
  if wait "${pids[$target]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$target/log" | grep -o '[0-9]*$' || true)
    echo "fuzz: $target ran ${runs:-?} inputs in ${seconds}s without a crash"
  else
    failed+=("$target")
    echo "fuzz: $target FAILED; the end of its log ($scratch/$target/log):"
    tail -n 40 "$scratch/$target/log"
    ls "$scratch/$target/crashes"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: crashes in ${failed[*]}"; exit 1; }
