#!/usr/bin/env bash
# The viewer's keys driven by real X input (xdotool): P stops the scene and O moves it on; Left
# while paused shows an earlier picture, and P goes on from there with the figures of that
# moment; R brings back the start-up picture and its "1/100"; F12 writes a 640 x 480 PNG of what
# the window shows into the pictures folder, and says so, or into the next place of the list when
# a file stands where the folder should be; F1 and F2 add their
# lines and take them away again. Then a hidden window, and a minimised one on a private X server
# with a window manager (openbox), use no measurable processor time over 3 s and draw again once
# shown.
# Usage: viewer_e2e.sh <vorrix> <view_probe>   (from the repository root, under an X server)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

pictures=$tmp/pictures
mkdir -p "$pictures"
export XDG_PICTURES_DIR=$pictures
# The next place when the named folder will not serve: the desktop's list names another.
listed=$tmp/listed
mkdir -p "$tmp/config" "$listed"
echo "XDG_PICTURES_DIR=\"$listed\"" >"$tmp/config/user-dirs.dirs"
export XDG_CONFIG_HOME=$tmp/config

# The scene: below the overlay's six lines, above its bottom lines (paused, notices).
scene="0 90 640 440"
count_line="0 70 200 86"

key() {
    xdotool windowfocus --sync "$wid"
    xdotool key --delay "${delay:-40}" "$@"
}
# settle NAME: a picture taken once the frames after the last key are drawn (paused frames come
# at least four times a second).
settle() {
    sleep 0.6
    shot "$1"
}
# ticks: the processor time the program has used, in clock ticks (user + system).
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# idle_for_3s WHAT: the program uses no measurable processor time over 3 s.
idle_for_3s() {
    local before after
    before=$(ticks)
    sleep 3
    after=$(ticks)
    echo "$1: $((after - before)) clock ticks of processor time in 3 s"
    [ $((after - before)) -le 2 ] || fail "$1: $((after - before)) clock ticks in 3 s"
}

start_program
xdotool mousemove --window "$wid" --sync 620 460 # away from the scene, no button
landed start

# P stops the scene: three figures dropped, paused while they fall in view. (A third of a second
# apart, so that frames show each count.)
delay=330 key Return Return Return
wait_trace '^spawn ragdolls=4$' 10
deadline=$((SECONDS + 30))
until shot falling && [ "$(diff_in start falling 170 160 470 460)" -gt 300 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no figures seen where they fall"
    sleep 0.2
done
key p
wait_trace '^pause$' 5
settle paused
sleep 1
shot paused_later
[ "$(diff_in paused paused_later $scene)" -eq 0 ] || fail "the scene moved while paused"

# O, ten times: ten sub-steps, and the scene moves on.
key o o o o o o o o o o
wait_trace '^step history=' 5
deadline=$((SECONDS + 10))
until [ "$(trace_count '^step ')" -eq 10 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "not ten steps: $(trace_count '^step ')"
    sleep 0.1
done
settle stepped
[ "$(diff_in paused_later stepped $scene)" -gt 0 ] || fail "O did not move the scene"

# Left, until the history is at a moment before the last figure was dropped: three figures
# (Right when five steps back went past those moments).
# through KEY COUNT: presses KEY COUNT times and waits until the program has moved as often.
through() {
    local before deadline=$((SECONDS + 5))
    before=$(trace_count '^history back=')
    key $(printf "$1 %.0s" $(seq "$2"))
    until [ "$(trace_count '^history back=')" -ge $((before + $2)) ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$1 did not move through the history"
        sleep 0.05
    done
}
figures_back() { grep '^history back=' "$trace" | tail -n1 | sed 's/.* ragdolls=//'; }
through Left 1
for _ in $(seq 100); do
    case $(figures_back) in
    3) break ;;
    4) through Left 5 ;;
    *) through Right 1 ;;
    esac
done
[ "$(figures_back)" = 3 ] || fail "Left never showed the moment before the last figure"
settle back
[ "$(diff_in stepped back $scene)" -gt 0 ] || fail "Left shows the same picture"
[ "$(diff_in stepped back $count_line)" -gt 0 ] || fail "the count line still says 4"
# P goes on from there: the scene moves, and Enter drops the fourth figure again.
key p
wait_trace '^run$' 5
sleep 1
shot going_on
[ "$(diff_in back going_on $scene)" -gt 0 ] || fail "P did not go on from the earlier moment"
key Return
deadline=$((SECONDS + 5))
until [ "$(trace_count '^spawn ragdolls=4$')" -eq 2 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "Enter after going on did not make figure 4: $(cat "$trace")"
    sleep 0.1
done

# R: the start-up scene again, the camera as it was, the count 1/100; once the figure has landed
# the picture is the start-up one.
key r
wait_trace '^reset ragdolls=1$' 5
sleep 0.5 # a frame without the old figures: the new one is still above the view
landed reset
[ "$(diff_in start reset 0 20 640 480)" -le 20 ] ||
    fail "after R the picture is not the start-up one: $(diff_in start reset 0 20 640 480) pixels differ"
[ "$(diff_in start reset $count_line)" -eq 0 ] || fail "the count line is not 1/100 again"

# F12 while paused: a PNG of the window in the pictures folder, the overlay saying where.
key p
wait_trace '^pause$' 5
key F12
wait_trace '^Screenshot saved: ' 5
file=$(sed -n 's/^Screenshot saved: //p' "$trace" | tail -n1)
[ "$(dirname "$file")" = "$pictures" ] || fail "saved in $(dirname "$file"), not $pictures"
[ -f "$file" ] || fail "no file $file"
[ "$(identify -format '%m %wx%h' "$file")" = "PNG 640x480" ] ||
    fail "$file is $(identify -format '%m %wx%h' "$file")"
convert "$file" -depth 8 "ppm:$tmp/saved.ppm"
settle window
# Above the bottom lines, where the notice now stands, and below the frame rate.
[ "$(diff_in saved window 0 20 640 410)" -eq 0 ] ||
    fail "the PNG differs from the window in $(diff_in saved window 0 20 640 410) pixels"
[ "$(diff_in saved window 0 410 480 480)" -gt 0 ] || fail "no notice at the bottom"
# A file where the pictures folder should be: the next place in the list, the file untouched.
rm -rf "$pictures"
echo "not a folder" >"$pictures"
key F12
wait_trace "^Screenshot saved: $listed/vorrix-.*\.png\$" 5
[ "$(cat "$pictures")" = "not a folder" ] || fail "the file in the folder's place was changed"

# F1 and F2 add their lines, and taking them away leaves the picture as it was (once the
# notice has gone).
sleep 3
settle plain
key F1
settle help
[ "$(diff_in plain help 0 95 640 345)" -gt 200 ] || fail "F1 added no controls"
key F1
settle no_help
[ "$(diff_in plain no_help 0 20 640 480)" -eq 0 ] || fail "F1 twice did not take the lines away"
key F2
settle statistics
[ "$(diff_in plain statistics 400 0 640 95)" -gt 100 ] || fail "F2 added no statistics"
[ "$(diff_in plain statistics 0 20 340 480)" -eq 0 ] || fail "F2 changed more than its block"
key F2
settle no_statistics
[ "$(diff_in plain no_statistics 0 20 640 480)" -eq 0 ] || fail "F2 twice did not take them away"

# Hidden by another X client (as a desktop hides a window): no frames, no processor time; shown
# again, frames go on (the frame rate line changes).
key p
wait_trace '^run$' 5
xdotool windowunmap --sync "$wid"
sleep 0.5
idle_for_3s "hidden"
xdotool windowmap --sync "$wid"
settle shown
sleep 1.2
shot shown_later
[ "$(diff_in shown shown_later 0 0 200 20)" -gt 0 ] || fail "no frames once shown again"
quit_with_escape 1

# Minimised through a window manager, on a private X server.
with_window_manager

: >"$trace"
start_program
sleep 1
xdotool windowminimize --sync "$wid"
sleep 0.5
idle_for_3s "minimised"
xdotool windowactivate --sync "$wid"
settle restored
sleep 1.2
shot restored_later
[ "$(diff_in restored restored_later 0 0 200 20)" -gt 0 ] || fail "no frames once restored"
quit_with_escape 1
echo "PASS"
