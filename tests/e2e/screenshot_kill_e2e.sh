#!/usr/bin/env bash
# F12 writes its file safely: a full-screen frame of a large X screen (4096 x 3072, on a private X
# server) takes long enough to write that the program can be killed (SIGKILL) while its
# temporary file is there; then no PNG stands under a final name. Left alone, the same press
# gives a complete PNG of the screen's size, and its temporary file is gone.
# Usage: screenshot_kill_e2e.sh <vorrix> <view_probe>   (from the repository root)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

Xvfb -displayfd 3 -screen 0 4096x3072x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb=$!
trap 'cleanup; kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "the private X server did not start"
export DISPLAY=":$(cat "$tmp/display")"

pictures=$tmp/pictures
mkdir -p "$pictures"
export XDG_PICTURES_DIR=$pictures

key() {
    xdotool windowfocus --sync "$wid"
    xdotool key "$@"
}
finals() { find "$pictures" -maxdepth 1 -name 'vorrix-*.png' | wc -l; }
temporaries() { find "$pictures" -maxdepth 1 -name '.vorrix-*.part' | wc -l; }

start_program
key F11
wait_trace '^layout 4096x3072 ' 10
key F12
deadline=$((SECONDS + 20))
until [ "$(temporaries)" -gt 0 ]; do
    [ "$(finals)" -eq 0 ] || fail "a PNG under a final name before the writing was done: $(ls -A "$pictures")"
    [ "$SECONDS" -lt "$deadline" ] || fail "no temporary file appeared"
    sleep 0.005
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "killed while writing: $(ls -A "$pictures" | tr '\n' ' ')"
[ "$(finals)" -eq 0 ] || fail "a PNG under a final name after the kill: $(ls -A "$pictures")"
rm -f "$pictures"/.vorrix-*.part

: >"$trace"
start_program
key F11
wait_trace '^layout 4096x3072 ' 10
key F12
wait_trace '^Screenshot saved: ' 60
file=$(sed -n 's/^Screenshot saved: //p' "$trace" | tail -n1)
[ "$(identify -format '%m %wx%h' "$file")" = "PNG 4096x3072" ] ||
    fail "$file is $(identify -format '%m %wx%h' "$file")"
[ "$(temporaries)" -eq 0 ] || fail "the temporary file stayed: $(ls -A "$pictures")"
quit_with_escape 1
echo "PASS"
