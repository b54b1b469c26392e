"""Reads the feedback script's screenshots and checks their colours: the flash turns the screen
red, the banner puts a dark box with white text above the middle, and both go away.
Usage: check_feedback.py FOLDER"""

import struct
import sys
import zlib


def read_png(path):
    """8-bit RGB or RGBA PNG -> (width, height, rows of (r, g, b) tuples)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "8-bit RGB(A) only"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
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
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def region(shot, x0, y0, x1, y1):
    """The pixels of a box given in fractions of the screen (y from the top)."""
    w, h, rows = shot
    return [p for row in rows[int(y0 * h):int(y1 * h)] for p in row[int(x0 * w):int(x1 * w)]]


def mean(pixels):
    n = float(len(pixels))
    return tuple(sum(p[i] for p in pixels) / n for i in range(3))


def redness(shot):
    r, g, b = mean(region(shot, 0.1, 0.2, 0.9, 0.8))
    return r - (g + b) / 2


failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


folder = sys.argv[1]
shots = {name: read_png("%s/%s.png" % (folder, name)) for name in ("card", "calm", "flash", "banner", "after")}

check(redness(shots["flash"]) > redness(shots["calm"]) + 40,
      "the death flash turns the screen red (%.0f against %.0f)" % (redness(shots["flash"]), redness(shots["calm"])))
check(redness(shots["after"]) < redness(shots["calm"]) + 15, "the red is gone later")

# The banner's box is centred at 0.3 of the height from the top; its text is white.
box = (0.42, 0.24, 0.58, 0.36)
white = lambda shot: sum(1 for p in region(shot, *box) if min(p) > 220)
dark = lambda shot: sum(1 for p in region(shot, *box) if max(p) < 40)
total = len(region(shots["banner"], *box))
check(white(shots["banner"]) > total * 0.05, "the banner shows white text (%d of %d pixels)" % (white(shots["banner"]), total))
check(dark(shots["banner"]) > total * 0.3, "on a dark box (%d of %d pixels)" % (dark(shots["banner"]), total))
check(white(shots["after"]) < total * 0.01, "the banner is gone 2 s later")

# The card: a dark panel over the middle of the screen with light text on it.
card = region(shots["card"], 0.3, 0.3, 0.7, 0.6)
check(sum(1 for p in card if max(p) < 40) > len(card) * 0.5, "the controls card covers the middle at the first start")
check(sum(1 for p in card if min(p) > 200) > len(card) * 0.01, "and has text on it")

sys.exit(1 if failures else 0)
