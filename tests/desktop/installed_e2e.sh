#!/usr/bin/env bash
# The program as people install it, started from / under the X server of $DISPLAY: it finds its
# images beside itself and shows a textured floor, and Escape ends it with exit status 0.
#   install: `cmake --install` into a fresh prefix puts exactly the expected files there; the
#            metainfo lists every control the program's --help lists.
#   deb:     `cpack -G DEB` makes vorrix_<version>_<arch>.deb holding the same files under /usr,
#            depending on the package of every library the program links, its description
#            listing every control; extracted into a fresh root, its program runs.
# Usage: installed_e2e.sh install|deb <build dir> <view_probe>
mode=$1
build=$2
probe=$3
. "$(dirname "$0")/../e2e/e2e_lib.sh"

id=org.vorrix.Vorrix
expected_files() {
    printf '%s\n' bin/vorrix "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
        "share/mime/packages/$id.xml" \
        share/vorrix/textures/{floor,newtonstrip,skydome}.jpg
    for size in 16 24 32 48 64 128 256; do
        echo "share/icons/hicolor/${size}x$size/apps/$id.png"
    done
}
# controls PROGRAM: the controls its --help lists, one "<input>: <action>" a line.
controls() {
    "$1" --help | sed -n '/^Controls:$/,/^At most/p' | sed -n 's/^  \(.*[^ ]\)  \+\(.*\)$/\1: \2/p'
}
# files_below DIR: every file and link below DIR, relative to it, sorted.
files_below() { (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | sort; }

case $mode in
install)
    prefix=$tmp/prefix
    # cmake --install writes the list of what it installed into the build directory: the list
    # of a person's own install is put back afterwards.
    manifest=$build/install_manifest.txt
    [ ! -f "$manifest" ] || cp "$manifest" "$tmp/manifest"
    status=0
    cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || status=$?
    if [ -f "$tmp/manifest" ]; then mv "$tmp/manifest" "$manifest"; else rm -f "$manifest"; fi
    [ "$status" -eq 0 ] || fail "cmake --install: $(cat "$tmp/install.log")"
    diff <(expected_files | sort) <(files_below "$prefix") >&2 ||
        fail "the installed files are not the expected ones (< expected, > installed)"
    for size in 16 24 32 48 64 128 256; do
        icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
        [ "$(identify -format '%wx%h %[channels]' "$icon")" = "${size}x$size srgba" ] ||
            fail "$icon: $(identify -format '%wx%h %[channels]' "$icon"), not ${size}x$size RGBA"
    done
    program=$prefix/bin/vorrix
    # The metainfo that software centres show lists every control the program has.
    [ "$(controls "$program" | wc -l)" -ge 6 ] || fail "--help lists no controls"
    while IFS= read -r control; do
        grep -qF "<li>$control</li>" "$prefix/share/metainfo/$id.metainfo.xml" ||
            fail "the metainfo does not list \"$control\""
    done < <(controls "$program")
    ;;
deb)
    version=$("$build/vorrix" --version) || fail "no version"
    deb=$tmp/package/vorrix_${version#vorrix }_$(dpkg --print-architecture).deb
    (cd "$build" && cpack -G DEB -B "$tmp/package") >"$tmp/cpack.log" 2>&1 ||
        fail "cpack: $(cat "$tmp/cpack.log")"
    [ -f "$deb" ] || fail "no $deb: $(ls "$tmp/package")"
    dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort \
        >"$tmp/contents"
    diff <(expected_files | sort) "$tmp/contents" >&2 ||
        fail "the package's files are not the install's (< expected, > in the package)"
    # Every library the program links comes from a package the .deb depends on.
    depends=$(dpkg-deb --field "$deb" Depends)
    echo "Depends: $depends"
    # The package names in it, alternatives included, one a line.
    depended=$(sed 's/([^)]*)//g; s/[,|]/\n/g' <<<"$depends" | tr -d ' ')
    multiarch=$(gcc -print-multiarch)
    for library in $(objdump -p "$build/vorrix" | awk '$1 == "NEEDED" { print $2 }'); do
        owner=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | head -n1 | cut -d: -f1)
        [ -n "$owner" ] || fail "no package owns $library"
        grep -qxF "$owner" <<<"$depended" || fail "$library: $owner is not in Depends"
    done
    dpkg-deb --extract "$deb" "$tmp/root"
    program=$tmp/root/usr/bin/vorrix
    # The package's description lists every control the program has.
    description=$(dpkg-deb --field "$deb" Description)
    [ "$(controls "$program" | wc -l)" -ge 6 ] || fail "--help lists no controls"
    while IFS= read -r control; do
        grep -qxF "   $control" <<<"$description" ||
            fail "the package description does not list \"$control\": $description"
    done < <(controls "$program")
    ;;
*) fail "usage: installed_e2e.sh install|deb <build dir> <view_probe>" ;;
esac

# It says where it reads its images from: the data directory beside it.
data=$(dirname "$(dirname "$program")")/share/vorrix
"$program" --help | grep -qxF "or else from $data/textures/." ||
    fail "--help does not name $data/textures/: $("$program" --help)"

start_dir=/
start_program
textured_floor
quit_with_escape 1
echo "PASS"
