#!/usr/bin/env bash
# Our texts at four window sizes, driven by real X input (xdotool): with F1, F2, paused and a
# notice (F12 into a folder nothing can be written to, so the notice is a long one with its
# reason) on, the rectangles the program lays its blocks out in (its trace) overlap neither each
# other, nor the six lines, nor the logo, and stay in the window; a picture of each is taken
# (VORRIX_E2E_KEEP=DIR keeps them). 1280 x 1024 is the full screen of the test's X server.
# Usage: layout_e2e.sh <vorrix> <view_probe>   (from the repository root, under an X server)
program=$1
probe=$2
. "$(dirname "$0")/e2e_lib.sh"

# A folder that is there and takes no file, not even from root.
export XDG_PICTURES_DIR=/proc

key() {
    xdotool windowfocus --sync "$wid"
    xdotool key --delay 60 "$@"
}

# clear_layout LINE: every block and bar of a traced layout inside the window and clear of each
# other, of the own lines and of the logo; prints the number of blocks and bars.
clear_layout() {
    awk -v line="$1" 'BEGIN {
        n = split(line, field, " ")
        split(field[2], size, "x")
        for (i = 3; i <= n; ++i) {
            split(field[i], kv, "=")
            part[kv[1]] = kv[2]
        }
        count = 0
        for (kind in part) {
            m = split(part[kind], list, ";")
            for (j = 1; j <= m; ++j) {
                if (list[j] == "") continue
                split(list[j], c, ",")
                ++count
                L[count] = c[1]; T[count] = c[2]; R[count] = c[3]; B[count] = c[4]
                ours[count] = (kind == "blocks" || kind == "bars")
                name[count] = kind "[" j "]"
            }
        }
        shown = 0
        for (a = 1; a <= count; ++a) {
            if (!ours[a]) continue
            ++shown
            if (L[a] < 0 || T[a] < 0 || R[a] > size[1] || B[a] > size[2]) {
                print "FAIL: " name[a] " leaves the window: " line > "/dev/stderr"; exit 1
            }
            for (b = 1; b <= count; ++b)
                if (b != a && L[a] < R[b] && L[b] < R[a] && T[a] < B[b] && T[b] < B[a]) {
                    print "FAIL: " name[a] " overlaps " name[b] ": " line > "/dev/stderr"; exit 1
                }
        }
        print shown
    }'
}

for size in 200x150 333x217 451x700 1280x1024; do
    : >"$trace"
    start_program
    if [ "$size" = 1280x1024 ]; then
        key F11
    else
        xdotool windowsize --sync "$wid" "${size%x*}" "${size#*x}"
    fi
    key F1 F2 p F12
    wait_trace '^Screenshot not saved: ' 5
    wait_trace "^layout $size " 5
    sleep 0.5 # a frame or two with the notice on
    line=$(grep "^layout $size " "$trace" | tail -n1)
    shown=$(clear_layout "$line") || exit 1
    echo "$size: $shown blocks and bars clear of each other: $line"
    [ "$shown" -ge 1 ] || fail "$size: nothing of ours shows"
    import -window "$wid" "$tmp/layout-$size.png"
    [ "$(identify -format '%wx%h' "$tmp/layout-$size.png")" = "$size" ] ||
        fail "the window is $(identify -format '%wx%h' "$tmp/layout-$size.png"), not $size"
    quit_with_escape 1
done
echo "PASS"
