#!/usr/bin/env python3
"""Writes assets/scenes/place.json, menu.json and puzzle.json from the layout in place.py,
overlay.py, menu.py and puzzle.py, keeping to what the engine registers (types, fields, operations, sections).

    scripts/scenes/make_scenes.py                       # with the committed registry snapshot
    build/tests/scene_types_dump > scripts/scenes/types.json && scripts/scenes/make_scenes.py
    scripts/scenes/make_scenes.py --check               # exit 1 if the committed files differ
    scripts/scenes/make_scenes.py --check-types build/tests/scene_types_dump   # exit 1 if types.json is stale

A type, field, operation, section or clip event the registry does not know stops the generator
(nothing is written) unless NOT_REGISTERED_YET below names it: those are left out of the files,
so the scenes load today and fill in as the game's components arrive."""

import argparse
import difflib
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import contract  # noqa: E402
from scenelib import Registry, Report, dump  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
REFRESH_TYPES = "build/tests/scene_types_dump > scripts/scenes/types.json"

# What the scenes name but the game does not register yet: left out of the files instead of
# stopping the generator. Names are a component type ("keypad"), a field or operation as
# "Type.name", a scene-file section as "section name", a clip event's operation as "event Name",
# an object tag the code does not compare as "tag name".
# Take a name out once the game registers it (the generator says so when one is no longer needed).
NOT_REGISTERED_YET = set()


def scene_texts(outputs, registry, not_registered_yet):
    """The file text of each scene ({file name: Scene}), the errors, and what was left out."""
    texts, errors, notes, left_out = {}, [], [], set()
    for name, scene in outputs.items():
        report = Report(name, not_registered_yet)
        texts[name] = dump(scene.to_json(registry, report))
        errors += report.errors
        left_out |= report.left_out.keys()
        notes += ["%s: %s" % (name, line) for line in report.lines()]
    for name in sorted(not_registered_yet - left_out):
        errors.append("NOT_REGISTERED_YET lists %r, which no scene leaves out any more\n"
                      "    fix: take it out of NOT_REGISTERED_YET in scripts/scenes/make_scenes.py" % name)
    return texts, errors, notes


def check_types(program, types_path):
    """Exit 1 when the committed registry snapshot differs from what the game registers now."""
    try:
        fresh = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit("cannot run the registry dump %s: %s" % (program, e))
    with open(types_path) as f:
        committed = f.read()
    if fresh == committed:
        return
    diff = difflib.unified_diff(committed.splitlines(), fresh.splitlines(), types_path, program, lineterm="")
    sys.stderr.write("\n".join(list(diff)[:60]) + "\n")
    sys.exit("%s is out of date with the game's registry.\n    fix: %s && scripts/scenes/make_scenes.py, "
             "then commit both" % (types_path, REFRESH_TYPES))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--types", default=os.path.join(HERE, "types.json"),
                        help="registry dump from scene_types_dump (default: the committed snapshot)")
    parser.add_argument("--out", default=os.path.join(REPO, "assets", "scenes"), help="folder of the scene files")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    parser.add_argument("--check-types", metavar="DUMP_PROGRAM",
                        help="only compare the registry snapshot (--types) with this program's output")
    args = parser.parse_args()

    if args.check_types:
        check_types(args.check_types, args.types)
        return

    try:
        with open(args.types) as f:
            types = json.load(f)
        registry = Registry(types)
        contract.use(types)
    except (OSError, ValueError, KeyError) as e:
        sys.exit("cannot read the registry dump %s: %s" % (args.types, e))

    # The layout reads the shared numbers as it loads, so it loads after the dump.
    import checks
    import menu
    import place
    import playground
    import puzzle

    place_scene, layout = place.build()
    checks.run(layout)
    outputs = {"place.json": place_scene, "menu.json": menu.build(), "puzzle.json": puzzle.build(),
               "playground.json": playground.build()}

    texts, errors, notes = scene_texts(outputs, registry, NOT_REGISTERED_YET)
    for line in notes:
        print(line, file=sys.stderr)
    if errors:
        sys.exit("\n".join(errors) + "\n%d error(s); no scene written" % len(errors))

    stale = []
    for name, text in texts.items():
        path = os.path.join(args.out, name)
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
            print("wrote %s (%d objects)" % (path, sum(1 for _ in outputs[name].all_objects())), file=sys.stderr)
    if stale:
        sys.exit("out of date: %s\n    fix: scripts/scenes/make_scenes.py, then commit the scene files"
                 % ", ".join(stale))


if __name__ == "__main__":
    main()
