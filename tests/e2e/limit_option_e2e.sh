#!/usr/bin/env bash
# The built program started with --limit 3 and driven by real X input (xdotool): two Returns
# bring the figures to 3, the third shows "Maximum of 3 ragdolls reached!" in a message box and
# spawns nothing, and the overlay's count line changes with each spawn.
# Usage: limit_option_e2e.sh <vorrix> <view_probe>   (from the repository root, under an X server)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

start_program --limit 3
xdotool windowfocus --sync "$wid"
shot one
xdotool key Return
wait_trace '^spawn ragdolls=2$' 10
sleep 0.5 # the next frames draw it
shot two
# The count line (its number from about x 90, baseline 81) shows the new count.
[ "$(diff_in one two 80 70 160 84)" -gt 0 ] || fail "the count line did not change"
xdotool key Return
wait_trace '^spawn ragdolls=3$' 10
xdotool key Return
wait_trace '^limit ragdolls=3$' 10
# The message box: a top-level window with the program's caption that is not the main window,
# once it is shown.
deadline=$((SECONDS + 10))
until box=$(xwininfo -root -children |
    awk -v main="$(printf '0x%x' "$wid")" '$2 == "\"Vorrix\":" && $1 != main { print $1; exit }') &&
    [ -n "$box" ] && xwininfo -id "$box" 2>/dev/null | grep -q 'Map State: IsViewable'; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no message box at the limit"
    sleep 0.1
done
# Return dismisses it. The box takes the keyboard once the program has seen it get the focus:
# a Return before then reaches no one (the main window takes no input while the box is open),
# so it is pressed again until the box is gone.
deadline=$((SECONDS + 5))
while xwininfo -id "$box" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "Return did not dismiss the message box"
    xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
    sleep 0.5
done
[ "$(trace_count '^limit ')" -eq 1 ] || fail "$(trace_count '^limit ') limit messages, not 1"
[ "$(trace_count '^spawn ')" -eq 2 ] || fail "a spawn beyond the limit: $(cat "$trace")"
quit_with_escape 3
echo "PASS"
