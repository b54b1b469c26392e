#!/usr/bin/env python3
"""Writes assets/scenes/place.json and menu.json from the layout in place.py, overlay.py and
menu.py, keeping to what the engine registers (types, fields, operations, sections).

    scripts/scenes/make_scenes.py                       # with the committed registry snapshot
    build/tests/scene_types_dump > scripts/scenes/types.json && scripts/scenes/make_scenes.py
    scripts/scenes/make_scenes.py --check               # exit 1 if the committed files differ

Whatever the registry does not know yet is left out of the files and listed on stderr, so the
scenes load today and fill in as the game's components arrive (regenerate after each)."""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import checks  # noqa: E402
import menu  # noqa: E402
import place  # noqa: E402
from scenelib import Registry, Report, dump  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--types", default=os.path.join(HERE, "types.json"),
                        help="registry dump from scene_types_dump (default: the committed snapshot)")
    parser.add_argument("--out", default=os.path.join(REPO, "assets", "scenes"), help="folder of the scene files")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    args = parser.parse_args()

    try:
        with open(args.types) as f:
            registry = Registry(json.load(f))
    except (OSError, ValueError, KeyError) as e:
        sys.exit("cannot read the registry dump %s: %s" % (args.types, e))

    place_scene, layout = place.build()
    checks.run(layout)
    outputs = {"place.json": place_scene, "menu.json": menu.build()}

    stale = []
    for name, scene in outputs.items():
        report = Report()
        text = dump(scene.to_json(registry, report))
        path = os.path.join(args.out, name)
        for line in report.lines():
            print("%s: %s" % (name, line), file=sys.stderr)
        if args.check:
            try:
                with open(path) as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w") as f:
                f.write(text)
            print("wrote %s (%d objects)" % (path, sum(1 for _ in scene.all_objects())), file=sys.stderr)
    if stale:
        sys.exit("out of date: " + ", ".join(stale))


if __name__ == "__main__":
    main()
