#!/usr/bin/env python3
"""Draws the game's icon (four blocks seen from above at an angle, on a rounded tile) as a PNG,
with the standard library only:  make_icon.py OUT.png [SIZE]
or as the same drawing in SVG:   make_icon.py OUT.svg
or for a launcher that cuts its own shape (a "maskable" web app icon): the tile fills the square
and the blocks keep within its central circle of 80 %:  make_icon.py OUT.png SIZE maskable"""
import math
import struct
import sys
import zlib

SVG = sys.argv[1].endswith(".svg")
S = 256 if SVG else (int(sys.argv[2]) if len(sys.argv) > 2 else 256)
MASKABLE = len(sys.argv) > 3 and sys.argv[3] == "maskable"
# The blocks reach 107/256 of the size from the centre; the launcher's circle is 0.4 of it.
SHRINK = 0.88 if MASKABLE else 1.0
SS = 4  # supersampling per axis, for smooth edges


def inside_poly(x, y, poly):
    hit = False
    for i in range(len(poly)):
        (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % len(poly)]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def cube_faces(cx, cy, e, colour):
    """Isometric cube with its top centre at (cx, cy) and edge e: top, left and right faces."""
    dx, dy = e * math.cos(math.pi / 6), e * 0.5
    top = [(cx, cy - dy), (cx + dx, cy), (cx, cy + dy), (cx - dx, cy)]
    left = [(cx - dx, cy), (cx, cy + dy), (cx, cy + dy + e), (cx - dx, cy + e)]
    right = [(cx + dx, cy), (cx, cy + dy), (cx, cy + dy + e), (cx + dx, cy + e)]
    shade = lambda k: tuple(min(255, int(c * k)) for c in colour)
    return [(top, shade(1.0)), (left, shade(0.72)), (right, shade(0.55))]


u = S / 256.0
e = 58 * u
dx, dy = e * math.cos(math.pi / 6), e * 0.5
# Back to front, so the nearer cubes cover the farther ones.
shapes = []
shapes += cube_faces(128 * u, 62 * u, e, (70, 130, 235))
shapes += cube_faces(128 * u - dx, 62 * u + dy, e, (235, 80, 70))
shapes += cube_faces(128 * u + dx, 62 * u + dy, e, (75, 200, 110))
shapes += cube_faces(128 * u, 62 * u + 2 * dy, e, (250, 160, 50))
tile = (38, 48, 72)
radius = 44 * u


if SVG:
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           '<rect width="256" height="256" rx="%g" fill="rgb%s"/>' % (radius, str(tile).replace(" ", ""))]
    for poly, col in shapes:
        pts = " ".join("%.2f,%.2f" % p for p in poly)
        out.append('<polygon points="%s" fill="rgb%s"/>' % (pts, str(col).replace(" ", "")))
    out.append("</svg>")
    open(sys.argv[1], "w").write("\n".join(out) + "\n")
    sys.exit(0)


def colour_at(x, y):
    # Rounded square tile; transparent outside it. A maskable icon's tile is the whole square.
    qx, qy = max(abs(x - S / 2) - (S / 2 - radius), 0), max(abs(y - S / 2) - (S / 2 - radius), 0)
    if not MASKABLE and (qx * qx + qy * qy > radius * radius or abs(x - S / 2) > S / 2 or abs(y - S / 2) > S / 2):
        return None
    x, y = S / 2 + (x - S / 2) / SHRINK, S / 2 + (y - S / 2) / SHRINK
    c = tile
    for poly, col in shapes:
        if inside_poly(x, y, poly):
            c = col
    return c


rows = []
for py in range(S):
    row = bytearray([0])
    for px in range(S):
        acc, n = [0, 0, 0], 0
        for sy in range(SS):
            for sx in range(SS):
                c = colour_at(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                if c:
                    acc = [a + b for a, b in zip(acc, c)]
                    n += 1
        row += bytes([a // n for a in acc] + [n * 255 // (SS * SS)]) if n else bytes(4)
    rows.append(bytes(row))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", S, S, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
