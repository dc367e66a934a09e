#!/usr/bin/env bash
# The built program driven by real X input (xdotool): Return held down spawns a figure per
# repeated key until there are 100; the next shows "Maximum of 100 ragdolls reached!" in a
# message box, once, however long Return stays down. Frames go on behind the open box, Return
# dismisses it (held down, it still brings no second box), and the program goes on with
# exactly 100 figures until Escape quits it.
# Usage: limit_e2e.sh <vorrix> <view_probe>   (from the repository root, under an X server)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

# The message box: a top-level window with the program's caption that is not the main window.
# (Its name is UTF-8 only, which xdotool's search does not read.)
message_box() {
    xwininfo -root -children |
        awk -v main="$(printf '0x%x' "$wid")" '$2 == "\"Vorrix\":" && $1 != main { print $1; exit }'
}

# wait_for_box TENTHS: the box's window id, once one is there and shown; fails after TENTHS/10
# seconds.
wait_for_box() {
    local tenths=$1 box
    while :; do
        box=$(message_box)
        if [ -n "$box" ] && xwininfo -id "$box" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$box"
            return 0
        fi
        [ "$tenths" -gt 0 ] || return 1
        tenths=$((tenths - 1))
        sleep 0.1
    done
}

# dismiss BOX KEYS...: gives the box the focus (with no window manager nobody else does), types
# the keys with xdotool and waits until the box is gone.
dismiss() {
    local box=$1
    shift
    xdotool windowfocus --sync "$box"
    xdotool "$@"
    local deadline=$((SECONDS + 5))
    while xwininfo -id "$box" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$* did not dismiss the message box"
        sleep 0.1
    done
}

start_program
xdotool windowfocus --sync "$wid"
xdotool keydown Return
box=$(wait_for_box 600) || {
    xdotool keyup Return
    fail "no message box while Return was held: $(tail -n3 "$trace")"
}
# Held on for a while with the box open, then let go: the box stays, and its repeats neither
# dismiss it nor bring another.
sleep 1
xdotool keyup Return
sleep 0.5
xwininfo -id "$box" | grep -q 'Map State: IsViewable' || fail "the held Return dismissed the box"
[ "$(trace_count '^spawn ')" -eq 99 ] || fail "not 99 spawns: $(tail -n3 "$trace")"
[ "$(trace_count '^limit ')" -eq 1 ] || fail "$(trace_count '^limit ') limit messages, not 1"
grep -qx 'limit ragdolls=100' "$trace" || fail "the box is not the limit message"

# Frames go on behind the open box: the frame-rate line, above the box and recomputed every
# half second, changes within a second.
shot behind1
sleep 1
shot behind2
[ "$(diff_in behind1 behind2 0 0 640 20)" -gt 0 ] || fail "no frames behind the open box"
echo "figures moving behind the open box: $(diff_in behind1 behind2 0 300 640 480) pixels"

dismiss "$box" key Return
! box=$(wait_for_box 15) || fail "a second box after Return"

# The program goes on: frames again, and one more Return gives exactly one more message, which
# Return held down for a second dismisses when let go, with nothing reaching the main window.
shot going1
sleep 1.2
shot going2
[ "$(diff_in going1 going2 0 0 640 20)" -gt 0 ] || fail "no frames after the box was dismissed"
xdotool windowfocus --sync "$wid"
xdotool key Return
box=$(wait_for_box 100) || fail "no message box for one more Return"
dismiss "$box" keydown Return sleep 1 keyup Return
! box=$(wait_for_box 15) || fail "the held Return brought the box back"
[ "$(trace_count '^limit ')" -eq 2 ] || fail "$(trace_count '^limit ') limit messages, not 2"
[ "$(trace_count '^spawn ')" -eq 99 ] || fail "a figure beyond 100: $(tail -n3 "$trace")"

quit_with_escape 100
echo "PASS"
