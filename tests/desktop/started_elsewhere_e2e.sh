#!/usr/bin/env bash
# The program in its build directory, started from a directory of its own (no data/ there),
# reads the source tree's images and shows a textured floor; Escape ends it with status 0.
# Usage: started_elsewhere_e2e.sh <vorrix> <view_probe>   (under an X server)
program=$1
probe=$2
. "$(dirname "$0")/../e2e/e2e_lib.sh"

start_dir=$tmp/elsewhere
mkdir "$start_dir"
start_program
textured_floor
quit_with_escape 1
echo "PASS"
