#!/usr/bin/env bash
# A real X window: start the game under Xvfb, find its window by the game's name, check that it
# carries an icon (xprop), click play with the real mouse pointer after the menu's two-second
# lock, and check from a capture of the screen that the left room is shown.
# Usage: desktop_window_test.sh QUORVANE_EXE ASSET_DIR LSAN_SUPPRESSIONS
set -euo pipefail
exe=$1
assets=$2
suppressions=$3
for tool in Xvfb xdotool import xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (Debian: xvfb, xdotool, imagemagick, x11-utils)"
        exit 77
    fi
done

# ImageMagick's own convert, not a stand-in earlier on PATH.
convert=convert
[ -x /usr/bin/convert ] && convert=/usr/bin/convert

work=$(mktemp -d)
cleanup() {
    [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a display no one else uses (other runs of this test may be going on at once) and
# writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=":$(head -n 1 "$work/display" 2>/dev/null || true)"
for _ in $(seq 50); do
    DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
if ! DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "skipped: Xvfb could not start here"
    exit 77
fi

DISPLAY=$display SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0" "$exe" --assets "$assets" --data "$work/data" --window 1024x768 \
    >"$work/game.log" 2>&1 &
game_pid=$!

# Find the game's window by its title, and wait out the menu's input lock.
window=""
for _ in $(seq 100); do
    window=$(DISPLAY=$display xdotool search --name '^Quorvane$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window titled \"Quorvane\""; cat "$work/game.log"; exit 1; }
# _NET_WM_ICON starts with the icon's width and height.
icon=$(DISPLAY=$display xprop -id "$window" -notype 32c _NET_WM_ICON 2>/dev/null | head -c 200 || true)
case "$icon" in
"_NET_WM_ICON = 128, 128,"*) echo "ok: the window has the game's 128 by 128 icon" ;;
*) echo "FAIL: the window has no icon of 128 by 128 pixels: ${icon:-none}"; exit 1 ;;
esac
sleep 3

# Play sits at design point (500, 150), y up: 618 from the top of a 1024 x 768 window. A slow
# machine (a sanitizer build among other jobs) may still be in the menu's two-second lock: the
# click is tried again, a few times, until the left room shows.
for attempt in 1 2 3 4 5; do
    DISPLAY=$display xdotool mousemove --window "$window" 500 618 click 1
    sleep 1.5
    DISPLAY=$display import -window root "$work/room.png"
    # The left room's inventory bar strip runs along the bottom; the menu's green hills do not.
    # Sample the strip between two slot frames and the menu's sky-blue top-left corner.
    read -r r g b < <("$convert" "$work/room.png" -format '%[fx:int(255*p{512,740}.r)] %[fx:int(255*p{512,740}.g)] %[fx:int(255*p{512,740}.b)]\n' info:)
    read -r tr tg tb < <("$convert" "$work/room.png" -format '%[fx:int(255*p{200,10}.r)] %[fx:int(255*p{200,10}.g)] %[fx:int(255*p{200,10}.b)]\n' info:)
    echo "click $attempt: bar pixel $r $g $b, top pixel $tr $tg $tb"
    # The bar is brown (red above blue); the menu's sky at the top is blue (blue above red).
    if [ "$r" -gt "$b" ] && [ "$tr" -ge "$tb" ]; then
        echo "ok: the click reached the game and the left room is shown"
        exit 0
    fi
done
cp "$work/room.png" /tmp/quorvane-desktop-window-failure.png
echo "FAIL: the screen does not show the left room (capture kept in /tmp/quorvane-desktop-window-failure.png)"
exit 1
