#!/usr/bin/env bash
# Builds Vorrix (Release, in build/) and starts it from the repository root, where it finds
# data/textures/. Installs missing Debian packages first (asks for sudo when not root).
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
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
