#!/usr/bin/env python3
"""A valid PDF for the standard mode's benchmarks whose objects are all packed in one object stream,
the catalog among them, as some producers write them: PAGES pages (each a dictionary with a
little text of its own, so that the stream does not compress to nothing), the page tree and the
catalog, and a cross-reference stream. Reading the catalog means parsing every object.

Usage: make-packed-pdf.py OUT PAGES"""
import sys
import zlib

out_path, pages = sys.argv[1], int(sys.argv[2])
objects = {1: b"<</Type /Catalog /Pages 2 0 R>>"}
kids = b" ".join(b"%d 0 R" % (3 + i) for i in range(pages))
objects[2] = b"<</Type /Pages /Count %d /Kids [%s]>>" % (pages, kids)
for i in range(pages):
    objects[3 + i] = (b"<</Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /StructParents %d "
                      b"/PieceInfo <</Velmoria <</LastModified (D:2027%08d) /Private %d>>>>>>"
                      % (i, (i * 7919) % 100000000, (i * 104729) % 1000003))

count = len(objects)
header, body = [], []
at = 0
for number in range(1, count + 1):
    header.append(b"%d %d" % (number, at))
    body.append(objects[number])
    at += len(objects[number]) + 1
first = b" ".join(header) + b"\n"
data = zlib.compress(first + b"\n".join(body) + b"\n")
stream_number = count + 1
xref_number = count + 2

with open(out_path, "wb") as out:
    out.write(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    stream_offset = out.tell()
    out.write(b"%d 0 obj\n<</Type /ObjStm /N %d /First %d /Filter /FlateDecode /Length %d>>\n"
              b"stream\n" % (stream_number, count, len(first), len(data)))
    out.write(data + b"\nendstream\nendobj\n")
    xref_offset = out.tell()
    rows = [b"\x00" + bytes(4) + (65535).to_bytes(3, "big")]
    rows += [b"\x02" + stream_number.to_bytes(4, "big") + index.to_bytes(3, "big")
             for index in range(count)]
    rows.append(b"\x01" + stream_offset.to_bytes(4, "big") + b"\x00\x00\x00")
    rows.append(b"\x01" + xref_offset.to_bytes(4, "big") + b"\x00\x00\x00")
    table = zlib.compress(b"".join(rows))
    out.write(b"%d 0 obj\n<</Type /XRef /Size %d /W [1 4 3] /Root 1 0 R /Filter /FlateDecode "
              b"/Length %d>>\nstream\n" % (xref_number, xref_number + 1, len(table)))
    out.write(table + b"\nendstream\nendobj\nstartxref\n%d\n%%%%EOF\n" % xref_offset)
