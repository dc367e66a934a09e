#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass Debian's validators with no error or
# warning, name the one application id the files are named after, and the metainfo's
# screenshot is a picture of the repository. Skipped (77) when a validator is not installed.
# Usage: validate_desktop_files.sh <id>.desktop <id>.metainfo.xml <source dir>
set -euo pipefail
desktop=$1
metainfo=$2
source_dir=$3
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || {
        echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"
        exit 77
    }
done

out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
! grep -E 'error:|warning:' <<<"$out" || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $out"
! grep -E '^(E|W):' <<<"$out" || fail "appstreamcli: $out"

id=$(basename "$desktop" .desktop)
[ "$(basename "$metainfo" .metainfo.xml)" = "$id" ] || fail "file names differ in their id"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"

homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
screenshot=$(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$homepage" ] && [ -n "$screenshot" ] || fail "no homepage or no screenshot"
picture=${screenshot#"$homepage"/}
[ "$picture" != "$screenshot" ] && [ -f "$source_dir/$picture" ] ||
    fail "the screenshot $screenshot is not a picture of the repository"
identify "$source_dir/$picture" >/dev/null || fail "$picture is not an image"
echo "PASS"
