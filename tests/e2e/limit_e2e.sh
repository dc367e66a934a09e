#!/usr/bin/env bash
# The built program driven by real X input (xdotool): Return held down spawns a figure per
# repeated key until there are 100; the next shows "Maximum of 100 ragdolls reached!" in a
# message box, Return dismisses it, and the program goes on with exactly 100 figures.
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

# wait_for_box TENTHS: the box's window id, once one is there; fails after TENTHS/10 seconds.
wait_for_box() {
    local tenths=$1 box
    while :; do
        box=$(message_box)
        [ -n "$box" ] && echo "$box" && return 0
        [ "$tenths" -gt 0 ] || return 1
        tenths=$((tenths - 1))
        sleep 0.1
    done
}

# With no window manager to hand it the focus, the box is given it as one would.
dismiss() {
    xdotool windowfocus --sync "$1"
    xdotool key Return
    local deadline=$((SECONDS + 5))
    while xwininfo -id "$1" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || fail "Return did not dismiss the message box"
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
xdotool keyup Return
[ "$(trace_count '^spawn ')" -eq 99 ] || fail "not 99 spawns: $(tail -n3 "$trace")"
grep -qx 'limit ragdolls=100' "$trace" || fail "the box is not the limit message"
xwininfo -id "$box" | grep -q 'Map State: IsViewable' || fail "the message box is not shown"

# Whether frames go on behind the open box (100 figures are falling): said, not judged.
shot behind1
sleep 1
shot behind2
echo "frames drawn behind the open message box: $(
    [ "$(diff_in behind1 behind2 0 90 640 480)" -gt 0 ] && echo yes || echo no)"

# Return dismisses it; repeats that were queued before it opened may bring it back, each time
# only with the message and never with a figure.
boxes=0
while [ -n "$box" ]; do
    dismiss "$box"
    boxes=$((boxes + 1))
    [ "$boxes" -le 10 ] || fail "the message box keeps coming back"
    box=$(wait_for_box 15) || box=
done
echo "message boxes for the held key: $boxes"
[ "$(trace_count '^limit ')" -eq "$boxes" ] ||
    fail "$boxes boxes for $(trace_count '^limit ') limits"

# The program goes on: frames again (the figures may all be resting by now, but the frame-rate
# line is recomputed every half second), and one more Return gives exactly one more message.
shot going1
sleep 1.2
shot going2
[ "$(diff_in going1 going2 0 0 640 20)" -gt 0 ] || fail "no frames after the box was dismissed"
xdotool windowfocus --sync "$wid"
xdotool key Return
box=$(wait_for_box 100) || fail "no message box for one more Return"
dismiss "$box"
! box=$(wait_for_box 15) || fail "one Return, two message boxes"
[ "$(trace_count '^limit ')" -eq $((boxes + 1)) ] || fail "the Return did not reach the limit"
[ "$(trace_count '^spawn ')" -eq 99 ] || fail "a figure beyond 100: $(tail -n3 "$trace")"

quit_with_escape 100
echo "PASS"
