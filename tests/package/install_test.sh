#!/usr/bin/env bash
# A staged `cmake --install` of a built tree: the installed game finds its pack from its own
# folder and reaches the menu, the menu entry and the metainfo validate, the man page names every
# option of --help, the icons have their sizes and the licences are there.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$stage/usr" >/dev/null
bindir=$(sed -n 's/^CMAKE_INSTALL_BINDIR:PATH=//p' "$build/CMakeCache.txt")
game="$stage/usr/${bindir:-bin}/quorvane"
[ -x "$game" ] || fail "no executable at $game"

# The menu, from the installed executable and pack alone (the build tree's pack is not beside it).
out=$(printf 'wait 2.5\nstate\n' | ASAN_OPTIONS=detect_leaks=0 "$game" --headless --fresh --data "$stage/data" --script -)
case "$out" in *'"scene":"MainMenu"'*) echo "ok: the installed game reaches the menu" ;; *) fail "no menu: $out" ;; esac

share="$stage/usr/share"
id=com.lumetra.quorvane
for tool in desktop-file-validate appstream-util; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (./scripts/setup installs it)"; exit 77; }
done
desktop-file-validate "$share/applications/$id.desktop" || fail "the desktop file does not validate"
appstream-util validate-relax --nonet "$share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "the metainfo does not validate: $(appstream-util validate-relax --nonet "$share/metainfo/$id.metainfo.xml")"
grep -q "^Icon=$id$" "$share/applications/$id.desktop" || fail "the desktop file names another icon"
echo "ok: the desktop file and the metainfo validate"

# Each hicolor icon is a PNG of its folder's size (the width and height words of its header).
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no icon $icon"
    read -r w h < <(od -An -j16 -N8 -tu1 "$icon" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
    [ "$w $h" = "$size $size" ] || fail "$icon is $w by $h"
done
grep -q "<svg" "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
echo "ok: the icons"

# The man page says what --help says: the version and every option.
man=$(zcat "$share/man/man6/quorvane.6.gz")
help=$("$game" --help)
grep -q "quorvane $("$game" --version | cut -d' ' -f2)" <<<"$man" || fail "the man page has another version"
for option in $(grep -o -- '--[a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "${option//-/\\-}" <<<"$man" || fail "the man page lacks $option"
done
echo "ok: the man page names every option of --help"

for doc in LICENSE THIRD_PARTY_NOTICES; do
    [ -s "$share/doc/quorvane/$doc" ] || fail "no $doc in share/doc/quorvane"
done
echo "ok: the licences"
