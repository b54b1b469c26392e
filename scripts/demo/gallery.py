#!/usr/bin/env python3
"""Renders each level's view at its start to docs/levels/NN.png.

Each level is entered from the menu of a fresh save (controls card already seen) in a 1280x720 window on SDL's
offscreen driver (no display needed; under Xvfb pass --display), and the first settled frame is taken. The
pictures are halved to 640x360 and stored with the strongest compression, so the gallery stays small.

  gallery.py [--game build/doors52] [--out docs/levels] [--levels 1-52] [--jobs N]
"""

import argparse
import concurrent.futures
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

SCRIPT = """pref set ControlsSeen int 1
pref set Level int {level}
pref set CurrentLevel int {level}
wait 0.1
click-ui "Menu UI/Play"
wait-until scene == Place 2
wait 0.6
screenshot {shot}
"""


def read_png(path):
    """Width, height, channels and rows of bytes of an 8-bit RGB or RGBA PNG without interlace."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, head = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: only 8-bit RGB or RGBA without interlace" % path)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def halve(width, height, channels, rows):
    """RGB rows at half the size, each pixel the mean of four."""
    out = []
    for y in range(0, height - 1, 2):
        top, bottom, line = rows[y], rows[y + 1], bytearray()
        for x in range(0, width - 1, 2):
            i, j = x * channels, (x + 1) * channels
            for k in range(3):
                line.append((top[i + k] + top[j + k] + bottom[i + k] + bottom[j + k] + 2) // 4)
        out.append(line)
    return width // 2, height // 2, out


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    # Filter "up" for every row: the renders are smooth from row to row.
    raw, prev = bytearray(), bytearray(width * 3)
    for line in rows:
        raw.append(2)
        raw.extend((line[i] - prev[i]) & 255 for i in range(len(line)))
        prev = line
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def render(game, level, out, display):
    with tempfile.TemporaryDirectory() as tmp:
        shot = os.path.join(tmp, "shot.png")
        script = os.path.join(tmp, "gallery.script")
        with open(script, "w") as f:
            f.write(SCRIPT.format(level=level, shot=shot))
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
        if display:
            env["DISPLAY"] = display
        else:
            env["SDL_VIDEODRIVER"] = "offscreen"
        r = subprocess.run([game, "--script", script, "--data-dir", os.path.join(tmp, "data"),
                            "--width", "1280", "--height", "720"], capture_output=True, text=True, env=env)
        if r.returncode != 0 or not os.path.exists(shot):
            raise RuntimeError("level %d: the game exited %d\n%s%s" % (level, r.returncode, r.stdout, r.stderr))
        width, height, rows = halve(*read_png(shot))
        write_png(os.path.join(out, "%02d.png" % level), width, height, rows)
    return level


def levels(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "doors52"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "levels"))
    parser.add_argument("--levels", type=levels, default=range(1, 53), help="N or N-M")
    parser.add_argument("--jobs", type=int, default=max(1, min(8, (os.cpu_count() or 2) // 2)))
    parser.add_argument("--display", help="an X display (for example Xvfb's) instead of the offscreen driver")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    failed = False
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(render, args.game, n, args.out, args.display) for n in args.levels]
        for job in concurrent.futures.as_completed(jobs):
            try:
                print("level %d" % job.result())
            except RuntimeError as e:
                print(e, file=sys.stderr)
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
