#!/usr/bin/env python3
"""Draws Velmoria's background picture and icons as PPM files, and the icon as SVG (pure Python,
no libraries).

resources/artwork/make-artwork.sh turns them into the committed JPEG, PNG, ICO and SVG files.
The picture: warm paper, a vermilion sun, columns of vertical text marks read from right to left
with a brush arrow beneath them, and a band of seigaiha waves. The top-left corner stays quiet
for the controls.
"""
import math
import sys

PAPER_TOP = (247, 242, 232)
PAPER_BOTTOM = (233, 222, 203)
INDIGO = (38, 62, 104)
VERMILION = (196, 78, 52)
INK = (46, 42, 40)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def noise(x, y):
    n = (x * 374761393 + y * 668265263) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFF) / 255.0


def coverage(distance, soft=0.8):
    """Anti-aliased coverage of a shape from a signed distance (negative inside)."""
    return max(0.0, min(1.0, 0.5 - distance / soft))


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def waves(x, y, size):
    """Seigaiha: rows of concentric half circles, each row offset by half a scale."""
    best = None
    row = math.floor(y / (size / 2))
    for r in (row, row + 1, row + 2):
        cy = r * size / 2
        off = (size / 2) if r % 2 else 0
        cx = round((x - off) / size) * size + off
        for c in (cx - size, cx, cx + size):
            d = math.hypot(x - c, y - cy)
            if d <= size * 0.95 and y <= cy and (best is None or cy > best[0]):
                best = (cy, d)
    if best is None:
        return 0.0
    ring = (best[1] % (size / 5)) / (size / 5)
    return 1.0 if 0.0 < ring < 0.28 else 0.0


def background(width=640, height=480):
    rows = []
    sun = (486, 212, 64)
    for y in range(height):
        row = []
        for x in range(width):
            c = mix(PAPER_TOP, PAPER_BOTTOM, (y / height) ** 1.4 + 0.15 * (x / width))
            c = mix(c, (255, 255, 255), 0.05 * noise(x // 2, y) - 0.02)
            # the sun, faintly haloed
            d = math.hypot(x - sun[0], y - sun[1]) - sun[2]
            c = mix(c, mix(PAPER_TOP, VERMILION, 0.25), coverage(d - 10, 18) * 0.5)
            c = mix(c, VERMILION, coverage(d) * 0.92)
            # columns of text marks, as a page of vertical writing
            for i, cx in enumerate(range(370, 160, -34)):
                top = 150 + (i % 3) * 8
                length = 150 - (i * 29) % 60
                for k in range(0, length, 14):
                    d = capsule(x, y, cx, top + k, cx, top + k + 7, 2.2)
                    if d < 2:
                        c = mix(c, INK, coverage(d) * 0.72)
            # the brush arrow: right to left, thicker where the brush starts
            if 330 < y < 380 and 120 < x < 470:
                t = (470 - x) / 350
                d = abs(y - (352 + 6 * math.sin(t * math.pi))) - (5.5 - 3.5 * t)
                c = mix(c, INDIGO, coverage(d) * 0.9)
                head = min(capsule(x, y, 124, 352, 150, 336, 3.2),
                           capsule(x, y, 124, 352, 150, 368, 3.2))
                c = mix(c, INDIGO, coverage(head) * 0.9)
            # a band of waves along the bottom, fading in
            if y > 400:
                c = mix(c, INDIGO, waves(x, y, 40) * min(1.0, (y - 400) / 50) * 0.35)
            row.append(c)
        rows.append(row)
    return rows


def icon(size):
    """A vermilion sun on indigo with a white right-to-left arrow."""
    s = size / 48.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = (x + 0.5) / s, (y + 0.5) / s
            c = INDIGO
            d = math.hypot(px - 24, py - 24) - 20
            c = mix((255, 255, 255), c, coverage(d, 1.2 / s * 0.8 + 0.4))
            c = mix(c, VERMILION, coverage(math.hypot(px - 24, py - 24) - 17, 1.0 / s))
            w = 2.6 if size >= 32 else 3.4
            arrow = min(capsule(px, py, 34, 24, 13, 24, w),
                        capsule(px, py, 13, 24, 21, 16, w),
                        capsule(px, py, 13, 24, 21, 32, w))
            c = mix(c, (255, 255, 255), coverage(arrow, 1.0 / s))
            row.append(c)
        rows.append(row)
    return rows


def icon_svg():
    """The icon's shapes as a scalable picture, drawn on the same 48-unit grid as icon()."""
    hex_ = lambda c: "#%02x%02x%02x" % c
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <rect width="48" height="48" fill="{hex_(INDIGO)}"/>
  <circle cx="24" cy="24" r="20" fill="#ffffff"/>
  <circle cx="24" cy="24" r="17" fill="{hex_(VERMILION)}"/>
  <path d="M34 24H13M21 16l-8 8 8 8" fill="none" stroke="#ffffff" stroke-width="5.2"
        stroke-linecap="round" stroke-linejoin="round"/>
</svg>
"""


def write_ppm(path, rows):
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (len(rows[0]), len(rows)))
        for row in rows:
            out.write(bytes(int(round(v)) for c in row for v in c))


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    write_ppm(f"{folder}/background.ppm", background())
    for size in (16, 48):
        write_ppm(f"{folder}/icon{size}.ppm", icon(size))
    with open(f"{folder}/icon.svg", "w") as out:
        out.write(icon_svg())
