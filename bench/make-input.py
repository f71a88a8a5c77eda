#!/usr/bin/env python3
"""Writes PDF-like test input for the benchmarks: random bytes (as in compressed streams) with an
object header every 4 KiB and an inline viewer-preferences dictionary every SPACING bytes (256 KiB
unless given; 0 for none), every other one straddling a SPACING boundary, in mixed letter case.
Prints the number of triggers.

Usage: make-input.py PATH BYTES [SPACING]
"""
import os
import sys

path, size = sys.argv[1], int(sys.argv[2])
spacing = int(sys.argv[3]) if len(sys.argv) > 3 else 256 << 10
chunk = 64 << 20
header = b"\n12 0 obj <</Type/Page/Parent 3 0 R/Length 4000>> stream\n"
triggers = [b"/ViewerPreferences<</FitWindow true>>", b"/viewerpreferences<</HideToolbar true>>"]
random = os.urandom(chunk)
count = 0
with open(path, "wb") as out:
    for start in range(0, size, chunk):
        block = bytearray(random[: min(chunk, size - start)])
        for at in range(0, len(block) - 64, 4096):
            block[at : at + len(header)] = header
        for at in range(spacing, len(block), spacing) if spacing else ():
            text = triggers[count % 2]
            # across the boundary, or inside, clear of the object headers
            place = at - 10 if count % 2 else at - min(spacing, 4096) + 100
            block[place : place + len(text)] = text
            count += 1
        out.write(block)
print(count)
