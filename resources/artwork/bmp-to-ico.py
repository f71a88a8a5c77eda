#!/usr/bin/env python3
"""Wraps one palette BMP (4 or 8 bits) into a single-image 8-bit, 256-colour .ico file with an
all-opaque mask."""
import struct
import sys

bmp = open(sys.argv[1], "rb").read()
offset = struct.unpack_from("<I", bmp, 10)[0]
header_size, width, height, _, bits = struct.unpack_from("<IiiHH", bmp, 14)
compression = struct.unpack_from("<I", bmp, 30)[0]
if bits not in (4, 8) or header_size != 40 or height <= 0 or compression != 0:
    sys.exit(f"{sys.argv[1]}: expected an uncompressed bottom-up 4- or 8-bit BMP with a 40-byte header")

palette = bmp[14 + header_size:offset]
palette = palette + b"\0" * (1024 - len(palette))  # always 256 entries
stride = (width * bits + 31) // 32 * 4
pixels = bytearray()
for y in range(height):
    row = bmp[offset + y * stride:offset + (y + 1) * stride]
    if bits == 4:
        indices = [(row[x // 2] >> (4 if x % 2 == 0 else 0)) & 0xF for x in range(width)]
    else:
        indices = list(row[:width])
    pixels += bytes(indices) + b"\0" * ((width + 3) // 4 * 4 - width)

info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 8, 0, 0, 0, 0, 256, 0)
mask = b"\0" * (((width + 31) // 32 * 4) * height)
image = info + palette + bytes(pixels) + mask
directory = struct.pack("<HHH", 0, 1, 1)
entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 8, len(image), 6 + 16)
open(sys.argv[2], "wb").write(directory + entry + image)
