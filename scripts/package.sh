#!/usr/bin/env bash
# Builds the Debian package into build-package/ with Debian's own build
# flags, then checks it as a user gets it: unpacked into a scratch root, the
# program answers --version and man shows its page; its dependencies come
# from the libraries it links; lintian, where it is installed, finds nothing
# (the overrides, each with its reason, are in packaging/lintian-overrides).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh build package
build="build-package"

# hardening=+all adds what the default leaves out (bind now).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
if ! cmake --build "$build" -j"$(nproc)" --target gravelantern >"$build/package-build.log" 2>&1; then
  cat "$build/package-build.log"
  exit 1
fi
rm -f "$build"/gravelantern_*.deb
(cd "$build" && cpack -G DEB) >"$build/package-cpack.log" 2>&1 || { cat "$build/package-cpack.log"; exit 1; }
deb="$build/gravelantern_1.0-1_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package: $deb was not made" >&2; exit 1; }

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
failed=0
fail() { echo "package: $*" >&2; failed=1; }

depends="$(dpkg-deb -f "$deb" Depends)"
[[ "$depends" == *libc6* ]] || fail "Depends is '$depends', not taken from the linked libraries"
[ "$(dpkg-deb -f "$deb" Suggests)" = dosbox ] || fail "DOSBox is not suggested"
for file in usr/share/doc/gravelantern/copyright usr/share/doc/gravelantern/changelog.Debian.gz \
            usr/share/doc/gravelantern/README.md; do
  [ -f "$root/$file" ] || fail "$file is missing"
done

program="$root/usr/games/gravelantern"
version="$("$program" --version 2>&1)" || fail "--version ended with status $?"
[ "$version" = "GRAVELANTERN 1.0" ] || fail "--version printed '$version'"

page="$root/usr/share/man/man6/gravelantern.6.gz"
found="$(MANPATH="$root/usr/share/man" man -w gravelantern 2>/dev/null)" || true
[ "$found" = "$page" ] || fail "man -w finds '$found', not the package's page"
warnings="$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)" || true
[ -z "$warnings" ] || fail "the manual page renders with warnings:"$'\n'"$warnings"

if command -v lintian >/dev/null; then
  status=0
  tags="$(lintian --display-info --fail-on error,warning "$deb" 2>&1)" || status=$?
  grep -v 'running with root privileges' <<<"$tags" || true
  [ "$status" -eq 0 ] || fail "lintian finds faults (above)"
else
  echo "package: lintian is not installed; the package is not linted"
fi

[ "$failed" -eq 0 ] || exit 1
echo "package: $deb (Depends: $depends) unpacks, starts, shows its manual page and lints clean"
