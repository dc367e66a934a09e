#!/usr/bin/env bash
# Builds Vorrix in build/ (the configuration test.sh uses too, so neither rebuilds what the other
# built) and starts it. A compiler warning is only shown here: a newer compiler than ours may
# warn where ours does not. Installs missing Debian packages first (asks for sudo when not root).
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

cmake --preset default
cmake --build build --target vorrix -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MSG'
Vorrix is built (build/vorrix), but there is no display to show its window: neither DISPLAY
nor WAYLAND_DISPLAY is set. Start it from a desktop session, or run it on a virtual X server:

    xvfb-run -a -s "-screen 0 1280x1024x24" ./run.sh
MSG
    exit 1
fi

exec ./build/vorrix
