#!/bin/sh
# Draws the development tool's logo shown at the foot of the About window,
# for light and dark mode, at 1x, 2x and 3x, into resources/files.
# Needs ImageMagick's convert (Debian package imagemagick) and the DejaVu fonts.
set -eu
OUT="$(cd "$(dirname "$0")/../../resources/files" && pwd)"
CONVERT=/usr/bin/convert
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# mode, word colour, tag colour
draw() {
  name=$1 word=$2 tag=$3
  for s in 1 2 3; do
    case $s in 1) file="$OUT/$name.png" ;; *) file="$OUT/$name@${s}x.png" ;; esac
    w=$((140 * s)) h=$((22 * s))
    $CONVERT -size ${w}x${h} xc:none \
      -fill '#2F6FD0' -draw "roundrectangle $((1 * s)),$((1 * s)) $((20 * s)),$((20 * s)) $((5 * s)),$((5 * s))" \
      -fill '#F2A93B' -draw "polygon $((6 * s)),$((15 * s)) $((10 * s)),$((5 * s)) $((15 * s)),$((15 * s))" \
      -font "$FONT" -pointsize $((13 * s)) -fill "$word" -gravity NorthWest \
      -annotate +$((25 * s))+$((2 * s)) 'Brenlow' \
      -font "$FONT" -pointsize $((8 * s)) -fill "$tag" \
      -annotate +$((91 * s))+$((7 * s)) 'STUDIO' \
      -strip "PNG32:$file"
  done
}

draw Brenlow_Logo_Lm '#1E2530' '#5A6270'
draw Brenlow_Logo_Dm '#F2F4F7' '#B8BEC8'
