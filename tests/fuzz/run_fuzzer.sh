#!/usr/bin/env bash
# Runs one libFuzzer target for a while over a working copy of its seed corpus, so that the
# inputs it finds never land in the source tree. A single allocation above 512 MB counts as a
# finding: no input of a few kilobytes may make a decoder claim that much. Crash, leak, timeout
# and memory findings are kept in the work folder and named on failure.
# Usage: run_fuzzer.sh FUZZER SEED_DIR WORK_DIR SECONDS
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4

rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
cp "$seeds"/* "$work/corpus/"
if ! "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 \
        -artifact_prefix="$work/findings/" "$work/corpus"; then
    echo "Findings kept in $work/findings:" >&2
    ls -l "$work/findings" >&2
    exit 1
fi
