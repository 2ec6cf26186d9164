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
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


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
        n = 0
        for y in range(max(y0, 0), min(y1, h)):
            for x in range(max(x0, 0), min(x1, w)):
                if same_hue(rows[y][x * ch:x * ch + 3], want):
                    n += 1
        print(n)
    elif what in ("huebox", "nearbox"):
        x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7])
        want = [int(v) for v in sys.argv[7:10]]
        if what == "huebox":
            match = lambda px: same_hue(px, want)
        else:
            match = lambda px: all(abs(px[k] - want[k]) <= 24 for k in range(3))
        box = None
        for y in range(max(y0, 0), min(y1, h)):
            for x in range(max(x0, 0), min(x1, w)):
                if match(rows[y][x * ch:x * ch + 3]):
                    box = [x, y, x, y] if box is None else [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
        print(*box if box else ["none"])
    else:
        raise SystemExit(f"unknown query {what}")


if __name__ == "__main__":
    main()
