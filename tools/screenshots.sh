#!/usr/bin/env bash
# Makes the README's pictures on a private X server by driving the real program with xdotool:
#   docs/start.png  the start-up scene, once the first figure has landed
#   docs/pile.png   about sixty figures piling up and tumbling, from a turned camera, zoomed in
#   docs/debug.png  after R, twenty figures landing, paused with the statistics (F2) and the
#                   debug view (F3) on: contacts, joint anchors, resting figures tinted
# What is fixed between runs: the spawn positions and colours (the random generator starts from
# the same seed), the input, and the physics for a given sequence of steps. What is not: each
# step is the time factor (10) times the time its frame took to draw, so the figures' poses at the moment of a
# picture differ a little from run to run and from machine to machine.
# Usage: tools/screenshots.sh [build dir]   (builds vorrix there first; default build/)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --under-x ]; then
    build=$(realpath "${1:-build}")
    cmake --build "$build" --target vorrix -j2
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --under-x "$build"
fi
build=$2
tmp=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# keep NAME: the window's picture as docs/NAME.png, reduced to a 256-colour palette and with no
# time stamps, so that it stays small and the same pixels give the same file.
keep() {
    import -window "$wid" "$tmp/$1.png"
    convert "$tmp/$1.png" -strip -colors 256 -define png:exclude-chunks=date,time \
        "PNG8:docs/$1.png"
    echo "docs/$1.png: $(identify -format '%wx%h' "docs/$1.png"), $(stat -c %s "docs/$1.png") bytes"
}

mkdir -p docs
"$build/vorrix" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vorrix$' | head -n1)
xdotool windowfocus --sync "$wid"
xdotool mousemove --window "$wid" --sync 320 300

# The first figure falls from high above the view and comes to rest on the boxes.
sleep 6
keep start

# 59 more figures, dropped one after another; then the camera turns 30 degrees about the
# vertical and comes one wheel notch closer.
xdotool key --delay 120 $(printf 'Return %.0s' $(seq 59))
xdotool mousedown 1
xdotool mousemove_relative --sync -- 60 0
xdotool mousemove_relative --sync -- 60 0
xdotool mouseup 1
xdotool click 4
# The last figures are still on their way down when the picture is taken.
sleep 2
keep pile

# R: the start-up scene again, the camera where it is. Once the first figure has landed, nineteen
# more; the picture is taken paused while the last ones come down onto the others.
xdotool key r
sleep 6
xdotool key --delay 120 $(printf 'Return %.0s' $(seq 19))
sleep 2.5
xdotool key p F2 F3
sleep 1
keep debug

xdotool key Escape
wait "$pid"
pid=
