#!/usr/bin/env bash
# The built program end to end: a start-up error ends it non-zero with the reason; under an X
# server it opens its window at 196,108 with a 640 x 480 client area, keeps drawing frames,
# and SIGTERM closes it the normal way (exit status 0).
# Usage: program_start_e2e.sh <path to vorrix>   (run from the repository root, under Xvfb)
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs an X server (run under xvfb-run)"
tmp=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# A display that cannot be opened, or none at all: shown (on stderr, as no box can be) and a
# non-zero exit.
for display in "DISPLAY=:4242 SDL_VIDEODRIVER=x11" "-u DISPLAY -u SDL_VIDEODRIVER"; do
    status=0
    # shellcheck disable=SC2086 # the words are env arguments
    timeout 20 env -u WAYLAND_DISPLAY $display "$program" 2>"$tmp/err" || status=$?
    [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "$display: start-up error exit $status"
    grep -q '^Vorrix: .\+' "$tmp/err" || fail "$display: error not shown: $(cat "$tmp/err")"
done

"$program" 2>"$tmp/run.err" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorrix$' | head -n1) || fail "no window"
import -window "$wid" "$tmp/a.png"
sleep 1
import -window "$wid" "$tmp/b.png"

geometry=$(xdotool getwindowgeometry "$wid")
grep -q 'Position: 196,108' <<<"$geometry" || fail "window not at 196,108: $geometry"
grep -q 'Geometry: 640x480' <<<"$geometry" || fail "client area not 640x480: $geometry"
size=$(identify -format '%wx%h' "$tmp/a.png")
[ "$size" = 640x480 ] || fail "screenshot is $size"

# Something is drawn, and the picture moves on between the two shots.
lit=$(convert "$tmp/b.png" -colorspace Gray -format '%[fx:mean>0.05]' info:)
[ "$lit" = 1 ] || fail "the window is black"
changed=$(compare -metric AE "$tmp/a.png" "$tmp/b.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 0 ] || fail "no new frame in a second"

kill -TERM "$pid"
status=0
timeout 10 tail --pid="$pid" -f /dev/null || fail "still running 10 s after SIGTERM"
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM: $(cat "$tmp/run.err")"
echo "PASS"
