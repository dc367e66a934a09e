#!/usr/bin/env bash
# The built program driven by real X input (xdotool): a right drag on the start-up figure, once
# it has landed, lifts it (its pixels move up in the picture) and lets it fall back when the
# button comes up; Escape still ends the program.
# Every step waits for what it needs to see in the picture, never a fixed time: on a busy
# machine the program takes its input late, and it reads the buttons as they are when it takes a
# motion, so a button let go before the program has seen the drag undoes the drag.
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
deadline=$((SECONDS + 15))
until shot tilted && [ "$(diff_in landed tilted 0 90 640 480)" -gt 50000 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "a left drag of 120 px up did not tilt the camera"
    sleep 0.1
done
xdotool mouseup 1
xdotool mousemove --window "$wid" --sync 600 450
still lying

# figure NAME: the count of the figure's pixels in picture NAME, their mean place and the one of
# them nearest it.
figure() { "$probe" figure "$tmp/$1.ppm"; }

read -r count x y px py < <(figure lying)
[ "$count" -gt 30 ] || fail "the figure is not in the picture ($count pixels)"

# Take hold of it where it shows and carry it 200 pixels up, in steps as a hand does, each step
# once the figure has followed the last one (a pixel of it within 20 px of the cursor). Straight
# up it can meet the tower's bars, which stop it short or catch it when it falls; so in the
# first half, below the lowest bars, the carry also goes over to clear_x, left of the tower,
# where the air is free up to the tower's top.
clear_x=200
xdotool mousemove --window "$wid" --sync "$px" "$py"
xdotool mousedown 3
step_x=$(((clear_x - px) / 10))
cx=$px
cy=$py
for step in $(seq 20); do
    dx=$((step <= 10 ? step_x : 0))
    cx=$((cx + dx))
    cy=$((cy - 10))
    xdotool mousemove_relative --sync -- "$dx" -10
    deadline=$((SECONDS + 10))
    until shot carried && away=$("$probe" near "$tmp/carried.ppm" "$cx" "$cy") &&
        [ "$away" -le 20 ]; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "carried to $cx, $cy (step $step), the figure stays $away px away"
        sleep 0.05
    done
done
# Held there, it stops where the cursor holds it, well above where it lay: its place in the
# picture stays within 3 px over 0.3 s (it may still turn about the held point).
deadline=$((SECONDS + 15))
shot held
read -r count hx hy rest < <(figure held)
while :; do
    sleep 0.3
    shot held
    read -r count nx ny rest < <(figure held)
    moved=$(((nx - hx) * (nx - hx) + (ny - hy) * (ny - hy)))
    hx=$nx
    hy=$ny
    [ "$count" -gt 30 ] && [ $((y - hy)) -gt 100 ] && [ "$moved" -le 9 ] && break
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
