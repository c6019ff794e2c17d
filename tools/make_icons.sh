#!/usr/bin/env bash
# Renders resources/icons/cribbage.svg to the PNG sizes a desktop's icon theme
# looks up (resources/icons/NxN/cribbage.png); the build never runs it.
#
#   apt-get install -y --no-install-recommends librsvg2-bin
#   tools/make_icons.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
icons=$here/../resources/icons
command -v rsvg-convert >/dev/null || { echo "make_icons: rsvg-convert is missing (librsvg2-bin)" >&2; exit 1; }
for size in 16 32 48 64 128 256; do
    mkdir -p "$icons/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" -o "$icons/${size}x${size}/cribbage.png" "$icons/cribbage.svg"
done
