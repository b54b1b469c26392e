#!/usr/bin/env python3
"""The scene generator refuses what the registry does not know, naming the place and the fix,
unless the not-registered-yet set lists it; a stale entry in that set is refused too."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "scenes"))

from make_scenes import scene_texts  # noqa: E402
from scenelib import Asset, Listener, Obj, Registry, Scene  # noqa: E402

REGISTRY = {
    "sections": ["materials", "clips"],
    "constants": {"tags::kPlayer": "Player"},
    "types": {
        "Component": {"base": None, "creatable": False, "fields": {}, "operations": {}},
        "Mover": {"base": "Component", "creatable": True, "operations": {"Go": 0},
                  "fields": {"speed": {"kind": "float"}, "size": {"kind": "vec3"}, "on": {"kind": "bool"},
                             "look": {"kind": "asset", "type": "Material"},
                             "buddy": {"kind": "component", "type": "Mover"}, "onHit": {"kind": "event"}}},
        "Marker": {"base": "Component", "creatable": True, "fields": {}, "operations": {}},
    },
}


def scene(change=None):
    """Two objects with every kind of field set right; `change(scene, a, b)` spoils one thing."""
    s = Scene()
    s.sections["materials"] = {"Red": {"color": [1, 0, 0]}}
    s.sections["clips"] = {"Spin": {"length": 1, "events": [{"time": 0, "operation": "Go"}]}}
    a = s.root(Obj("A", tag="Player"))
    b = s.root(Obj("B"))
    b.comp("Mover")
    a.comp("Mover", speed=2.5, size=(1, 2, 3), on=True, look=Asset("Red"), buddy=b, onHit=[Listener(b, "Mover", "Go")])
    if change:
        change(s, a, b)
    return s


def generate(s, not_registered_yet=frozenset()):
    return scene_texts({"test.json": s}, Registry(REGISTRY), set(not_registered_yet))


class Refusals(unittest.TestCase):
    def test_the_unspoilt_scene_passes(self):
        texts, errors, notes = generate(scene())
        self.assertEqual(errors, [])
        self.assertEqual(notes, [])
        self.assertIn('"speed": 2.5', texts["test.json"])

    def test_each_unknown_or_wrong_thing_is_an_error_naming_it(self):
        cases = [
            ("misspelled field", lambda s, a, b: a.get("Mover").fields.update(sped=1.0), "field 'Mover.sped'"),
            ("unknown type", lambda s, a, b: a.comp("Mvoer"), "component type 'Mvoer'"),
            ("type that cannot be created", lambda s, a, b: a.comp("Component"), "component type 'Component'"),
            ("unknown operation", lambda s, a, b: a.get("Mover").fields.update(onHit=[Listener(b, "Mover", "Stop")]),
             "operation 'Mover.Stop'"),
            ("binding to an object without the component",
             lambda s, a, b: a.get("Mover").fields.update(onHit=[Listener(a, "Marker", "Go")]),
             "A has no Marker component"),
            ("reference to an object without the component",
             lambda s, a, b: a.get("Mover").fields.update(buddy=s.root(Obj("C"))), "C has no Mover component"),
            ("unknown tag", lambda s, a, b: setattr(b, "tag", "Playr"), "'tag Playr'"),
            ("missing material", lambda s, a, b: a.get("Mover").fields.update(look=Asset("Blue")),
             "no Material named 'Blue'"),
            ("text for a number", lambda s, a, b: a.get("Mover").fields.update(speed="fast"), "expected a number"),
            ("two numbers for three", lambda s, a, b: a.get("Mover").fields.update(size=(1, 2)),
             "expected 3 numbers"),
            ("number for a flag", lambda s, a, b: a.get("Mover").fields.update(on=1), "expected true or false"),
            ("unknown section", lambda s, a, b: s.sections.update(physics={}), "'section physics'"),
            ("unknown clip event", lambda s, a, b: s.sections["clips"]["Spin"]["events"].append(
                {"time": 0.5, "operation": "Boom"}), "'event Boom'"),
        ]
        for what, change, expected in cases:
            with self.subTest(what):
                texts, errors, _ = generate(scene(change))
                self.assertEqual(len(errors), 1, errors)
                self.assertIn(expected, errors[0])
                self.assertIn("fix:", errors[0])

    def test_an_error_names_the_scene_the_object_and_the_line_that_made_it(self):
        s = scene()
        line = sys._getframe().f_lineno + 1
        s.root(Obj("D")).comp("Mover", JumpHieght=3.0)
        _, errors, _ = generate(s)
        self.assertEqual(len(errors), 1, errors)
        self.assertIn("test.json: D Mover.JumpHieght (scene_generator_test.py:%d)" % line, errors[0])
        self.assertIn("NOT_REGISTERED_YET", errors[0], "the fix names the set")


class NotRegisteredYet(unittest.TestCase):
    def test_listed_names_are_left_out_and_reported(self):
        def spoil(s, a, b):
            a.get("Mover").fields.update(sped=1.0, onHit=[Listener(b, "Mover", "Go"), Listener(b, "Mover", "Stop")])
            b.comp("Keypad", code="481")
            s.sections["clips"]["Spin"]["events"].append({"time": 0.5, "operation": "Boom"})
        texts, errors, notes = generate(scene(spoil), {"Mover.sped", "Mover.Stop", "Keypad", "event Boom"})
        self.assertEqual(errors, [])
        text = texts["test.json"]
        for absent in ("sped", "Stop", "Keypad", "Boom"):
            self.assertNotIn(absent, text)
        self.assertIn('"operation": "Go"', text, "the known binding stays")
        self.assertEqual(len(notes), 4, notes)

    def test_a_listed_name_nothing_needs_is_an_error(self):
        _, errors, _ = generate(scene(), {"Mover.gone"})
        self.assertEqual(len(errors), 1, errors)
        self.assertIn("'Mover.gone', which no scene leaves out any more", errors[0])


if __name__ == "__main__":
    unittest.main()
