#!/usr/bin/env python3
"""Writes fuzz/scene.dict from the registry snapshot (scripts/scenes/types.json): the scene format's
keys, every type, field and operation name, so the scene fuzzer builds objects the registry knows."""
import json
import pathlib

root = pathlib.Path(__file__).resolve().parent.parent
types = json.loads((root / "scripts/scenes/types.json").read_text())
words = {"objects", "templates", "children", "components", "name", "type", "tag", "layer", "active",
         "survive", "position", "rotation", "scale", "target", "component", "operation", "argument",
         "length", "loop", "tracks", "events", "path", "time", "scenes", "file"}
words.update(types["sections"])
for name, info in types["types"].items():
    words.add(name)
    words.update(info.get("fields", {}))
    words.update(info.get("operations", {}))
lines = ['"{"', '"}"', '"["', '"]"', '":"', '","', '"true"', '"false"', '"null"', '"1e39"', '"-0.0"',
         '"2147483648"', '"1e400"']
lines += [json.dumps(json.dumps(w)) for w in sorted(words)]
(root / "fuzz/scene.dict").write_text("# Written by fuzz/make_dicts.py from the registry snapshot.\n" +
                                      "\n".join(lines) + "\n")
