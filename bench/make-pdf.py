#!/usr/bin/env python3
"""A valid PDF for the standard mode's benchmarks: PAGES pages with a small content stream each,
a classic cross-reference table, and the first page's contents padded with comment lines until
the file holds about BYTES bytes. With LARGE and COUNT, the catalog holds one large value as
well: a literal string of COUNT bytes ("string"), a direct array of COUNT integers ("array") or
of COUNT references to the pages, in turn ("references").
Written in pieces, so any size takes little memory.

Usage: make-pdf.py OUT BYTES PAGES [LARGE COUNT]"""
import sys

out_path, size, pages = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
large, count = (sys.argv[4], int(sys.argv[5])) if len(sys.argv) > 5 else (None, 0)


def write_large(out):
    """The catalog's large value, COUNT bytes of string or COUNT integers, a piece at a time."""
    if large == "string":
        out.write(b" /Large (")
        chunk = b"velmoria" * (1 << 17)  # 1 MiB
        for first in range(0, count, len(chunk)):
            out.write(chunk[:count - first])
        out.write(b")")
    elif large == "array":
        out.write(b" /Large [")
        for first in range(0, count, 100000):
            last = min(count, first + 100000)
            out.write(b" ".join(b"%d" % (i % 1000) for i in range(first, last)) + b" ")
        out.write(b"]")
    elif large == "references":
        out.write(b" /Large [")
        for first in range(0, count, 100000):
            last = min(count, first + 100000)
            out.write(b" ".join(b"%d 0 R" % (3 + 2 * (i % pages)) for i in range(first, last)) +
                      b" ")
        out.write(b"]")

offsets = {}
with open(out_path, "wb") as out:
    def start(number):
        offsets[number] = out.tell()
        out.write(b"%d 0 obj\n" % number)

    out.write(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    start(1)
    out.write(b"<</Type /Catalog /Pages 2 0 R /ViewerPreferences <</FitWindow true>>")
    write_large(out)
    out.write(b">>\nendobj\n")
    start(2)
    kids = b" ".join(b"%d 0 R" % (3 + 2 * i) for i in range(pages))
    out.write(b"<</Type /Pages /Count %d /Kids [%s]>>\nendobj\n" % (pages, kids))
    for i in range(pages):
        page, contents = 3 + 2 * i, 4 + 2 * i
        start(page)
        out.write(b"<</Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents %d 0 R>>\n"
                  b"endobj\n" % contents)
        data = b"BT /F1 12 Tf 72 720 Td (Page %d) Tj ET\n" % (i + 1)
        padding = 0
        if i == 0:  # the rest of the size, leaving room for the other pages and the table
            padding = max(0, size - out.tell() - 150 * pages - 200)
        start(contents)
        out.write(b"<</Length %d>>\nstream\n" % (len(data) + padding) + data)
        line = b"%" + b"velmoria" * 15 + b"\n"  # 122 bytes
        chunk = line * ((8 << 20) // len(line))
        while padding > 0:
            piece = chunk[:padding] if padding < len(chunk) else chunk
            out.write(piece)
            padding -= len(piece)
        out.write(b"\nendstream\nendobj\n")
    xref = out.tell()
    count = 3 + 2 * pages
    out.write(b"xref\n0 %d\n0000000000 65535 f \n" % count)
    out.write(b"".join(b"%010d 00000 n \n" % offsets[n] for n in range(1, count)))
    out.write(b"trailer\n<</Size %d /Root 1 0 R>>\nstartxref\n%d\n%%%%EOF\n" % (count, xref))
