#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass Debian's validators with no error or
# warning, name the one application id the files are named after, and the metainfo's
# screenshot is a picture of the repository; the MIME type of recordings builds into a MIME
# database that knows *.vorrix and the file's magic, and the desktop entry opens that type.
# Skipped (77) when a validator is not installed.
# Usage: validate_desktop_files.sh <id>.desktop <id>.metainfo.xml <source dir> <id>.xml
set -euo pipefail
desktop=$1
metainfo=$2
source_dir=$3
mime=$4
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in desktop-file-validate appstreamcli update-mime-database; do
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
type=application/x-vorrix
[ "$(basename "$mime" .xml)" = "$id" ] || fail "the MIME file is not named after $id"
grep -qx "Exec=vorrix %f" "$desktop" || fail "the desktop entry does not open a file"
grep -qx "MimeType=$type;" "$desktop" || fail "the desktop entry does not open $type"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
db=$root/mime
mkdir -p "$db/packages"
cp "$mime" "$db/packages/"
out=$(XDG_DATA_HOME=$root update-mime-database "$db" 2>&1) || fail "update-mime-database: $out"
[ -z "$out" ] || fail "update-mime-database: $out"
grep -qx "[0-9]*:$type:\*\.vorrix" "$db/globs2" || fail "no *.vorrix glob: $(cat "$db/globs2")"
# The magic is the first eight bytes of every file the program writes.
printf '\x89VORRIX\n' | cmp -s - <(grep -a -o $'\x89VORRIX\n' "$db/magic" | head -c 8) ||
    fail "the MIME database has not the file's magic"
echo "PASS"
