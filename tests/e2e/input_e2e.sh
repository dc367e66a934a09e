#!/usr/bin/env bash
# The built program driven by real X input (xdotool): a left drag turns the view, the wheel
# zooms, five presses of Return or keypad Enter drop five figures, Escape ends the program at
# once.
# Usage: input_e2e.sh <vorrix> <view_probe>   (from the repository root, under an X server)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

start_program
xdotool mousemove --window "$wid" --sync 320 240 # in the window, no button: nothing turns

# The floor slab (centre, full size) is the widest box: the wood's left and right edges are its
# corners, wherever the falling figures are.
floor="0 -5 0 20 1 20"
near() { [ $(($1 - $2)) -ge -$3 ] && [ $(($1 - $2)) -le $3 ]; }

# view NAME "TURN_X TURN_Y ZOOM": waits for a picture in which the floor stands where that
# camera puts it, and keeps it as NAME; its measured edges in edges[NAME].
declare -A edges
view() {
    local deadline=$((SECONDS + 10)) wl wr pl pr rest
    read -r pl pr rest < <("$probe" box $2 $floor)
    while :; do
        shot "$1"
        read -r wl wr rest < <("$probe" wood "$tmp/$1.ppm")
        near "$wl" "$pl" 6 && near "$wr" "$pr" 6 && break
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "$1: floor edges at $wl..$wr on screen, camera ($2) puts them at $pl..$pr"
        sleep 0.2
    done
    edges[$1]="$wl $wr $pl $pr"
}

# moved A B: between the two pictures the floor's edges moved as their cameras say.
moved() {
    local wl0 wr0 pl0 pr0 wl1 wr1 pl1 pr1
    read -r wl0 wr0 pl0 pr0 <<<"${edges[$1]}"
    read -r wl1 wr1 pl1 pr1 <<<"${edges[$2]}"
    near $((wl1 - wl0)) $((pl1 - pl0)) 3 && near $((wr1 - wr0)) $((pr1 - pr0)) 3 ||
        fail "floor edges moved by $((wl1 - wl0)), $((wr1 - wr0)) from $1 to $2;" \
            "the cameras say $((pl1 - pl0)), $((pr1 - pr0))"
}

drag() {
    xdotool mousedown 1
    xdotool mousemove_relative --sync -- "$1" "$2"
    xdotool mouseup 1
}

view start "45 45 -30"
# A left drag of 80 px to the right turns the camera 20 degrees about y, 80 px back undoes it.
drag 80 0
view turned "45 65 -30"
moved start turned
drag -80 0
view back "45 45 -30"
# 120 px up turns it 30 degrees back about x.
drag 0 -120
view tilted "15 45 -30"
moved back tilted

# One wheel notch towards the user moves the camera 12 units away, one away from the user back.
xdotool click 5
view out "15 45 -42"
moved tilted out
xdotool click 4
view zoomed_back "15 45 -30"

landed before

# Return and keypad Enter, five presses: five figures, falling onto the boxes in the middle of
# the scene, and the count line of the overlay changes with them (it did not between two still
# pictures).
count_line="0 70 200 86"
[ "$(diff_in before.prev before $count_line)" -eq 0 ] || fail "the count line changes by itself"
xdotool key --delay 150 Return KP_Enter Return KP_Enter Return
wait_trace '^spawn ragdolls=6$' 10
[ "$(trace_count '^spawn ')" -eq 5 ] || fail "not five spawns: $(cat "$trace")"
# They fall from high above the view: wait for them to reach the boxes.
deadline=$((SECONDS + 30))
until shot after && [ "$(diff_in before after 170 160 470 460)" -gt 300 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no figures seen where they fall"
    sleep 0.5
done
[ "$(diff_in before after $count_line)" -gt 0 ] || fail "the count line did not change"

quit_with_escape 6
echo "PASS"
