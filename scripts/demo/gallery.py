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
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from pnglib import read_png, write_png  # noqa: E402

SCRIPT = """pref set ControlsSeen int 1
pref set Level int {level}
pref set CurrentLevel int {level}
wait 0.1
click-ui "Menu UI/Play"
wait-until scene == Place 2
wait 0.6
screenshot {shot}
"""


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
