#!/bin/sh
# Regenerates the committed pictures in resources/ from make-artwork.py.
# Needs python3 and ImageMagick (Debian packages python3, imagemagick); the build does not.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT INT TERM

python3 "$here/make-artwork.py" "$work"
out="$here/.."
# A baseline JFIF JPEG with three 8-bit components.
convert "$work/background.ppm" -strip -interlace none -colorspace sRGB -type TrueColor \
  -sampling-factor 2x2,1x1,1x1 -quality 90 "JPEG:$out/background.jpg"
for size in 16 48; do
  convert "$work/icon$size.ppm" -strip "PNG24:$out/icon$size.png"
  convert "$work/icon$size.ppm" -strip -dither None -colors 256 -type Palette -compress None "BMP3:$work/icon$size.bmp"
done
python3 "$here/bmp-to-ico.py" "$work/icon16.bmp" "$out/Unit1.ico"
python3 "$here/bmp-to-ico.py" "$work/icon48.bmp" "$out/Project1.ico"
cp "$work/icon.svg" "$out/icon.svg"
