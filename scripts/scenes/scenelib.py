"""Scene-file model for the generator: objects, components, references, transforms and the
filter that keeps a scene to the types, fields, operations and sections the engine registers.

Geometry follows the engine: +x right, +y up, +z forward, Euler angles in degrees applied about
z, then x, then y (R = Ry * Rx * Rz, right-hand rotations about each axis)."""

import json
import math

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


class Asset(str):
    """A named asset (material, clip, controller, sound) used as a field value."""


class Listener:
    """A bound event listener: an operation of a component on a target object."""

    def __init__(self, target, component, operation, argument=None):
        self.target, self.component, self.operation, self.argument = target, component, operation, argument


class Component:
    def __init__(self, type_name, fields):
        self.type = type_name
        self.fields = dict(fields)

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


class Report:
    """What the filter left out, for the generator's summary."""

    def __init__(self):
        self.types = {}
        self.fields = {}
        self.listeners = {}
        self.sections = set()
        self.events = {}

    def note(self, table, key, where):
        table.setdefault(key, []).append(where)

    def lines(self):
        out = []
        for name, where in sorted(self.types.items()):
            out.append("type %s: %d component(s) left out" % (name, len(where)))
        for name, where in sorted(self.fields.items()):
            out.append("field %s: left out on %d object(s)" % (name, len(where)))
        for name, where in sorted(self.listeners.items()):
            out.append("operation %s: %d binding(s) left out" % (name, len(where)))
        for name, where in sorted(self.events.items()):
            out.append("animation event %s: %d left out" % (name, len(where)))
        for name in sorted(self.sections):
            out.append("section %s: left out" % name)
        return out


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
        kept = _Filter(self, registry, report)
        out = {}
        for key, value in sorted(self.sections.items()):
            if key in registry.sections:
                out[key] = kept.section(key, value)
            else:
                report.sections.add(key)
        out["objects"] = [kept.obj(o) for o in self.objects]
        if self.templates:
            out["templates"] = [kept.obj(o) for o in self.templates]
        return out


ASSET_SECTIONS = {"Material": "materials", "AnimationClip": "clips", "AnimatorController": "controllers"}


class _Filter:
    def __init__(self, scene, registry, report):
        self.scene, self.reg, self.report = scene, registry, report
        self.paths = {o.path: o for o in scene.all_objects()}

    def kept_types(self, obj):
        return [c.type for c in obj.components if self.reg.has_type(c.type)]

    def has_component(self, obj, type_name):
        return any(self.reg.is_a(t, type_name) for t in self.kept_types(obj))

    def asset_exists(self, asset_type, name):
        section = ASSET_SECTIONS.get(asset_type)
        if section and section in self.scene.sections and section in self.reg.sections:
            if name in self.scene.sections[section]:
                return True
        return name in self.scene.builtin_assets.get(asset_type, ())

    def value(self, v, ftype, where):
        """The JSON for a field value, or raises _Drop when its target is not available."""
        kind = ftype["kind"]
        if kind == "list":
            if not isinstance(v, (list, tuple)):
                raise _Drop("expected a list")
            return [self.value(e, ftype["element"], where) for e in v]
        if kind in ("object", "component"):
            if v is None:
                return None
            assert isinstance(v, Obj), "%s: expected an object, got %r" % (where, v)
            assert v.path in self.paths, "%s: %s is not in the scene" % (where, v.path)
            if kind == "component" and not self.has_component(v, ftype["type"]):
                raise _Drop("%s has no %s" % (v.path, ftype["type"]))
            return v.path
        if kind == "asset":
            if v is None:
                return None
            if not self.asset_exists(ftype["type"], v):
                raise _Drop("no %s named %s" % (ftype["type"], v))
            return str(v)
        if kind == "event":
            out = []
            for l in v:
                op = self.reg.operation(l.component, l.operation) if self.has_component(l.target, l.component) \
                    else None
                if op is None:
                    self.report.note(self.report.listeners, l.component + "." + l.operation, where)
                    continue
                entry = {"target": l.target.path, "component": l.component, "operation": l.operation}
                if l.argument is not None:
                    entry["argument"] = _number(l.argument)
                out.append(entry)
            return out
        if kind in ("vec2", "vec3", "vec4"):
            return [_number(x) for x in v]
        if kind in ("float",):
            return _number(v)
        return v

    def component(self, c, obj):
        out = {"type": c.type}
        for name, v in c.fields.items():
            ftype = self.reg.field(c.type, name)
            key = c.type + "." + name
            if ftype is None:
                self.report.note(self.report.fields, key, obj.path)
                continue
            try:
                out[name] = self.value(v, ftype, obj.path + " " + key)
            except _Drop:
                self.report.note(self.report.fields, key, obj.path)
        return out

    def obj(self, o):
        out = {"name": o.name}
        if o.tag:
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
                self.report.note(self.report.types, c.type, o.path)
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
                        self.report.note(self.report.events, e["operation"], name)
                clip["events"] = events
                if not events:
                    del clip["events"]
            out[name] = clip
        return out


class _Drop(Exception):
    pass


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
