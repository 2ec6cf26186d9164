#!/usr/bin/env python3
"""Reads an 8-bit RGB or RGBA PNG (as the game's screenshots are written) with the standard
library only, for the scripted checks of the desktop front end.

  png_colours.py FILE size              -> "W H"
  png_colours.py FILE pixel X Y         -> "R G B"
  png_colours.py FILE distinct SHARE    -> how many colours (rounded to steps of 16) cover at
                                           least SHARE (a fraction) of the picture each
  png_colours.py FILE near R G B        -> how many pixels lie within 24 of that colour
  png_colours.py FILE hue X Y R G B     -> "yes" when pixel X Y is that colour at some brightness
                                           (lighting scales a colour, it keeps its proportions)
  png_colours.py FILE huecount X0 Y0 X1 Y1 R G B
                                        -> how many pixels of the rectangle are that colour at
                                           some brightness
  png_colours.py FILE huebox X0 Y0 X1 Y1 R G B
  png_colours.py FILE nearbox X0 Y0 X1 Y1 R G B
                                        -> "X0 Y0 X1 Y1", the smallest rectangle (last pixel
                                           included) holding every pixel of the rectangle given
                                           that is that colour at some brightness (huebox) or
                                           within 24 of it (nearbox); "none" when there is none
"""
import struct
import sys
import zlib
from collections import Counter


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA is read here")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytes(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        if f == 2:
            line = add_bytes(line, prev)
        elif f != 0:
            line = bytearray(line)
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                if f == 1:
                    line[i] = (line[i] + a) & 255
                elif f == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif f == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                    line[i] = (line[i] + pred) & 255
            line = bytes(line)
        rows.append(line)
        prev = line
    return width, height, channels, rows


def add_bytes(x, y):
    """Each byte of x plus the byte of y at the same place, modulo 256, on whole rows at once: the
    low seven bits of each byte are added (no carry can leave a byte), then the top bits xored in."""
    n = len(x)
    low, high = int.from_bytes(b"\x7f" * n, "big"), int.from_bytes(b"\x80" * n, "big")
    a, b = int.from_bytes(x, "big"), int.from_bytes(y, "big")
    return (((a & low) + (b & low)) ^ ((a ^ b) & high)).to_bytes(n, "big")


def pixels(ch, x0, x1):
    """The (R, G, B) of each pixel from x0 to x1 (last one excluded) of a row, in order."""
    return lambda line: zip(line[x0 * ch:x1 * ch:ch], line[x0 * ch + 1:x1 * ch:ch], line[x0 * ch + 2:x1 * ch:ch])


def same_hue(got, want):
    g, m = max(got), max(want)
    return g > 30 and all(abs(got[k] / g - want[k] / m) <= 0.1 for k in range(3))


def main():
    path, what = sys.argv[1], sys.argv[2]
    w, h, ch, rows = read_png(path)
    if what == "size":
        print(w, h)
    elif what == "pixel":
        x, y = int(sys.argv[3]), int(sys.argv[4])
        print(*rows[y][x * ch:x * ch + 3])
    elif what == "distinct":
        share = float(sys.argv[3])
        counts = {}
        for line in rows:
            for x in range(0, w * ch, ch):
                key = (line[x] >> 4, line[x + 1] >> 4, line[x + 2] >> 4)
                counts[key] = counts.get(key, 0) + 1
        print(sum(1 for n in counts.values() if n >= share * w * h))
    elif what == "near":
        want = [int(v) for v in sys.argv[3:6]]
        n = 0
        for line in rows:
            for x in range(0, w * ch, ch):
                if all(abs(line[x + k] - want[k]) <= 24 for k in range(3)):
                    n += 1
        print(n)
    elif what == "hue":
        x, y = int(sys.argv[3]), int(sys.argv[4])
        got = rows[y][x * ch:x * ch + 3]
        want = [int(v) for v in sys.argv[5:8]]
        print("yes" if same_hue(got, want) else f"no: {got[0]} {got[1]} {got[2]}")
    elif what == "huecount":
        x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7])
        want = [int(v) for v in sys.argv[7:10]]
        x0, x1 = max(x0, 0), min(x1, w)
        row = pixels(ch, x0, x1)
        counts = Counter()
        for y in range(max(y0, 0), min(y1, h)):
            counts.update(row(rows[y]))
        print(sum(n for px, n in counts.items() if same_hue(px, want)))
    elif what in ("huebox", "nearbox"):
        x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7])
        want = [int(v) for v in sys.argv[7:10]]
        if what == "huebox":
            match = lambda px: same_hue(px, want)
        else:
            match = lambda px: all(abs(px[k] - want[k]) <= 24 for k in range(3))
        x0, x1 = max(x0, 0), min(x1, w)
        row = pixels(ch, x0, x1)
        known = {}  # colour -> whether it matches: a picture holds few colours
        box = None
        for y in range(max(y0, 0), min(y1, h)):
            colours = set(row(rows[y]))
            for px in colours - known.keys():
                known[px] = match(px)
            if not any(known[px] for px in colours):
                continue
            xs = [x0 + i for i, px in enumerate(row(rows[y])) if known[px]]
            box = [xs[0], y, xs[-1], y] if box is None else [min(box[0], xs[0]), box[1], max(box[2], xs[-1]), y]
        print(*box if box else ["none"])
    else:
        raise SystemExit(f"unknown query {what}")


if __name__ == "__main__":
    main()
