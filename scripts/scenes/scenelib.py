"""Scene-file model for the generator: objects, components, references, transforms and the
writer that keeps a scene to the types, fields, operations and sections the engine registers
(anything else is an error unless the generator's NOT_REGISTERED_YET set names it).

Geometry follows the engine: +x right, +y up, +z forward, Euler angles in degrees applied about
z, then x, then y (R = Ry * Rx * Rz, right-hand rotations about each axis)."""

import json
import math
import os
import sys

# ----------------------------------------------------------------------------------------------
# 3x3 rotations and 4x4 affine transforms, as nested lists (no third-party modules)


def _rx(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def _ry(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def _rz(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(len(b))) for j in range(len(b[0]))] for i in range(len(a))]


def transpose(m):
    return [list(r) for r in zip(*m)]


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def euler_to_matrix(e):
    return matmul(_ry(e[1]), matmul(_rx(e[0]), _rz(e[2])))


def matrix_to_euler(m):
    """The engine's Euler angles (x, y, z) of a rotation matrix."""
    sx = max(-1.0, min(1.0, -m[1][2]))
    x = math.asin(sx)
    if abs(sx) < 0.99999:
        y = math.atan2(m[0][2], m[2][2])
        z = math.atan2(m[1][0], m[1][1])
    else:
        z = 0.0
        y = math.atan2(-m[2][0], m[0][0])
    return tuple(math.degrees(a) for a in (x, y, z))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def scale3(a, k):
    return tuple(x * k for x in a)


# ----------------------------------------------------------------------------------------------
# Scene content


def _origin():
    """file:line of the scene script that is making an object, component or binding."""
    f = sys._getframe(1)
    while f is not None and os.path.basename(f.f_code.co_filename) == "scenelib.py":
        f = f.f_back
    return "%s:%d" % (os.path.basename(f.f_code.co_filename), f.f_lineno) if f is not None else "?"


class Asset(str):
    """A named asset (material, clip, controller, sound) used as a field value."""


class Listener:
    """A bound event listener: an operation of a component on a target object."""

    def __init__(self, target, component, operation, argument=None):
        self.target, self.component, self.operation, self.argument = target, component, operation, argument
        self.origin = _origin()


class Component:
    def __init__(self, type_name, fields):
        self.type = type_name
        self.fields = dict(fields)
        self.origin = _origin()

    def __repr__(self):
        return "Component(%s)" % self.type


class Obj:
    """A scene object. Local transform as the file stores it; helpers place it in world terms."""

    def __init__(self, name, tag=None, layer=None, active=True, position=(0, 0, 0), rotation=(0, 0, 0),
                 scale=(1, 1, 1)):
        self.name = name
        self.tag = tag
        self.layer = layer
        self.active = active
        self.position = tuple(position)
        self.rotation = tuple(rotation)
        self.scale = tuple(scale)
        self.components = []
        self.children = []
        self.parent = None
        self.template = False
        self.origin = _origin()

    # Hierarchy ---------------------------------------------------------------------------------
    def add(self, child):
        assert child.parent is None, child.name
        assert all(c.name != child.name for c in self.children), "two children named %r under %s" % (
            child.name, self.path)
        child.parent = self
        self.children.append(child)
        return child

    def comp(self, type_name, **fields):
        c = Component(type_name, fields)
        self.components.append(c)
        return c

    def get(self, type_name):
        for c in self.components:
            if c.type == type_name:
                return c
        return None

    @property
    def path(self):
        if self.parent is None:
            return ("@" if self.template else "") + self.name
        return self.parent.path + "/" + self.name

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    # Transforms -------------------------------------------------------------------------------
    def local_rotation(self):
        return euler_to_matrix(self.rotation)

    def world_rotation(self):
        r = self.local_rotation()
        return r if self.parent is None else matmul(self.parent.world_rotation(), r)

    def world_scale(self):
        s = self.scale
        if self.parent is None:
            return s
        p = self.parent.world_scale()
        return tuple(a * b for a, b in zip(p, s))

    def to_world(self, local_point):
        """A point of this object's local space (scale included) in world space."""
        p = tuple(a * b for a, b in zip(local_point, self.scale))
        p = add(apply(self.local_rotation(), p), self.position)
        return p if self.parent is None else self.parent.to_world(p)

    def world_position(self):
        return self.position if self.parent is None else self.parent.to_world(self.position)

    def to_local(self, world_point):
        """A world point in this object's local space (its parents must have uniform scale 1)."""
        p = world_point if self.parent is None else self.parent.to_local(world_point)
        p = apply(transpose(self.local_rotation()), sub(p, self.position))
        return tuple(a / b for a, b in zip(p, self.scale))

    def place(self, world_position, world_rotation=(0, 0, 0)):
        """Sets the local pose so the object sits at a world position and Euler rotation."""
        parent_rot = [[1, 0, 0], [0, 1, 0], [0, 0, 1]] if self.parent is None else self.parent.world_rotation()
        if self.parent is not None:
            ps = self.parent.world_scale()
            assert all(abs(s - 1) < 1e-9 for s in ps), "place() under a scaled parent: " + self.path
        local_rot = matmul(transpose(parent_rot), euler_to_matrix(world_rotation))
        self.rotation = matrix_to_euler(local_rot)
        self.position = world_position if self.parent is None else self.parent.to_local(world_position)
        return self


def child(parent, name, world_position=(0, 0, 0), world_rotation=(0, 0, 0), **kw):
    """A new child placed in world terms."""
    o = parent.add(Obj(name, **kw))
    o.place(world_position, world_rotation)
    return o


# ----------------------------------------------------------------------------------------------
# Availability: what the engine registers, read from the registry dump (types.json)


class Registry:
    def __init__(self, dump):
        self.sections = set(dump["sections"])
        self.types = dump["types"]
        self.tags = {v for k, v in dump["constants"].items() if k.startswith("tags::")}

    def has_type(self, name):
        t = self.types.get(name)
        return bool(t) and t.get("creatable", True)

    def field(self, type_name, field):
        t = self.types.get(type_name)
        while t is not None:
            if field in t["fields"]:
                return t["fields"][field]
            t = self.types.get(t["base"]) if t["base"] else None
        return None

    def operation(self, type_name, op):
        t = self.types.get(type_name)
        while t is not None:
            if op in t["operations"]:
                return t["operations"][op]
            t = self.types.get(t["base"]) if t["base"] else None
        return None

    def is_a(self, type_name, base):
        t, name = self.types.get(type_name), type_name
        while t is not None:
            if name == base:
                return True
            name = t["base"]
            t = self.types.get(name) if name else None
        return False


class SceneError(Exception):
    """Content the registry does not know and NOT_REGISTERED_YET does not list."""


class Report:
    """What the writer left out (only names the not-registered-yet set allows) and the errors."""

    def __init__(self, scene_name, not_registered_yet):
        self.scene_name = scene_name
        self.allowed = not_registered_yet
        self.left_out = {}  # allowed name -> places it was left out
        self.errors = []

    def unknown(self, name, where, what=None, register="register it in the game"):
        """Content the registry does not know: allowed (and counted) if the set names it, else an error.
        `what` says what kind of name it is, unless the name carries it ("section x", "tag y")."""
        if name in self.allowed:
            self.left_out.setdefault(name, []).append(where)
            return
        self.error(where, "%s is not registered" % ("%s %r" % (what, name) if what else repr(name)),
                   "correct the name; or " + register + " and refresh the snapshot "
                   "(build/tests/scene_types_dump > scripts/scenes/types.json); or, until the game registers "
                   "it, add %r to NOT_REGISTERED_YET in scripts/scenes/make_scenes.py" % name)

    def error(self, where, what, fix):
        self.errors.append("%s: %s: %s\n    fix: %s" % (self.scene_name, where, what, fix))

    def lines(self):
        return ["%s: not registered yet, left out on %d place(s)" % (name, len(where))
                for name, where in sorted(self.left_out.items())]


class Scene:
    """The objects, templates and asset sections of one scene file."""

    def __init__(self):
        self.objects = []
        self.templates = []
        self.sections = {}  # "materials", "clips", "controllers", "physics"
        self.builtin_assets = {}  # asset class -> names the engine provides

    def root(self, obj):
        self.objects.append(obj)
        return obj

    def template(self, obj):
        obj.template = True
        self.templates.append(obj)
        return obj

    def all_objects(self):
        for r in self.objects + self.templates:
            yield from r.walk()

    # Writing ------------------------------------------------------------------------------------
    def to_json(self, registry, report):
        """The file's JSON; what it cannot write goes to `report` as left out or as an error."""
        kept = _Writer(self, registry, report)
        out = {}
        for key, value in sorted(self.sections.items()):
            if key in registry.sections:
                out[key] = kept.section(key, value)
            else:
                report.unknown("section " + key, "sections")
        out["objects"] = [kept.obj(o) for o in self.objects]
        if self.templates:
            out["templates"] = [kept.obj(o) for o in self.templates]
        return out


ASSET_SECTIONS = {"Material": "materials", "AnimationClip": "clips", "AnimatorController": "controllers"}
VECTOR_SIZES = {"vec2": 2, "vec3": 3, "vec4": 4}


class _Bad(Exception):
    """A field value the registry's field type does not accept: (what is wrong, how to fix it)."""

    def __init__(self, what, fix=None):
        super().__init__(what)
        self.fix = fix


class _LeftOut(Exception):
    """A field value that needs something left out (a component type not registered yet)."""


def _is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


class _Writer:
    def __init__(self, scene, registry, report):
        self.scene, self.reg, self.report = scene, registry, report
        self.paths = {o.path: o for o in scene.all_objects()}

    def kept_types(self, obj):
        return [c.type for c in obj.components if self.reg.has_type(c.type)]

    def has_component(self, obj, type_name):
        return any(self.reg.is_a(t, type_name) for t in self.kept_types(obj))

    def left_out_types(self, obj):
        return [c.type for c in obj.components if not self.reg.has_type(c.type) and c.type in self.report.allowed]

    def asset_exists(self, asset_type, name):
        section = ASSET_SECTIONS.get(asset_type)
        if section and section in self.scene.sections and section in self.reg.sections:
            if name in self.scene.sections[section]:
                return True
        return name in self.scene.builtin_assets.get(asset_type, ())

    def target(self, v, what):
        if not isinstance(v, Obj):
            raise _Bad("%s: expected an object, got %r" % (what, v))
        if v.path not in self.paths:
            raise _Bad("%s: %s is not in this scene" % (what, v.path))
        return v.path

    def value(self, v, ftype, key):
        """The JSON for a field value; raises _Bad or _LeftOut."""
        kind = ftype["kind"]
        if kind == "list":
            if not isinstance(v, (list, tuple)):
                raise _Bad("expected a list, got %r" % (v,))
            return [self.value(e, ftype["element"], key) for e in v]
        if kind in ("object", "component"):
            if v is None:
                return None
            path = self.target(v, "a reference")
            if kind == "component" and not self.has_component(v, ftype["type"]):
                # A component the registry does not know yet may be the one it wants.
                if ftype["type"] not in self.reg.types and self.left_out_types(v):
                    raise _LeftOut(self.left_out_types(v)[0])
                raise _Bad("%s has no %s component" % (path, ftype["type"]),
                           "point at an object that has a %s component, or add one to %s" % (ftype["type"], path))
            return path
        if kind == "asset":
            if v is None:
                return None
            if not isinstance(v, str) or not self.asset_exists(ftype["type"], v):
                raise _Bad("no %s named %r in this scene" % (ftype["type"], v),
                           "correct the name or add the %s to the scene" % ftype["type"])
            return str(v)
        if kind == "event":
            if not isinstance(v, (list, tuple)) or not all(isinstance(l, Listener) for l in v):
                raise _Bad("expected a list of Listener, got %r" % (v,))
            return [e for e in (self.listener(l, key) for l in v) if e is not None]
        if kind in VECTOR_SIZES:
            if not isinstance(v, (list, tuple)) or len(v) != VECTOR_SIZES[kind] or not all(map(_is_number, v)):
                raise _Bad("expected %d numbers, got %r" % (VECTOR_SIZES[kind], v))
            return [_number(x) for x in v]
        if kind == "float" and not _is_number(v):
            raise _Bad("expected a number, got %r" % (v,))
        if kind == "int" and not (isinstance(v, int) and not isinstance(v, bool)):
            raise _Bad("expected a whole number, got %r" % (v,))
        if kind == "bool" and not isinstance(v, bool):
            raise _Bad("expected true or false, got %r" % (v,))
        if kind == "string" and not isinstance(v, str):
            raise _Bad("expected a string, got %r" % (v,))
        return _number(v)

    def listener(self, l, key):
        """One binding's JSON, or None when it is left out."""
        where = "%s %s -> %s.%s (%s)" % (key, "binding", l.component, l.operation, l.origin)
        path = self.target(l.target, "the binding's target")
        name = l.component + "." + l.operation
        if not self.has_component(l.target, l.component):
            if l.component in self.left_out_types(l.target):
                self.report.unknown(l.component, where, "component type")
            else:
                self.report.error(where, "%s has no %s component" % (path, l.component),
                                  "add the component to %s or bind to the object that has it" % path)
            return None
        if self.reg.operation(l.component, l.operation) is None:
            self.report.unknown(name, where, "operation")
            return None
        entry = {"target": path, "component": l.component, "operation": l.operation}
        if l.argument is not None:
            entry["argument"] = _number(l.argument)
        return entry

    def component(self, c, obj):
        out = {"type": c.type}
        for name, v in c.fields.items():
            key = c.type + "." + name
            where = "%s %s (%s)" % (obj.path, key, c.origin)
            ftype = self.reg.field(c.type, name)
            if ftype is None:
                self.report.unknown(key, where, "field")
                continue
            try:
                out[name] = self.value(v, ftype, "%s %s" % (obj.path, key))
            except _LeftOut as e:
                self.report.unknown(e.args[0], where, "component type")
            except _Bad as e:
                self.report.error(where, str(e), e.fix or "give %s a value of the registered kind (%s)"
                                  % (key, ftype["kind"]))
        return out

    def obj(self, o):
        out = {"name": o.name}
        if o.tag:
            if o.tag not in self.reg.tags:
                self.report.unknown("tag " + o.tag, "%s (%s)" % (o.path, o.origin),
                                    register="add it to the tags of src/state/SceneContract.h (and the type dump)")
            out["tag"] = o.tag
        if o.layer is not None:
            out["layer"] = o.layer
        if not o.active:
            out["active"] = False
        if any(abs(x) > 1e-9 for x in o.position):
            out["position"] = [_number(x) for x in o.position]
        if any(abs(x) > 1e-9 for x in o.rotation):
            out["rotation"] = [_number(x) for x in o.rotation]
        if any(abs(x - 1) > 1e-9 for x in o.scale):
            out["scale"] = [_number(x) for x in o.scale]
        comps = []
        for c in o.components:
            if not self.reg.has_type(c.type):
                self.report.unknown(c.type, "%s (%s)" % (o.path, c.origin), "component type")
                continue
            comps.append(self.component(c, o))
        if comps:
            out["components"] = comps
        if o.children:
            out["children"] = [self.obj(ch) for ch in o.children]
        return out

    def section(self, key, value):
        if key != "clips":
            return value
        # Clip events name operations; keep those some registered type offers.
        out = {}
        for name, clip in value.items():
            clip = dict(clip)
            if "events" in clip:
                events = []
                for e in clip["events"]:
                    if any(e["operation"] in t["operations"] for t in self.reg.types.values()):
                        events.append(e)
                    else:
                        self.report.unknown("event " + e["operation"], "clip " + name)
                clip["events"] = events
                if not events:
                    del clip["events"]
            out[name] = clip
        return out


def _number(x):
    if isinstance(x, bool) or isinstance(x, int):
        return x
    if isinstance(x, float):
        r = round(x, 4)
        if r == int(r) and abs(r) < 1e9:
            return int(r) if abs(r - x) < 1e-9 else r
        return r
    return x


# ----------------------------------------------------------------------------------------------
# JSON text: one object per line, components one per line, so diffs stay readable


def dump(doc):
    lines = ["{"]
    keys = list(doc.keys())
    for i, key in enumerate(keys):
        comma = "," if i + 1 < len(keys) else ""
        if key in ("objects", "templates"):
            lines.append('  "%s": [' % key)
            items = doc[key]
            for j, o in enumerate(items):
                _dump_obj(o, lines, 4, j + 1 < len(items))
            lines.append("  ]" + comma)
        elif isinstance(doc[key], dict):
            lines.append('  "%s": {' % key)
            entries = list(doc[key].items())
            for j, (name, v) in enumerate(entries):
                lines.append("    %s: %s%s" % (json.dumps(name), _compact(v), "," if j + 1 < len(entries) else ""))
            lines.append("  }" + comma)
        else:
            lines.append('  "%s": %s%s' % (key, _compact(doc[key]), comma))
    lines.append("}")
    return "\n".join(lines) + "\n"


def _compact(v):
    return json.dumps(v, separators=(", ", ": "), ensure_ascii=False)


def _dump_obj(o, lines, indent, more):
    pad = " " * indent
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    text = _compact(head)[:-1]
    comps = o.get("components", [])
    kids = o.get("children", [])
    if not comps and not kids:
        lines.append(pad + text + "}" + ("," if more else ""))
        return
    lines.append(pad + text + ",")
    if comps:
        lines.append(pad + '  "components": [')
        for i, c in enumerate(comps):
            lines.append(pad + "    " + _compact(c) + ("," if i + 1 < len(comps) else ""))
        lines.append(pad + "  ]" + ("," if kids else ""))
    if kids:
        lines.append(pad + '  "children": [')
        for i, k in enumerate(kids):
            _dump_obj(k, lines, indent + 4, i + 1 < len(kids))
        lines.append(pad + "  ]")
    lines.append(pad + "}" + ("," if more else ""))
