#!/usr/bin/env bash
# Makes the benchmark's photos: JPEG, quality 92, with EXIF (maker, model,
# date; every sixth turned by its orientation tag): a gradient under noise
# and a shape, so that the files weigh what a camera's do. Needs ImageMagick
# and exiftool.
#   bench/make_photos.sh FOLDER          # 24 photos of 12 megapixels (4000 x 3000)
#   bench/make_photos.sh FOLDER COUNT    # COUNT photos of 8, 12, 16 and 20 megapixels in turn
# Options, before FOLDER:
#   --progressive N   N photos of every 24 written progressive, as web exports
#                     write them (spread over the sizes; 24: all), the others
#                     baseline, as cameras write them; 0 by default
#   --size WxH        every photo at this size
#   --sampling S      the colour's sampling, 4:4:4 (full), 4:2:2 or 4:2:0 (half
#                     each way, as cameras and Qt write); by default
#                     ImageMagick's, which is 4:4:4 at this quality
set -euo pipefail
progressive=0
size=
sampling=
while [ $# -gt 0 ]; do
  case $1 in
  --progressive) progressive=$2 && shift 2 ;;
  --size) size=$2 && shift 2 ;;
  --sampling) sampling=$2 && shift 2 ;;
  *) break ;;
  esac
done
mkdir -p "$1"
cd "$1"
count=${2:-}
case $sampling in
'' | 4:4:4 | 4:2:2 | 4:2:0) ;;
*) echo "make_photos.sh: --sampling takes 4:4:4, 4:2:2 or 4:2:0" >&2 && exit 2 ;;
esac
one() {
  local i=$1 count=$2 progressive=$3 size=$4 sampling=$5 f hue o x interlace=None
  f=$(printf "photo%02d.jpg" "$i")
  x=$((1000 + i * 50))
  if [ -n "$count" ]; then
    x=$((1000 + (i % 24) * 50))
    if [ -z "$size" ]; then
      case $((i % 4)) in
      0) size=3264x2448 ;;
      1) size=4000x3000 ;;
      2) size=4608x3456 ;;
      3) size=5472x3648 ;;
      esac
    fi
  fi
  size=${size:-4000x3000}
  # Each photo of 24 in turn has a rank of 0 to 23 (5 and 24 share no
  # divisor), the ranks below N are progressive: for N = 6, photos 1, 2, 6,
  # 11, 16 and 21 of each 24, of every size.
  [ $((((i - 1) % 24) * 5 % 24)) -lt "$progressive" ] && interlace=Plane
  hue=$(((i * 37) % 360))
  convert -size "$size" "gradient:hsl($hue,60%,35%)-hsl($(((hue + 90) % 360)),70%,70%)" \
    -attenuate 0.6 +noise Gaussian \
    -fill "hsla($(((hue + 180) % 360)),80%,50%,0.5)" -draw "circle $x,1500 $((x + 600)),1900" \
    -blur 0x1 -interlace "$interlace" ${sampling:+-sampling-factor "$sampling"} -quality 92 "$f"
  o=1
  [ $((i % 6)) -eq 0 ] && o=6
  exiftool -q -overwrite_original -Make=Brenlow -Model="Test Camera" \
    -DateTimeOriginal="2026:07:$(printf %02d $(((i - 1) % 28 + 1))) 10:00:00" -Orientation#=$o "$f"
}
export -f one
seq 1 "${count:-24}" | xargs -P "${QV_JOBS:-3}" -I{} bash -c "one {} '$count' '$progressive' '$size' '$sampling'"
