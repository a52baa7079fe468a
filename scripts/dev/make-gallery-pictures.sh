#!/bin/sh
# Draws the navigation pictures of the built-in gallery layouts into
# resources/gallery/Img*.png: 64 x 64 pixels, shown at 32 x 32 CSS pixels,
# so they are sharp on 2x screens and scale down cleanly on 1x ones. Each is
# drawn four times larger and reduced, with strokes on whole pixels at both
# sizes (light glyph on a dark disc, transparent around it).
# Needs ImageMagick's convert (Debian package imagemagick).
set -eu
OUT="$(cd "$(dirname "$0")/../../resources/gallery" && pwd)"
CONVERT=${CONVERT:-convert}
S=4                      # drawing scale
N=$((64 * S))
p() { echo $(($1 * S)); } # 64-pixel coordinates to drawing coordinates
DISC="#2B2B2B"
RING="#4A4A4A"
INK="#EDEDED"

# draw <file> <ImageMagick draw arguments...>: the disc, then the glyph.
draw() {
  file=$1
  shift
  $CONVERT -size ${N}x${N} xc:none \
    -fill "$DISC" -stroke "$RING" -strokewidth $(p 2) -draw "circle $(p 32),$(p 32) $(p 32),$(p 3)" \
    -fill none -stroke "$INK" -strokewidth $(p 6) \
    "$@" \
    -filter Lanczos -resize 64x64 -strip "PNG32:$OUT/$file"
}
ROUND="stroke-linecap round stroke-linejoin round"

draw ImgPrv.png -draw "$ROUND polyline $(p 37),$(p 18) $(p 23),$(p 32) $(p 37),$(p 46)"
draw ImgNxt.png -draw "$ROUND polyline $(p 27),$(p 18) $(p 41),$(p 32) $(p 27),$(p 46)"
draw ImgUpw.png -draw "$ROUND line $(p 32),$(p 24) $(p 32),$(p 48)" \
  -draw "$ROUND polyline $(p 22),$(p 34) $(p 32),$(p 24) $(p 42),$(p 34)" \
  -draw "$ROUND line $(p 20),$(p 16) $(p 44),$(p 16)"
draw ImgDwn.png -draw "$ROUND line $(p 32),$(p 16) $(p 32),$(p 40)" \
  -draw "$ROUND polyline $(p 22),$(p 30) $(p 32),$(p 40) $(p 42),$(p 30)" \
  -draw "$ROUND line $(p 20),$(p 48) $(p 44),$(p 48)"
draw ImgLft.png -draw "$ROUND line $(p 24),$(p 32) $(p 48),$(p 32)" \
  -draw "$ROUND polyline $(p 34),$(p 22) $(p 24),$(p 32) $(p 34),$(p 42)" \
  -draw "$ROUND line $(p 16),$(p 20) $(p 16),$(p 44)"
draw ImgRht.png -draw "$ROUND line $(p 16),$(p 32) $(p 40),$(p 32)" \
  -draw "$ROUND polyline $(p 30),$(p 22) $(p 40),$(p 32) $(p 30),$(p 42)" \
  -draw "$ROUND line $(p 48),$(p 20) $(p 48),$(p 44)"
draw ImgHom.png -draw "$ROUND polyline $(p 16),$(p 32) $(p 32),$(p 18) $(p 48),$(p 32)" \
  -draw "$ROUND polyline $(p 21),$(p 30) $(p 21),$(p 46) $(p 43),$(p 46) $(p 43),$(p 30)"
draw ImgZum.png -draw "$ROUND circle $(p 28),$(p 28) $(p 28),$(p 17)" \
  -draw "$ROUND line $(p 36),$(p 36) $(p 46),$(p 46)"
draw ImgMdw.png -stroke none -fill "$INK" -draw "polygon $(p 26),$(p 19) $(p 46),$(p 32) $(p 26),$(p 45)"
# The grid: nine squares.
set --
for y in 18 28 38; do
  for x in 18 28 38; do
    set -- "$@" -draw "roundrectangle $(p $x),$(p $y) $(p $((x + 8))),$(p $((y + 8))) $(p 1),$(p 1)"
  done
done
draw ImgGal.png -stroke none -fill "$INK" "$@"
