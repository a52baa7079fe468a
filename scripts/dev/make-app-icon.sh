#!/bin/sh
# Draws the application icon (a measuring veil over a picture, with a ruler)
# at 1x, 2x and 3x into resources/files/IconApp_128*.png.
# Needs ImageMagick's convert (Debian package imagemagick).
set -eu
OUT="$(cd "$(dirname "$0")/../../resources/files" && pwd)"
CONVERT=${CONVERT:-convert}

for s in 1 2 3; do
  case $s in 1) file="$OUT/IconApp_128.png" ;; *) file="$OUT/IconApp_128@${s}x.png" ;; esac
  n=$((128 * s))
  p() { echo $(($1 * s)); }
  $CONVERT -size ${n}x${n} xc:none \
    -fill '#2B5FB8' -draw "roundrectangle $(p 6),$(p 6) $(p 121),$(p 121) $(p 24),$(p 24)" \
    -fill '#7FB2F0' -draw "roundrectangle $(p 18),$(p 30) $(p 96),$(p 96) $(p 6),$(p 6)" \
    -fill '#F2A93B' -draw "polygon $(p 26),$(p 88) $(p 48),$(p 56) $(p 62),$(p 74) $(p 72),$(p 64) $(p 90),$(p 88)" \
    -fill '#FFFFFF80' -stroke '#FFFFFF' -strokewidth $(p 2) \
    -draw "rectangle $(p 40),$(p 20) $(p 108),$(p 80)" \
    -stroke '#7F007F' -strokewidth $(p 3) -fill none \
    -draw "line $(p 40),$(p 80) $(p 108),$(p 20)" \
    -stroke none -fill '#FFD24A' -draw "rectangle $(p 14),$(p 104) $(p 114),$(p 116)" \
    -stroke '#5A4300' -strokewidth $s \
    -draw "line $(p 24),$(p 104) $(p 24),$(p 110)" -draw "line $(p 44),$(p 104) $(p 44),$(p 112)" \
    -draw "line $(p 64),$(p 104) $(p 64),$(p 110)" -draw "line $(p 84),$(p 104) $(p 84),$(p 112)" \
    -draw "line $(p 104),$(p 104) $(p 104),$(p 110)" \
    -strip "PNG32:$file"
done
