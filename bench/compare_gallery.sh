#!/usr/bin/env bash
# Side-by-side first builds of a gallery from the same photos: the program's
# run (gallery_bench), the peer gallery tools found on this machine, and
# vipsthumbnail making the same two sizes as the floor. Thumbnails 200 x 150,
# pictures 1000 x 1000. Prints one line per tool: wall time and peak memory.
#   bench/compare_gallery.sh PHOTOS WORK BENCH_BINARY [WORKERS]
set -uo pipefail
photos=$(cd "$1" && pwd)
work=$2
bench=$3
workers=${4:-4}
mkdir -p "$work"
work=$(cd "$work" && pwd)

measure() { # name command...
  local name=$1
  shift
  local out rc
  /usr/bin/time -o "$work/.time" -f "%e %M" "$@" >"$work/.log" 2>&1
  rc=$?
  out=$(tail -1 "$work/.time")
  printf "%-40s %7s s %6d MB%s\n" "$name" "${out% *}" "$(( ${out#* } / 1024 ))" "$([ $rc -ne 0 ] && echo "  (exit $rc)")"
}

rm -rf "$work"/* "$work"/.time "$work"/.log
# The program works on a copy, so that one photo can be changed.
cp -r "$photos" "$work/src"
q() { # name [--update]
  local name=$1
  shift
  measure "$name" "$bench" "$work/src" "$work/q" --thumbs 200x150@1 --pictures 1000x1000@1 --workers "$workers" "$@"
  echo "    $(grep pictures "$work/.log")"
}
q "quorvane (gallery_bench, $workers workers)"
q "quorvane update, unchanged" --update
convert "$work/src/photo07.jpg" -fill red -draw "rectangle 100,100 900,900" -quality 92 "$work/src/photo07.jpg"
q "quorvane update, one photo changed" --update
mkdir -p "$work/v/picts" "$work/v/thumbs"
measure "vipsthumbnail, both sizes, Q=100" bash -c "vipsthumbnail '$photos'/*.jpg -s 1000x1000 -o '$work/v/picts/%s.jpg[Q=100]' && vipsthumbnail '$photos'/*.jpg -s 200x150 -o '$work/v/thumbs/%s.jpg[Q=100]'"
measure "vipsthumbnail, both sizes, Q=75" bash -c "vipsthumbnail '$photos'/*.jpg -s 1000x1000 -o '$work/v/picts/%s.jpg' && vipsthumbnail '$photos'/*.jpg -s 200x150 -o '$work/v/thumbs/%s.jpg'"
measure "vipsthumbnail, Q=100, $workers processes" bash -c "ls '$photos'/*.jpg | xargs -P $workers -n 6 sh -c 'vipsthumbnail \"\$@\" -s 1000x1000 -o \"$work/v/picts/%s.jpg[Q=100]\" && vipsthumbnail \"\$@\" -s 200x150 -o \"$work/v/thumbs/%s.jpg[Q=100]\"' vt"
if command -v fgallery >/dev/null; then
  measure "fgallery -s -d -k --no-sRGB -j $workers" fgallery -s -d -k --no-sRGB -j "$workers" --max-full 1000x1000 --max-thumb 200x150 --min-thumb 200x150 "$photos" "$work/fgallery"
fi
if command -v lazygal >/dev/null; then
  measure "lazygal" lazygal -o "$work/lazygal" -s medium=1000x1000 -T 200x150 "$photos"
  measure "lazygal, unchanged re-run" lazygal -o "$work/lazygal" -s medium=1000x1000 -T 200x150 "$photos"
fi
if command -v llgal >/dev/null; then
  cp -r "$photos" "$work/llgal"
  measure "llgal" llgal -d "$work/llgal" --tx 200 --ty 150 --sx 1000 --sy 1000
  measure "llgal, unchanged re-run" llgal -d "$work/llgal" --tx 200 --ty 150 --sx 1000 --sy 1000
fi
if command -v thumbsup >/dev/null; then
  measure "thumbsup" thumbsup --input "$photos" --output "$work/thumbsup" --thumb-size 200 --large-size 1000 --concurrency "$workers"
fi
