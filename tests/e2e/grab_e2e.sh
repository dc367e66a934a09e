#!/usr/bin/env bash
# The built program driven by real X input (xdotool): a right drag on the start-up figure, once
# it has landed, lifts it (its pixels move up in the picture) and lets it fall back when the
# button comes up; Escape still ends the program.
# Usage: grab_e2e.sh <vorrix> <view_probe>   (from the repository root, under an X server)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

start_program
xdotool mousemove --window "$wid" --sync 600 450 # in the window, away from the figure
landed landed
# Tilt the camera to 15 degrees above the floor first (a left drag of 120 px up), so that
# carrying the figure up the screen lifts it nearly straight up. Seen from the start-up camera
# the same carry also takes it 3 units back, into the bars, where it can hang on one and drop
# only a little when let go.
xdotool mousedown 1
xdotool mousemove_relative --sync -- 0 -120
xdotool mouseup 1
xdotool mousemove --window "$wid" --sync 600 450
still lying

# figure NAME: the count of the figure's pixels in picture NAME, their mean place and the one of
# them nearest it.
figure() { "$probe" figure "$tmp/$1.ppm"; }

read -r count x y px py < <(figure lying)
[ "$count" -gt 30 ] || fail "the figure is not in the picture ($count pixels)"

# Take hold of it where it shows and carry it 200 pixels up, in steps as a hand does. Straight up
# it can meet the tower's bars, which stop it short or catch it when it falls; so in the first
# half, below the lowest bars, the carry also goes over to clear_x, left of the tower, where the
# air is free up to the tower's top.
clear_x=200
xdotool mousemove --window "$wid" --sync "$px" "$py"
xdotool mousedown 3
step_x=$(((clear_x - px) / 10))
for step in $(seq 20); do
    dx=$((step <= 10 ? step_x : 0))
    xdotool mousemove_relative --sync -- "$dx" -10
    sleep 0.05
done
# It follows the cursor up: held there, its picture stops changing well above where it lay.
deadline=$((SECONDS + 15))
while :; do
    sleep 0.3
    shot held
    read -r count hx hy rest < <(figure held)
    [ "$count" -gt 30 ] && [ $((y - hy)) -gt 100 ] && break
    [ "$SECONDS" -lt "$deadline" ] ||
        fail "held 200 px up, the figure stays at y $hy ($count pixels; it lay at y $y)"
done

# Let go: it falls back onto the boxes and comes to rest there, below where it was held.
xdotool mouseup 3
deadline=$((SECONDS + 15))
until shot fallen && read -r count fx fy rest < <(figure fallen) && [ $((fy - hy)) -gt 30 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "let go at y $hy, the figure stays at y $fy"
    sleep 0.3
done
still rested
read -r count rx ry rest < <(figure rested)
[ "$count" -gt 30 ] && [ $((ry - hy)) -gt 30 ] ||
    fail "the figure came to rest at y $ry ($count pixels), held at y $hy"

[ -z "$(cat "$tmp/stderr")" ] || fail "the program wrote to stderr: $(cat "$tmp/stderr")"
quit_with_escape 1
echo "PASS"
