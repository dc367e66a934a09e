#!/usr/bin/env bash
# Runs a command on an X server of its own: a fresh Xvfb (1280 x 1024, 24 bits), reached only
# through its local socket, whose display number the server picks itself (-displayfd), so that
# any number of these run side by side without a race for a number. Tests that open windows run
# this way, so that tests run in parallel never share a screen, the pointer or the keyboard focus.
# The server goes when the command ends; its exit status is the command's.
# Usage: own_x_server.sh COMMAND [ARGUMENTS...]
set -euo pipefail

dir=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
# The number comes once the server takes connections, on a line of its own.
for _ in $(seq 1000); do
    grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.01
done
if ! grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; then
    echo "own_x_server.sh: the X server did not start: $(cat "$dir/server.log")" >&2
    exit 1
fi

status=0
DISPLAY=":$(cat "$dir/display")" "$@" || status=$?
exit "$status"
