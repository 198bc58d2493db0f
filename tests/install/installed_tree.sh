#!/usr/bin/env bash
# Installs a build into a scratch prefix, as `cmake --install` does for a
# user, and checks what a user then has: the program, which starts, its
# manual page, which man finds and renders without a warning, and the README
# and licence beside each other.
#
#   tests/install/installed_tree.sh BUILD_DIR
set -euo pipefail
build=$1
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failed=0
fail() { echo "installed tree: $*" >&2; failed=1; }
for file in bin/gravelantern share/man/man6/gravelantern.6 \
            share/doc/gravelantern/README.md share/doc/gravelantern/LICENSE; do
  [ -f "$prefix/$file" ] || fail "$file is missing"
done
[ -x "$prefix/bin/gravelantern" ] || fail "bin/gravelantern is not executable"

# Without a terminal the program refuses with one line and status 1: it was
# loaded and ran, where a broken one ends with 126, 127 or a signal.
status=0
message="$("$prefix/bin/gravelantern" </dev/null 2>&1 >/dev/null)" || status=$?
if [ "$status" -ne 1 ] || [ -z "$message" ]; then
  fail "the installed program ended with status $status and '$message' without a terminal"
fi

page="$(MANPATH="$prefix/share/man" man -w gravelantern 2>/dev/null)" || true
[ "$page" = "$prefix/share/man/man6/gravelantern.6" ] || fail "man -w finds '$page'"
warnings="$(MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man6/gravelantern.6" 2>&1 >/dev/null)" || true
[ -z "$warnings" ] || fail "the manual page renders with warnings:"$'\n'"$warnings"
text="$(MANWIDTH=80 man -E UTF-8 -l "$prefix/share/man/man6/gravelantern.6" 2>/dev/null | col -b)" || true
for section in NAME SYNOPSIS DESCRIPTION KEYS FILES ENVIRONMENT "EXIT STATUS" BUGS; do
  grep -qx "$section" <<<"$text" || fail "the manual page has no $section section"
done

[ "$failed" -eq 0 ] && echo "installed tree: program, manual page, README and LICENSE in place"
exit "$failed"
