#!/usr/bin/env bash
# The built program end to end: a start-up error ends it non-zero with the reason; under an X
# server it opens its window at 196,108 with a 640 x 480 client area, keeps drawing frames,
# and SIGTERM closes it the normal way (exit status 0).
# Usage: program_start_e2e.sh <vorrix> <view_probe>   (from the repository root, under Xvfb)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

# A display that cannot be opened, or none at all: shown (on stderr, as no box can be) and a
# non-zero exit.
for display in "DISPLAY=:4242 SDL_VIDEODRIVER=x11" "-u DISPLAY -u SDL_VIDEODRIVER"; do
    status=0
    # shellcheck disable=SC2086 # the words are env arguments
    timeout 20 env -u WAYLAND_DISPLAY $display "$program" 2>"$tmp/err" || status=$?
    [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "$display: start-up error exit $status"
    grep -q '^Vorrix: .\+' "$tmp/err" || fail "$display: error not shown: $(cat "$tmp/err")"
done

start_program
xdotool search --sync --onlyvisible --name '^Vorrix$' >/dev/null
shot a
sleep 1
shot b

geometry=$(xdotool getwindowgeometry "$wid")
grep -q 'Position: 196,108' <<<"$geometry" || fail "window not at 196,108: $geometry"
grep -q 'Geometry: 640x480' <<<"$geometry" || fail "client area not 640x480: $geometry"
size=$(identify -format '%wx%h' "$tmp/a.ppm")
[ "$size" = 640x480 ] || fail "screenshot is $size"

# Something is drawn, and the picture moves on between the two shots.
lit=$(convert "$tmp/b.ppm" -colorspace Gray -format '%[fx:mean>0.05]' info:)
[ "$lit" = 1 ] || fail "the window is black"
[ "$(diff_in a b 0 0 640 480)" -gt 0 ] || fail "no new frame in a second"

kill -TERM "$pid"
status=0
timeout 10 tail --pid="$pid" -f /dev/null || fail "still running 10 s after SIGTERM"
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM: $(cat "$tmp/stderr")"
echo "PASS"
