#!/bin/sh
# Draws the scalable icon with librsvg, the renderer desktops use, at each size given, into OUT_DIR/svg-SIZE.png.
# Usage: render_svg.sh SVG OUT_DIR SIZE...
set -eu
svg=$1 out=$2
shift 2
rm -rf "$out"
mkdir -p "$out"
for size in "$@"; do
    rsvg-convert --width "$size" --height "$size" --output "$out/svg-$size.png" "$svg"
done
