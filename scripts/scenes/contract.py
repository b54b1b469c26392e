"""The names and numbers the game's code shares with the scenes (src/state/SceneContract.h), read
from the registry dump's "constants", so each is written once, in C++. Keys are the C++ names.

make_scenes.py loads the dump it was given; anything that imports the layout on its own gets
the committed snapshot (types.json)."""

import json
import os

_constants = None


def use(dump):
    """Takes the constants of a registry dump (the parsed types.json)."""
    global _constants
    _constants = dump["constants"]


def get(name):
    if _constants is None:
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "types.json")) as f:
            use(json.load(f))
    if name not in _constants:
        raise KeyError("%s is not among the constants of the registry dump: add it to SceneContract.h and to "
                       "tests/scenes/SceneTypesDump.cpp, then refresh types.json" % name)
    return _constants[name]


def vec(name):
    return tuple(get(name))


def pose(name):
    """A LocalPose as place.py uses it: (position, rotation, scale)."""
    p = get(name)
    return tuple(p["position"]), tuple(p["rotation"]), p["scale"]

