#!/usr/bin/env bash
# The built program driven by real X input (xdotool): a left drag turns the view, the wheel
# zooms, Return pressed five times drops five figures, Escape ends the program at once.
# Usage: input_e2e.sh <vorrix> <view_probe>   (from the repository root, under an X server)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

start_program
xdotool mousemove --window "$wid" --sync 320 240 # in the window, no button: nothing turns
landed

# The floor slab (centre, full size) is the widest box: the wood's left and right edges are its
# corners. moved A B CAMERA_A CAMERA_B: both pictures show it where the two cameras (turn x,
# turn y, zoom) put it, and its edges moved between them as the cameras say.
floor="0 -5 0 20 1 20"
moved() {
    local wl0 wr0 wl1 wr1 pl0 pr0 pl1 pr1 rest
    read -r wl0 wr0 rest < <("$probe" wood "$tmp/$1.ppm")
    read -r wl1 wr1 rest < <("$probe" wood "$tmp/$2.ppm")
    read -r pl0 pr0 rest < <("$probe" box $3 $floor)
    read -r pl1 pr1 rest < <("$probe" box $4 $floor)
    near() { [ $(($1 - $2)) -ge -$3 ] && [ $(($1 - $2)) -le $3 ]; }
    near "$wl0" "$pl0" 6 && near "$wr0" "$pr0" 6 && near "$wl1" "$pl1" 6 && near "$wr1" "$pr1" 6 &&
        near $((wl1 - wl0)) $((pl1 - pl0)) 3 && near $((wr1 - wr0)) $((pr1 - pr0)) 3 ||
        fail "floor edges $wl0..$wr0 -> $wl1..$wr1 on screen; the camera puts them at" \
            "$pl0..$pr0 -> $pl1..$pr1 ($1 -> $2)"
}

# A left drag of 80 px to the right turns the camera 20 degrees about y; 80 px back restores it.
xdotool mousedown 1
xdotool mousemove_relative --sync 80 0
xdotool mouseup 1
still turned
moved start turned "45 45 -30" "45 65 -30"
xdotool mousedown 1
xdotool mousemove_relative --sync -- -80 0
xdotool mouseup 1
still back
[ "$(diff_in start back 0 90 640 480)" -le 20 ] || fail "dragging back did not restore the view"

# A drag down turns about x.
xdotool mousedown 1
xdotool mousemove_relative --sync 0 60
xdotool mouseup 1
still tilted
moved back tilted "45 45 -30" "60 45 -30"
xdotool mousedown 1
xdotool mousemove_relative --sync 0 -60
xdotool mouseup 1
still before_zoom

# One wheel notch towards the user moves the camera 12 units away, one away from the user back.
xdotool click 5
still out
moved before_zoom out "45 45 -30" "45 45 -42"
xdotool click 4
still before
[ "$(diff_in before_zoom before 0 90 640 480)" -le 20 ] || fail "the wheel did not zoom back"

# Return five times: five figures, falling onto the boxes in the middle of the scene, and the
# count line of the overlay changes with them (it did not between two still pictures).
count_line="0 70 200 86"
[ "$(diff_in before.prev before $count_line)" -eq 0 ] || fail "the count line changes by itself"
xdotool key --delay 150 Return Return Return Return Return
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
