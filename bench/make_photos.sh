#!/usr/bin/env bash
# Makes the benchmark's 24 photos of 12 megapixels (4000 x 3000 JPEG,
# quality 92) with EXIF (maker, model, date; every sixth turned by its
# orientation tag): a gradient under noise and a shape, so that the files
# weigh what a camera's do. Needs ImageMagick and exiftool.
#   bench/make_photos.sh FOLDER
set -euo pipefail
mkdir -p "$1"
cd "$1"
one() {
  local i=$1 f hue o
  f=$(printf "photo%02d.jpg" "$i")
  hue=$(((i * 37) % 360))
  convert -size 4000x3000 "gradient:hsl($hue,60%,35%)-hsl($(((hue + 90) % 360)),70%,70%)" \
    -attenuate 0.6 +noise Gaussian \
    -fill "hsla($(((hue + 180) % 360)),80%,50%,0.5)" -draw "circle $((1000 + i * 50)),1500 $((1600 + i * 50)),1900" \
    -blur 0x1 -quality 92 "$f"
  o=1
  [ $((i % 6)) -eq 0 ] && o=6
  exiftool -q -overwrite_original -Make=Brenlow -Model="Test Camera" \
    -DateTimeOriginal="2026:07:$(printf %02d "$i") 10:00:00" -Orientation#=$o "$f"
}
export -f one
seq 1 24 | xargs -P "${QV_JOBS:-3}" -I{} bash -c 'one {}'
