#!/usr/bin/env python3
"""A small valid PDF whose catalog holds one large value, for the standard mode's memory: KIND
"string" puts a literal string of BYTES bytes in the catalog, "array" a direct array of BYTES
integers. One page, a classic cross-reference table.

Usage: make-catalog.py OUT KIND BYTES"""
import sys

out_path, kind, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(out_path, "wb") as out:
    offsets = {}

    def start(number):
        offsets[number] = out.tell()
        out.write(b"%d 0 obj\n" % number)

    out.write(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    start(1)
    out.write(b"<</Type /Catalog /Pages 2 0 R /Large ")
    if kind == "string":
        out.write(b"(")
        chunk = b"velmoria" * (1 << 17)  # 1 MiB
        left = count
        while left > 0:
            out.write(chunk[:left])
            left -= min(left, len(chunk))
        out.write(b")")
    else:
        out.write(b"[")
        for first in range(0, count, 100000):
            out.write(b" ".join(b"%d" % (i % 1000) for i in range(first, min(count, first + 100000))))
            out.write(b" ")
        out.write(b"]")
    out.write(b">>\nendobj\n")
    start(2)
    out.write(b"<</Type /Pages /Count 1 /Kids [3 0 R]>>\nendobj\n")
    start(3)
    out.write(b"<</Type /Page /Parent 2 0 R /MediaBox [0 0 595 842]>>\nendobj\n")
    xref = out.tell()
    out.write(b"xref\n0 4\n0000000000 65535 f \n")
    out.write(b"".join(b"%010d 00000 n \n" % offsets[n] for n in (1, 2, 3)))
    out.write(b"trailer\n<</Size 4 /Root 1 0 R>>\nstartxref\n%d\n%%%%EOF\n" % xref)
