#!/usr/bin/env bash
# Real X input (xdotool) on time and the camera: with T (real time) the start-up figure, dropped
# again from 60 units by R, takes between 3 and 7 s of wall time to touch down; held down, Left
# crosses the history's seconds within 3.5 s, Home and End reach its oldest and newest moments
# (the newest showing the paused picture again); C gives back the start-up picture after a turn
# and a zoom.
# Usage: time_and_camera_e2e.sh <vorrix> <view_probe>   (from the repository root, under X)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

scene="0 100 640 400"
key() {
    xdotool windowfocus --sync "$wid"
    xdotool key --delay 60 "$@"
}
# holds EXPRESSION: awk's verdict on a comparison of numbers.
holds() { awk "BEGIN { exit !($1) }"; }
# The last history line's field NAME (back, seconds, of).
history_field() {
    grep '^history back=' "$trace" | tail -n1 | tr ' ' '\n' | sed -n "s/^$1=//p"
}

start_program
xdotool mousemove --window "$wid" --sync 620 460 # away from the scene, no button

# T, then R: the figure falls from 60 again, a simulated second a real one.
key t
wait_trace '^real time$' 5
key r
wait_trace '^reset ragdolls=1$' 5
start=$EPOCHREALTIME
before=$(trace_count '^touch ')
deadline=$((SECONDS + 15))
until [ "$(trace_count '^touch ')" -gt "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the figure never touched down"
    sleep 0.02
done
fall=$(awk "BEGIN { printf \"%.2f\", $EPOCHREALTIME - $start }")
echo "real time: the fall from 60 took $fall s"
holds "$fall >= 3 && $fall <= 7" || fail "the fall took $fall s, not 3 to 7"

# The description's pacing again, for long enough to fill most of the history; then paused.
key t
wait_trace '^paced by drawing$' 5
key Return Return
sleep 5
key p
wait_trace '^pause$' 5
sleep 0.5
shot newest

# Held down, Left goes faster the longer it is held: about 3 s cross the history.
xdotool windowfocus --sync "$wid"
xdotool keydown Left
sleep 3.5
xdotool keyup Left
sleep 0.3
seconds=$(history_field seconds)
of=$(history_field of)
echo "held Left 3.5 s: $seconds s back of $of s ($(trace_count '^history back=') moves)"
holds "$of >= 15" || fail "only $of s of history after 5 s running"
holds "$seconds >= 0.9 * $of" || fail "3.5 s held reached $seconds s of $of"

# End and Home: the newest and the oldest moment.
key End
wait_trace '^history back=0 seconds=0.00 ' 5
sleep 0.5
shot end
[ "$(diff_in newest end $scene)" -eq 0 ] || fail "End does not show the paused picture again"
key Home
deadline=$((SECONDS + 5))
until [ "$(history_field seconds)" = "$(history_field of)" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "Home did not reach the oldest moment"
    sleep 0.05
done
echo "Home: $(history_field seconds) s back of $(history_field of) s"
key End
wait_trace '^history back=0 seconds=0.00 ' 5

# C: a turn and a zoom, then the start-up camera's picture again (the world stands still).
sleep 0.5
shot home
xdotool mousemove --window "$wid" --sync 320 240
xdotool mousedown 1
xdotool mousemove_relative --sync -- 80 30
xdotool mouseup 1
xdotool click 4 click 4
xdotool mousemove --window "$wid" --sync 620 460
sleep 0.5
shot moved
[ "$(diff_in home moved $scene)" -gt 1000 ] || fail "the turn and the zoom changed nothing"
key c
wait_trace '^camera home$' 5
sleep 0.5
shot back_home
[ "$(diff_in home back_home $scene)" -eq 0 ] ||
    fail "C does not give back the start-up picture: $(diff_in home back_home $scene) pixels"
quit_with_escape 3
echo "PASS"
