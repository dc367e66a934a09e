#!/usr/bin/env bash
# The same spawns and steps give bit-identical bones in two processes whose objects sit at
# different addresses: nothing in the simulation may depend on where things are in memory.
set -euo pipefail
fingerprint=$1
first=$("$fingerprint" 0)
second=$("$fingerprint" 5000)
echo "plain:  $first"
echo "padded: $second"
# The figures must have fallen from 60 onto the scene for the comparison to mean anything.
root=$(sed -n 's/.*lowest_root=\([-0-9.]*\).*/\1/p' <<<"$first")
awk -v y="$root" 'BEGIN { exit !(y < 10) }' || { echo "the figures did not fall (lowest root $root)"; exit 1; }
[ "$first" = "$second" ] || { echo "the two processes differ"; exit 1; }
