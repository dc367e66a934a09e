#!/usr/bin/env bash
# The built program driven by real X input (xdotool): F9 records a session (two drops, a right
# drag that lifts and throws a figure, a pause and three steps, a slower time factor, a camera
# turn), F9 stops it paused, F5 keeps the moment, Escape quits; then the recording opened in a
# new process plays back to the digest it closed with ("replayed exactly") and its last picture
# is the live one's pixel for pixel, the frame-rate line aside; the moment opened shows the same
# picture too. A bad file gets one line, exit status 2 and nothing written.
# Usage: recording_e2e.sh <vorrix> <view_probe>   (from the repository root, under an X server)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

export XDG_VIDEOS_DIR=$tmp/videos XDG_PICTURES_DIR=$tmp/pictures
mkdir -p "$XDG_VIDEOS_DIR" "$XDG_PICTURES_DIR"

# same A B [WxH]: how many pixels of the two shots differ at all in the rectangle of that size
# from row 20 (640x460: all below the frame-rate line, whose glyphs reach down to row 17).
same() {
    compare -metric AE -extract "${3:-640x460}+0+20" "$tmp/$1.ppm" "$tmp/$2.ppm" null: 2>&1 || true
}
# notice_gone: the three seconds a notice shows are over.
notice_gone() { sleep 3.3; }

start_program
xdotool mousemove --window "$wid" --sync 600 450
landed landed
xdotool key F9
wait_trace "^Recording (F9 stops) into: $XDG_VIDEOS_DIR\$" 5
# Written as it goes under a temporary name.
[ "$(find "$XDG_VIDEOS_DIR" -name '.*.part' | wc -l)" -eq 1 ] ||
    fail "no temporary file while recording: $(ls -a "$XDG_VIDEOS_DIR")"

xdotool key Return
sleep 0.3
xdotool key Return
sleep 1.5
# A right drag: the start-up figure taken where it lies, carried up and to the left, let go.
read -r count x y px py < <("$probe" figure "$tmp/landed.ppm")
[ "$count" -gt 30 ] || fail "the figure is not in the picture ($count pixels)"
xdotool mousemove --window "$wid" --sync "$px" "$py"
xdotool mousedown 3
for _ in $(seq 10); do
    xdotool mousemove_relative --sync -- -10 -12
    sleep 0.05
done
xdotool mouseup 3
sleep 0.5
# Paused, three steps, running again; the time factor halved.
xdotool key p
sleep 0.3
xdotool key o o o
sleep 0.3
xdotool key p minus
sleep 1
# The camera turned: a left drag.
xdotool mousemove --window "$wid" --sync 320 300
xdotool mousedown 1
xdotool mousemove_relative --sync -- 60 0
xdotool mouseup 1
xdotool mousemove --window "$wid" --sync 600 450
sleep 2
xdotool key p
wait_trace '^pause$' 5
[ "$(trace_count '^pause$')" -eq 2 ] || fail "not paused: $(cat "$trace")"
xdotool key F9
wait_trace '^Recording saved (' 5
recording=$(sed -n 's/^Recording saved ([0-9]* frames): //p' "$trace")
[[ "$recording" == "$XDG_VIDEOS_DIR"/vorrix-*.vorrix ]] || fail "saved as \"$recording\""
[ -f "$recording" ] && [ "$(ls -A "$XDG_VIDEOS_DIR")" = "$(basename "$recording")" ] ||
    fail "not renamed: $(ls -A "$XDG_VIDEOS_DIR")"
notice_gone
shot live
xdotool key F5
wait_trace '^Moment saved: ' 5
moment=$(sed -n 's/^Moment saved: //p' "$trace")
[ -f "$moment" ] || fail "no moment file: $(ls "$XDG_VIDEOS_DIR")"
[ "$moment" != "$recording" ] || fail "the moment went over the recording"
quit_with_escape 3

# open FILE NAME: starts the program on FILE, waits for the trace line NAME says (a regex), and
# for the notice to go; the picture then is NAME.
open_file() {
    : >"$trace"
    (VORRIX_TRACE_FILE=$trace exec "$program" "$1") 2>"$tmp/stderr" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^Vorrix$' | head -n1) || fail "no window"
    wait_trace "$2" 60
    notice_gone
    shot "$3"
}
open_file "$recording" '^replayed exactly$\|^this recording plays differently' replayed
grep -q '^replayed exactly$' "$trace" || fail "the replay went otherwise: $(cat "$trace")"
[ "$(same live replayed)" = 0 ] ||
    fail "the replay's last picture differs from the live one in $(same live replayed) pixels"
quit_with_escape 3
open_file "$moment" '^Opened the moment: ' opened
# The history's timeline at the bottom (rows 464 on) aside too: a moment opened has no history.
[ "$(same live opened 640x444)" = 0 ] ||
    fail "the opened moment's picture differs from the saved one in $(same live opened 640x444) pixels"
quit_with_escape 3

# Killed while recording: the temporary file it leaves plays up to its last complete frame and
# says so.
rm -f "$XDG_VIDEOS_DIR"/*
: >"$trace"
start_program
xdotool windowfocus --sync "$wid"
xdotool key F9
wait_trace '^Recording (F9 stops) into: ' 5
xdotool key Return
sleep 2
kill -KILL "$pid"
wait "$pid" || true
pid=
part=$(find "$XDG_VIDEOS_DIR" -name '.*.part')
[ -n "$part" ] || fail "no temporary file after the kill: $(ls -A "$XDG_VIDEOS_DIR")"
open_file "$part" '^the recording was cut short' cut
grep -q "^Playing, cut short: up to its last complete frame ([0-9]* frames): $(basename "$part")\$" \
    "$trace" || fail "the cut file's playback does not say so: $(cat "$trace")"
quit_with_escape 2

# A bad file, from a terminal: one line naming it and the reason, exit status 2, no window,
# nothing written.
mkdir "$tmp/bad"
printf 'GIF89a not a recording' >"$tmp/bad/bad.vorrix"
# listing: every file where the program could write, and where the bad file is.
listing() { find "$tmp/bad" "$XDG_VIDEOS_DIR" "$XDG_PICTURES_DIR" -type f | sort; }
before=$(listing)
status=0
script -qec "'$program' '$tmp/bad/bad.vorrix'" /dev/null >"$tmp/out" </dev/null || status=$?
[ "$status" -eq 2 ] || fail "exit status $status for a bad file: $(cat "$tmp/out")"
[ "$(tr -d '\r' <"$tmp/out")" = "vorrix: cannot open \"$tmp/bad/bad.vorrix\": not a Vorrix file" ] ||
    fail "the bad file's message: $(cat "$tmp/out")"
[ "$(listing)" = "$before" ] || fail "a bad file made files"
# From the desktop (no terminal): a message box over the window says it; dismissed, exit 2.
(exec "$program" "$tmp/bad/bad.vorrix") >/dev/null 2>"$tmp/stderr" </dev/null &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Vorrix$' | head -n1) || fail "no window"
box=
for _ in $(seq 100); do
    box=$(xwininfo -root -children |
        awk -v main="$(printf '0x%x' "$wid")" '$2 == "\"Vorrix\":" && $1 != main { print $1; exit }')
    [ -n "$box" ] && xwininfo -id "$box" 2>/dev/null | grep -q 'Map State: IsViewable' && break
    box=
    sleep 0.1
done
[ -n "$box" ] || fail "no message box for the bad file"
import -window "$box" "$tmp/box.png"
xdotool windowfocus --sync "$box"
xdotool key Return
timeout 5 tail --pid="$pid" -f /dev/null || fail "still running after the box"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 2 ] || fail "exit status $status after the box"
[ "$(listing)" = "$before" ] || fail "a bad file made files"
echo "PASS"
