"""Reads the feedback script's screenshots and checks their colours: the flash turns the screen
red, the banner puts a dark box with white text above the middle, and both go away.
Usage: check_feedback.py FOLDER"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import pnglib  # noqa: E402


def read_png(path):
    """8-bit RGB or RGBA PNG -> (width, height, rows of (r, g, b) tuples)."""
    width, height, channels, lines = pnglib.read_png(path)
    return width, height, [[tuple(line[x * channels:x * channels + 3]) for x in range(width)] for line in lines]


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
