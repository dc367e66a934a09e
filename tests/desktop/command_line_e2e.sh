#!/usr/bin/env bash
# The real program answers --help and --version on stdout with exit status 0 and a bad argument
# (a bad --limit among them) on stderr with exit status 2, with no display at all: none of them
# opens a window.
# Usage: command_line_e2e.sh <vorrix> <version>
set -euo pipefail
program=$1
version=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# answer STATUS OUT_FIRST_LINE ERR_FIRST_LINE ARGUMENT...
answer() {
    local status=$1 out=$2 err=$3 got=0
    shift 3
    timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@" >"$tmp/out" 2>"$tmp/err" ||
        got=$?
    [ "$got" -eq "$status" ] || fail "vorrix $*: exit status $got, not $status"
    [ "$(head -n1 "$tmp/out")" = "$out" ] || fail "vorrix $*: stdout begins $(head -n1 "$tmp/out")"
    [ "$(head -n1 "$tmp/err")" = "$err" ] || fail "vorrix $*: stderr begins $(head -n1 "$tmp/err")"
}

answer 0 "Usage: vorrix [--limit N] [FILE] | --help | --version" "" --help
grep -q '^  Escape  *quit$' "$tmp/out" || fail "--help lists no controls: $(cat "$tmp/out")"
# The program in the build directory reads its images from the source tree's data/.
grep -q "or else from .*/data/textures/\.$" "$tmp/out" || fail "--help: $(cat "$tmp/out")"
answer 0 "vorrix $version" "" --version
answer 2 "" 'vorrix: unexpected argument "--bogus"' --bogus
[ "$(sed -n 2p "$tmp/err")" = "Usage: vorrix [--limit N] [FILE] | --help | --version" ] || fail "no usage hint"
# A bad limit is told before any window would open.
answer 2 "" 'vorrix: --limit needs a whole number from 1 to 1000, not "1001"' --limit 1001
echo "PASS"
