#!/usr/bin/env bash
# The compiler launcher of build/ (CMAKE_<LANG>_COMPILER_LAUNCHER in the "default" preset): runs
# the compile it is given and decides what a warning means without being part of the compile's
# flags, so that run.sh and test.sh share one configuration and neither rebuilds what the other
# built. A compile that warns leaves a note beside its object (<object>.warned). With
# VORRIX_WARNINGS_AS_ERRORS=1 in the environment (test.sh, and so CI) it fails instead, and its
# object is removed so that it is compiled again next time; test.sh first removes the objects
# whose notes an earlier build left, so that their warnings come back as errors.
set -uo pipefail

object=
args=("$@")
for ((i = 0; i < ${#args[@]} - 1; ++i)); do
    [ "${args[i]}" = -o ] && object=${args[i + 1]}
done

diagnostics=$(mktemp)
trap 'rm -f "$diagnostics"' EXIT
LC_ALL=C "$@" 2>"$diagnostics"
status=$?
cat "$diagnostics" >&2
[ "$status" -eq 0 ] || exit "$status"

if grep -q 'warning:' "$diagnostics"; then
    if [ "${VORRIX_WARNINGS_AS_ERRORS:-0}" = 1 ]; then
        echo "error: warnings are errors in this build (VORRIX_WARNINGS_AS_ERRORS=1)" >&2
        [ -n "$object" ] && rm -f "$object" "$object.warned"
        exit 1
    fi
    [ -n "$object" ] && : >"$object.warned"
elif [ -n "$object" ]; then
    rm -f "$object.warned"
fi
exit 0
