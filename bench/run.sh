#!/usr/bin/env bash
# Times GRAVELANTERN against the terminal file managers nnn and mc (each when
# installed) in one run and prints one table with the ratios, then the
# micro-benchmarks of the core.
#
#   bench/run.sh [--rounds N] [--no-micro]
#
# Every figure is a median. Start-ups are interleaved round by round (floor,
# then each program, then each file set) so that a busy moment of the machine
# hits all of them alike.
set -euo pipefail

rounds=21
micro=1
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --no-micro) micro=0; shift ;;
    *) echo "usage: bench/run.sh [--rounds N] [--no-micro]" >&2; exit 2 ;;
  esac
done

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
"$root/scripts/deps.sh" build bench
cmake -S "$root" -B "$build" -DGRAVELANTERN_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target ptydrive >/dev/null
drive="$build/bench/ptydrive"
ours="$build/gravelantern"
built() {  # target: builds it, or says why not and goes on without it
  cmake --build "$build" -j"$(nproc)" --target "$1" >"$build/$1.log" 2>&1 && return 0
  echo "$1 does not build (see $build/$1.log); going on without it" >&2
  return 1
}
built gravelantern || ours=/nonexistent
built micro || micro=0

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
results="$work/results.txt"
: >"$results"
mkdir -p "$work/home"
# The built-in interpreter lists the directory itself; a COMSPEC would hand
# the listing to another program.
unset COMSPEC

# MAP0001.MAP ... MAP2000.MAP and MAP00001.MAP ... MAP20000.MAP (8.3 names),
# each of 100,000 bytes, a usual size for a map (sparse, so that the sets
# cost no disk). One size for all, so that no program shows a size change
# between two of them.
make_set() {  # directory count digits
  mkdir -p "$1"
  (cd "$1" && seq -f "MAP%0$3g.MAP" 1 "$2" | xargs truncate -s 100000)
}
echo "Making the file sets ..." >&2
for who in ours peers; do
  make_set "$work/$who/2000" 2000 4
  make_set "$work/$who/20000" 20000 5
done

# One start-up of one program: label, set, marker, quit keys, extra driver
# options, then the command.
run() {
  local label="$1" set="$2" marker="$3" quit="$4" extra="$5"
  shift 5
  local dir="$work/peers/$set"
  [ "$label" = gravelantern ] && dir="$work/ours/$set"
  # shellcheck disable=SC2086
  "$drive" --label "$label" --set "$set" --dir "$dir" --home "$work/home" \
    --marker "$marker" --quit "$quit" $extra -- "$@"
}

# The programs and how each is driven:
#   gravelantern: its first screen is complete once the status line
#     ("Maps found:") has been painted, which comes with the cursor bar; Escape
#     leaves.
#   nnn: plain `nnn` shows the directory as a list; the first name marks its
#     screen; q leaves.
#   mc -u -d: no subshell (it would start a shell, which is not the file
#     manager's own cost) and no mouse; F10 leaves.
programs=()
if "$drive" --label gravelantern --set 2000 --dir "$work/ours/2000" --home "$work/home" \
     --marker "Maps found:" --quit '\e' --record "$work/screen" --timeout 10000 \
     -- "$ours" >/dev/null; then
  programs+=(gravelantern)
  floor_marker="Maps found:"
else
  echo "gravelantern did not show its first screen; measuring the peers only" >&2
fi
command -v nnn >/dev/null && programs+=(nnn)
command -v mc >/dev/null && programs+=(mc)
[ ${#programs[@]} -gt 0 ] || { echo "nothing to measure" >&2; exit 1; }

start() {  # program set [extra driver options]
  local p="$1" set="$2" extra="${3:-}" first=MAP0001.MAP
  [ "$set" = 20000 ] && first=MAP00001.MAP
  case "$p" in
    gravelantern) run gravelantern "$set" "Maps found:" '\e' "$extra" "$ours" ;;
    nnn) run nnn "$set" "$first" q "$extra" nnn ;;
    mc) run mc "$set" "$first" '\e[21~' "$extra" mc -u -d ;;
  esac
}

# Warm-up: file caches, and the peers' first start that creates their
# configuration; not counted.
for p in "${programs[@]}"; do
  for set in 2000 20000; do
    if [ "$p" = "${programs[0]}" ] && [ "$set" = 2000 ] && [ ! -s "$work/screen" ]; then
      start "$p" "$set" "--record $work/screen" >/dev/null
      floor_marker=MAP0001.MAP
    else
      start "$p" "$set" >/dev/null
    fi
  done
done

# The floor: a shell that sets the terminal raw and copies the first screen
# of the first program, as recorded, to it.
floor() {
  "$drive" --label floor --set 2000 --dir "$work" --marker "$floor_marker" \
    -- sh -c 'stty raw -echo; cat "$0"' "$work/screen"
}

echo "Timing $rounds rounds of start-ups ..." >&2
for ((r = 1; r <= rounds; ++r)); do
  floor >>"$results"
  for p in "${programs[@]}"; do
    for set in 2000 20000; do start "$p" "$set" >>"$results"; done
  done
done

echo "Timing keys and idling ..." >&2
# The idle figures come from three states: right after the start (the first
# message time runs), later, and (GRAVELANTERN only) in the delete prompt.
for p in "${programs[@]}"; do
  extra="--interactive --idle 10"
  [ "$p" = gravelantern ] && extra="$extra --prompt \\e[3~ --cancel n"
  start "$p" 2000 "$extra" >>"$results"
done

echo
echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores, Linux $(uname -r)"
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC')"
command -v nnn >/dev/null && echo "nnn $(nnn -V)"
command -v mc >/dev/null && echo "$(mc -V | head -1)"
echo "80x25 pseudo-terminal, TERM=xterm-256color; medians of $rounds start-ups, of 50 keys;"
echo "idle over 3 s right after the start, then 10 s later and 10 s in the delete prompt"
echo
"$drive" table "$results" gravelantern

if [ "$micro" = 1 ]; then
  echo
  "$build/bench/micro" --benchmark_min_time=0.2
fi
