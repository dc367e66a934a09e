# Shared by the end-to-end scripts: starts the built program under the X server of $DISPLAY with
# a trace file, and takes and compares pictures of its window. Source it; needs `program` (an
# absolute path when `start_dir` is set) and `probe` set, and leaves the program's pid in `pid`,
# its window in `wid`. The program starts in `start_dir`, or else in the current directory.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -n "${DISPLAY:-}" ] || fail "needs an X server (run under xvfb-run)"

tmp=$(mktemp -d)
trace=$tmp/trace
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    # VORRIX_E2E_KEEP=DIR keeps the pictures and the trace for a person to look at.
    if [ -n "${VORRIX_E2E_KEEP:-}" ]; then
        mkdir -p "$VORRIX_E2E_KEEP"
        find "$tmp" -maxdepth 1 -type f -exec cp {} "$VORRIX_E2E_KEEP" \;
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# start_program [ARGUMENT...]: the program with those arguments, until its window is there.
start_program() {
    (cd "${start_dir:-.}" && VORRIX_TRACE_FILE=$trace exec "$program" "$@") 2>"$tmp/stderr" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^Vorrix$' | head -n1) || fail "no window"
    wait_trace '^FormCreate ragdolls=1$' 20
}

# wait_trace REGEX SECONDS: until a line of the trace matches.
wait_trace() {
    local deadline=$((SECONDS + $2))
    until grep -q -- "$1" "$trace" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "no trace line /$1/ in $2 s: $(cat "$trace" 2>/dev/null)"
        sleep 0.1
    done
}

trace_count() { grep -c -- "$1" "$trace" || true; }

# shot NAME: the window's picture as $tmp/NAME.ppm (8-bit binary PPM).
shot() { import -window "$wid" -depth 8 "ppm:$tmp/$1.ppm"; }

# diff_in A B X0 Y0 X1 Y1: pixels of the two shots that differ clearly in the rectangle.
diff_in() { "$probe" diff "$tmp/$1.ppm" "$tmp/$2.ppm" "$3" "$4" "$5" "$6"; }

# still NAME: waits until the scene below the text lines stops changing (the figures asleep, the
# camera where the input left it) and keeps that picture as NAME; NAME.prev is the one before.
still() {
    local deadline=$((SECONDS + 25))
    shot "$1.prev"
    while :; do
        sleep 0.3
        shot "$1"
        [ "$(diff_in "$1.prev" "$1" 0 90 640 480)" -le 20 ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "the picture of $1 never came to rest"
        mv "$tmp/$1.ppm" "$tmp/$1.prev.ppm"
    done
}

# landed NAME: waits until the start-up figure, which falls from high above the view, is seen
# and at rest, so that what changes from then on is the input's doing; keeps that picture.
landed() {
    local deadline=$((SECONDS + 40))
    until shot landing && [ "$("$probe" blue "$tmp/landing.ppm")" -gt 30 ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the start-up figure never came into view"
        sleep 0.5
    done
    still "$1"
}

# textured_floor: waits until the floor slab, seen from the start-up camera, shows the wood of
# its texture from edge to edge (untextured it is grey-white), and keeps that picture as floor.
textured_floor() {
    local deadline=$((SECONDS + 15)) wl wr pl pr rest
    read -r pl pr rest < <("$probe" box 45 45 -30 0 -5 0 20 1 20)
    while :; do
        shot floor
        read -r wl wr rest < <("$probe" wood "$tmp/floor.ppm")
        [ $((wl - pl)) -ge -6 ] && [ $((wl - pl)) -le 6 ] && [ $((wr - pr)) -ge -6 ] &&
            [ $((wr - pr)) -le 6 ] && return 0
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "no textured floor: wood at $wl..$wr, the floor spans $pl..$pr"
        sleep 0.3
    done
}

# Escape ends the program within 2 s with exit status 0, after the tear-down.
quit_with_escape() {
    local ragdolls=$1
    xdotool windowfocus --sync "$wid"
    xdotool key Escape
    timeout 2 tail --pid="$pid" -f /dev/null || fail "still running 2 s after Escape"
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "exit status $status after Escape: $(cat "$tmp/stderr")"
    [ "$(tail -n2 "$trace" | tr '\n' ' ')" = "close FormDestroy ragdolls=$ragdolls " ] ||
        fail "tear-down did not follow Escape: $(cat "$trace")"
}

# with_window_manager: moves DISPLAY to a private X server of its own with openbox running on
# it (both ended on exit), for what only a window manager does: minimising, moving, resizing.
with_window_manager() {
    command -v openbox >/dev/null || fail "openbox is not installed (tools/install-deps.sh)"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
    [ -s "$tmp/display" ] || fail "the private X server did not start"
    export DISPLAY=":$(cat "$tmp/display")"
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    trap 'cleanup; kill "$wm" "$xvfb" 2>/dev/null || true' EXIT
    local deadline=$((SECONDS + 10))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the window manager did not start"
        sleep 0.1
    done
}
