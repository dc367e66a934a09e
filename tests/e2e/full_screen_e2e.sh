#!/usr/bin/env bash
# The built program driven by real X input (xdotool): F11 makes the window cover the screen and
# draw all of it, F11 again puts it back at 196, 108 with its 640 x 480 client area, or at the
# place and size the user gave it. Once on the test's X server, which runs no window manager (the
# program covers the screen by itself), and once on a private one with a window manager that
# knows the full-screen state (openbox), which does it for the program.
# Usage: full_screen_e2e.sh <vorrix> <view_probe>   (from the repository root, under an X server)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

# geometry: the program window's client area as the X server has it: X Y WIDTH HEIGHT.
geometry() {
    xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}'
}

# expect_geometry "X Y W H" WHAT: waits a moment for the window to get there.
expect_geometry() {
    local deadline=$((SECONDS + 5)) now
    until now=$(geometry) && [ "$now" = "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$2: the window is at $now, not $1"
        sleep 0.1
    done
}

# covered NAME: the whole screen shows the program's picture, its overlay text at the top left
# and its sky above the floor: no pixel of the screen's black background is left.
covered() {
    import -window root -depth 8 "ppm:$tmp/$1.ppm"
    local black
    black=$("$probe" black "$tmp/$1.ppm")
    [ "$black" -eq 0 ] || fail "$1: $black pixels of the screen are not the program's"
}

f11() {
    xdotool windowfocus --sync "$wid"
    xdotool key F11
}

# A round: full screen and back, to the window's place before, X Y W H.
round() {
    local before=$1 what=$2 screen
    screen=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print "0 0", d[1], d[2]}')
    expect_geometry "$before" "$what, before F11"
    f11
    expect_geometry "$screen" "$what, full screen"
    sleep 0.5 # a frame or two at the new size
    covered "$what"
    f11
    expect_geometry "$before" "$what, back from full screen"
}

start_program
round "196 108 640 480" "no window manager"
quit_with_escape 1

# The same on a private X server with a window manager, the window first moved and resized.
with_window_manager

: >"$trace"
start_program
xdotool windowsize --sync "$wid" 500 300
xdotool windowmove --sync "$wid" 50 60
read -r x y w h < <(geometry)
[ "$w $h" = "500 300" ] || fail "the window manager did not make the window 500 x 300: $w x $h"
round "$x $y 500 300" "window manager"
quit_with_escape 1
echo "PASS"
