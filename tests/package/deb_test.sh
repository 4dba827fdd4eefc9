#!/usr/bin/env bash
# The .deb, as a player's machine gets it: built by scripts/package, unpacked with dpkg -x into a
# scratch root, its game run headless to the menu from the unpacked binary and pack, its binary
# stripped, its dependencies declared, and lintian without errors (its warnings are printed).
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() { echo "FAIL: $*"; exit 1; }
for tool in dpkg-deb lintian; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (./scripts/setup installs it)"; exit 0; }
done

dir=${QUORVANE_PACKAGE_DIR:-build-package}
echo "package test: building the packages (log in $dir/package.log)"
mkdir -p "$dir"
QUORVANE_PACKAGE_DIR=$dir ./scripts/package >"$dir/package.log" 2>&1 || { tail -n 30 "$dir/package.log"; fail "scripts/package"; }
deb=$(ls "$dir"/quorvane_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

game="$root/usr/games/quorvane"
[ -d "$root/usr/share/games/quorvane/assets" ] || fail "the pack is not in /usr/share/games/quorvane"
out=$(printf 'wait 2.5\nstate\n' | "$game" --headless --fresh --data "$root/data" --script -)
case "$out" in *'"scene":"MainMenu"'*) echo "ok: the unpacked game reaches the menu" ;; *) fail "no menu: $out" ;; esac
if objdump -h "$game" | grep -q '\.debug_info\|\.symtab'; then fail "the binary is not stripped"; fi
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libsdl2-mixer-2.0-0; do
    grep -q "$package" <<<"$depends" || fail "Depends lacks $package: $depends"
done
echo "ok: stripped ($(stat -c %s "$game") bytes), $(stat -c %s "$deb") bytes of package, Depends: $depends"

lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' | sed 's/^/lintian: /' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"
echo "ok: lintian reports no error"
