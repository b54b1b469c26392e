"""The level scene "Place": one room for all 52 levels.

World layout (units; +x east, +y up, +z north; the player always spawns facing north):

  south wall z=-11 ........................................................ north (exit) wall z=11
  | start ledge (floor 0)  |        the pit (floor -1.5, a death zone)          | door ledge (floor 0) |
  | start point, "1",      |  bridge = platform 1 + platform 2 (west, flush)   | lever, keypad,        |
  | 24's wall button       |  platform 3 (step) -> button platform (1.9, east) | "2", buttons 2 and 3, |
  | (east wall), secret    |  high ledge (6.5) over the button, tower steps    | the "LastPoint" line, |
  | exit niche (level 12)  |  up the east wall from the door ledge             | door -> finish zone   |

The player crosses the pit on the bridge; on level 38 the bridge is gone and dead bodies (solid
there) become stepping stones; on 39 a small course leads to the button platform; on 40 everything
in the pit is gone and the large course runs along the west wall. The button platform turns about
the vertical on level 36, so it hangs under a frame pitched -90 (its local z is up).

Objects that change per level are placed here; what each level does with them is the game's
level setup. The room's shell (walls, ceiling, pit floor, lamps, sun) is the rotated `_room` and is
symmetric under its level-25 flip; what changes where one walks on 25 is the walkway hung under its
ceiling (on that level only), which the flip turns into a bridge.
"""

import math

import contract as C
from scenelib import Asset, Obj, Scene, add, apply, child, euler_to_matrix, matrix_to_euler, sub

import overlay

# --- Room extents ------------------------------------------------------------------------------
HALF_WIDTH = 8.0          # inner faces of the east and west walls at x = +-8
SOUTH_Z, NORTH_Z = -11.0, 11.0
FLOOR_Y = 0.0             # the two ledges, the bridge
PIT_Y = -1.5              # top of the pit floor
CEILING_Y = 9.0           # underside of the ceiling
WALL = 0.5                # wall, ceiling and floor thickness
PIT_SOUTH, PIT_NORTH = -5.0, 5.0
ROOM_PIVOT_Y = (PIT_Y + CEILING_Y) / 2  # the shell flips about this height on level 25
ROOM_ROTATION = C.vec("room::kRoomRotation")  # the room's world rotation at every level setup

# --- Layers ------------------------------------------------------------------------------------
PLAYER_LAYER = 2          # queries (taps, ground probes) pass over the player's own colliders
BODY_LAYER = C.get("kBodyLayer")  # dead bodies: not solid to the player, except on level 38 (layer 0)
GROUND_LAYERS = 1 << 0    # what the movement controller stands on

# --- The start, the bridge, the steps ------------------------------------------------------------
START = (-1.5, FLOOR_Y, -7.0)
BRIDGE_X = (-5.0, -1.0)
PLATFORM1_Z = (PIT_SOUTH, 0.0)
PLATFORM2_Z = (0.0, PIT_NORTH)
STEP_TOP = 1.0                                   # platforms 3 and 4
# Platform 3 runs east until just clear of the turning platform's sweep (level 36): the gap to the
# button slab stays narrower than the player, so a short jump lands on it instead of wedging in it.
PLATFORM3 = ((-0.5, 2.5), (-1.0, 1.0))           # x, z: from the bridge up toward the button
PLATFORM4 = ((3.3, 5.4), (2.2, PIT_NORTH))       # x, z: from the door ledge up toward the button

# --- The button platform and the red button ------------------------------------------------------
BUTTON = (4.355, 1.9, 0.0)       # the red button on the middle of the button platform
PLATFORM_SIDE = 2.6
PLATFORM_THICKNESS = 0.4
# The red button's poses as the level setup writes them, in the frame of its parent (the mount).
RED_BASE = C.pose("room::kRedButtonBase")
RED_WALL = C.pose("room::kRedButtonOnWall")       # level 24
RED_CEILING = C.pose("room::kRedButtonInSlot")    # level 47
# The mount turns the button's frame a half turn so that level 24's pose lands on the east wall
# near the start and level 47's under the high ledge beside the button.
MOUNT_YAW = 180
BUTTON_TRIGGER = (1.0, 0.2, 1.0)  # low: on level 47 only a head pushed into the slot reaches it
# Level 1 teaches the game: its button rests on the bridge, below the eye and left of the way
# north, so from the start it is in plain view with the door behind it.
LEVEL1_BUTTON = (-3.2, FLOOR_Y, -2.5)

# --- The high ledge (level 7: drop onto the button) and the slot (level 47: squeeze) -------------
LEDGE_X = (3.3, HALF_WIDTH)
LEDGE_Z = (-3.5, 1.7)             # it covers the button platform
LEDGE_TOP = 6.5                   # a drop lands after more than 3.5 units of counted fall
SHAFT = 1.3                       # a hole through the ledge over the button: drop in, land on it
SHAFT_Z = (0.0, 1.5)              # north of the slot, so falling through never brushes level 47's button
LEDGE_UNDERSIDE = 4.6             # 2.7 above the button platform: a normal head stops here
SLOT_WIDTH = 1.15                 # a 0.4-radius head goes in with 0.175 to spare each side
SLOT_LENGTH = 1.45
TOWER_X = (6.4, HALF_WIDTH)
TOWER_STEPS = [  # (top, z from, z to): from the door ledge up the east wall to the high ledge
    (1.0, 8.8, 9.8), (2.0, 7.4, 8.4), (3.0, 6.0, 7.0), (4.0, 4.6, 5.6), (5.0, 3.2, 4.2), (6.0, 1.8, 2.8)]

# --- The exit ----------------------------------------------------------------------------------
DOOR_X = -3.0
DOOR_WIDTH, DOOR_HEIGHT = 2.2, 2.8
DOOR_REST = C.vec("room::kDoorRest")  # the door's local position in its parent, restored after a finish
DOOR_SLIDE = 2.3                  # the leaf slides west into the wall
DOOR_SECONDS = 0.6
WALL_EXIT_X = (DOOR_X + DOOR_WIDTH / 2, DOOR_X + DOOR_WIDTH / 2 + 2.2)  # beside the door, east
VESTIBULE_X = (DOOR_X - 1.6, WALL_EXIT_X[1] + 0.5)
VESTIBULE_Z = (NORTH_Z + WALL, NORTH_Z + 3.0)
# Level 49's line across the door ledge: jump it. Far enough from the door that the leaf it shuts
# has closed before a sprinter who ran over it gets there, with a run-up south of it.
LAST_POINT_Z = (7.8, 8.2)
FLIP_BRIDGE_X = (6.0, HALF_WIDTH)  # level 25: the bridge the flip brings down, along the east wall
BRIDGE_BLOCK_TOP = 3.0            # levels 6 and 42 shut the bridge: higher than any jump
# Level 15's laser crosses platform 3 north of its middle: a player who leaves the bridge short of
# the spikes has most of the platform's south half to land on.
LASER_Z = 0.45

# --- Other props ---------------------------------------------------------------------------------
KEYPAD_CODE = "481"
LEVER = (-6.2, FLOOR_Y, 8.6)
BUTTON2 = (0.8, FLOOR_Y, 7.5)     # levels 33, 34: visible from the red button
BUTTON3 = (-6.4, FLOOR_Y, 6.6)    # level 34: visible from button 2
BUTTON_ONE = (3.5, FLOOR_Y, -8.2)  # level 44, first
BUTTON_TWO = (4.6, FLOOR_Y, 7.6)   # level 44, second; the red button is third
FINISH2_X = (-7.0, -5.0)          # level 12: a niche in the south wall, behind the start
BIG_COURSE = [(-7.2, 0.4, -4.3), (-6.0, 1.2, -3.0), (-7.2, 2.0, -1.6), (-6.0, 2.8, -0.2),  # level 40:
              (-7.2, 2.2, 1.2), (-6.0, 1.4, 2.6), (-7.2, 0.6, 4.0)]                       # x, top, z
SCENE_OBJ = (-4.0, 6.5, -2.5)     # the moon: huge on level 50, still clear of the bridge and the big course
SCENE_OBJ_SCALE = C.get("room::kMoonScale")
SCENE_OBJ_BIG_SCALE = C.get("room::kBigMoonScale")  # level 50
RAMP_TOP = (7.9, 3.6)             # x, y: the ball's ramp down onto the button platform
RAMP_BOTTOM = (5.75, 2.0)
LOOSE_WALL_SIZE = (0.9, 0.9, 0.12)  # a loose piece of parapet on the shaft's south rim (level 18)
LOOSE_WALL_REST = C.vec("room::kLooseWallRest")  # its local position, restored at every level setup
# Degrees of pitch toward the shaft: its weight is past the rim, so freed it cannot stand but tips
# in and falls onto the button; a drop down the shaft still clears its lean.
LOOSE_WALL_TILT = 16

# --- Timings and tuning the components start with ----------------------------------------------
PLAYER_RADIUS, PLAYER_HEIGHT = C.get("room::kPlayerRadius"), 2.0
THIN_PLAYER_RADIUS = C.get("room::kThinPlayerRadius")  # level 47
TRIGGER_RADIUS, TRIGGER_HEIGHT = 0.6, 2.2  # the player's own trigger capsule, slightly larger
HEAD_HEIGHT = 1.375
VIEW_PITCH = math.degrees(C.get("room::kViewPitch"))
JUMP_HEIGHT = 1.2
STEP_OFFSET = 0.3                 # what the character controller climbs without a jump
FOG_DENSITY = 0.12                # level 27: the door is lost in the fog from the start

PALETTE = {
    "Floor": {"color": [0.72, 0.72, 0.7], "checker": {"color": [0.52, 0.52, 0.5], "tiles": 8}},
    "Wall": {"color": [0.62, 0.66, 0.74]},
    "WallTrim": {"color": [0.28, 0.32, 0.4]},
    "Ceiling": {"color": [0.86, 0.86, 0.84], "checker": {"color": [0.78, 0.78, 0.76], "tiles": 6}},
    "PitFloor": {"color": [0.18, 0.05, 0.05], "emission": [0.25, 0.03, 0.02]},
    "Lamp": {"color": [1, 0.95, 0.8], "emission": [0.9, 0.85, 0.65]},
    "Bridge": {"color": [0.6, 0.43, 0.26], "checker": {"color": [0.5, 0.35, 0.2], "tiles": 4}},
    "Step": {"color": [0.15, 0.55, 0.52]},
    "ButtonPlatform": {"color": [0.85, 0.5, 0.15]},
    "Ledge": {"color": [0.45, 0.48, 0.55]},
    "Tower": {"color": [0.35, 0.55, 0.3]},
    "MiniParkour": {"color": [0.9, 0.8, 0.2]},
    "BigParkour": {"color": [0.55, 0.3, 0.75]},
    "Spike": {"color": [0.2, 0.2, 0.22]},
    "SpikeTip": {"color": [0.75, 0.1, 0.08]},
    "Laser": {"color": [1, 0.1, 0.1, 0.55], "emission": [1, 0.05, 0.05]},
    "Door": {"color": [0.5, 0.32, 0.18], "checker": {"color": [0.44, 0.28, 0.15], "tiles": 3}},
    "DoorFrame": {"color": [0.25, 0.22, 0.2]},
    "Exit": {"color": [0.1, 0.8, 0.35], "emission": [0.05, 0.6, 0.25]},
    "StopRed": {"color": [0.9, 0.06, 0.05], "emission": [0.35, 0.0, 0.0]},
    "WaitAmber": {"color": [0.95, 0.65, 0.05], "emission": [0.35, 0.22, 0.0]},
    "GoGreen": {"color": [0.1, 0.85, 0.2], "emission": [0.0, 0.35, 0.05]},
    "Plinth": {"color": [0.15, 0.15, 0.17]},
    "BlueCap": {"color": [0.15, 0.35, 0.9], "emission": [0.02, 0.08, 0.3]},
    "Keypad": {"color": [0.2, 0.22, 0.25]},
    "KeypadKeys": {"color": [0.7, 0.75, 0.8], "emission": [0.1, 0.12, 0.15]},
    "KeypadScreen": {"color": [0.1, 0.3, 0.15], "emission": [0.05, 0.35, 0.12]},
    "Poster": {"color": [0.95, 0.93, 0.85]},
    "Ink": {"color": [0.08, 0.08, 0.1]},
    "Lever": {"color": [0.75, 0.6, 0.1], "emission": [0.2, 0.15, 0.0]},
    "Ball": {"color": [0.95, 0.45, 0.1]},
    "Plate": {"color": [0.6, 0.6, 0.3], "checker": {"color": [0.3, 0.3, 0.15], "tiles": 4}},
    "Moon": {"color": [0.85, 0.85, 0.92], "emission": [0.12, 0.12, 0.16]},
    # One layer as thick as three of 0.22 over one another: 1 - 0.78^3.
    "Mist": {"color": [0.75, 0.8, 0.9, 0.5255]},
    "Haze": {"color": [0.55, 0.35, 0.75, 0.16]},
    "Gold": {"color": [1, 0.85, 0.3], "emission": [0.9, 0.7, 0.2]},
    "LastPoint": {"color": [0.2, 0.9, 1.0, 0.6], "emission": [0.1, 0.5, 0.6]},
    "Player": {"color": [0.25, 0.45, 0.8]},
    "PlayerSkin": {"color": [0.95, 0.78, 0.62]},
    "Body": {"color": [0.45, 0.5, 0.6]},
}

STONE_STEPS = [Asset("step_stone_%d" % i) for i in range(1, 5)]
BODY_SETTLES = 0.32               # just after control returns (0.3 s): the rig's reset then changes nothing

BUILTIN_SOUNDS = ["button_click", "knock", "door_open", "door_close", "death", "keypad_tone", "error_tone",
                  "step_stone_1", "step_stone_2", "step_stone_3", "step_stone_4", "jump", "victory", "music_calm"]


def game_scene(palette):
    """A scene on the game's built-in sounds and the default material, with its own materials."""
    scene = Scene()
    scene.builtin_assets = {"AudioClip": set(BUILTIN_SOUNDS), "Material": {"Default"}}
    scene.sections["materials"] = palette
    return scene


def lights(scene, ambient, sun_rotation, sun_intensity, shadows):
    """The ambient light and one sun, as the small scenes have them."""
    scene.root(Obj("Lighting")).comp("RenderSettings", fog=False, ambientLight=ambient)
    scene.root(Obj("Sun", rotation=sun_rotation)).comp("Light", intensity=sun_intensity, shadows=shadows)


# ----------------------------------------------------------------------------------------------
# Building blocks


def save_file(scene):
    """The run's SaveFile and the level music. The menu has one; so does "Place", for a game started
    there directly (the first one created is the one the game keeps)."""
    save = scene.root(Obj("SaveFile"))
    music = save.add(Obj("Music"))
    music.comp("AudioSource", clip=Asset("music_calm"), loop=True, volume=0.5, playOnAwake=False, spatialBlend=0.0)
    save.comp("Ads", videoFinished=False)
    save.comp("SaveFile", _music=music, _ad=save)
    return save


def box(parent, name, xs, ys, zs, material=None, solid=True, trigger=False, tag=None, active=True,
        mesh_collider=False, shadows=True):
    """An axis-aligned block given by its world ranges: a cube mesh scaled to size, with a collider."""
    centre = ((xs[0] + xs[1]) / 2, (ys[0] + ys[1]) / 2, (zs[0] + zs[1]) / 2)
    size = (xs[1] - xs[0], ys[1] - ys[0], zs[1] - zs[0])
    o = child(parent, name, centre, tag=tag, active=active)
    o.scale = size
    if material:
        o.comp("MeshRenderer", mesh="Cube", material=Asset(material), castShadows=shadows)
    if mesh_collider:
        o.comp("MeshCollider", mesh="Cube")
    elif solid or trigger:
        o.comp("BoxCollider", size=(1, 1, 1), isTrigger=trigger)
    return o


def zone(parent, name, xs, ys, zs, tag, active=True, material=None):
    """A trigger volume with a tag (death, Finish, basket, LastPoint ...). Unscaled, so it can hold
    children; a material shows it through a child."""
    centre = ((xs[0] + xs[1]) / 2, (ys[0] + ys[1]) / 2, (zs[0] + zs[1]) / 2)
    size = (xs[1] - xs[0], ys[1] - ys[0], zs[1] - zs[0])
    o = child(parent, name, centre, tag=tag, active=active)
    o.comp("BoxCollider", size=size, isTrigger=True)
    if material:
        look = o.add(Obj("Look", scale=size))
        look.comp("MeshRenderer", mesh="Cube", material=Asset(material), castShadows=False)
    return o


def shape(parent, name, mesh, position, size, material, rotation=(0, 0, 0), shadows=True):
    """A visual only: a primitive mesh, no collider."""
    o = child(parent, name, position, rotation)
    o.scale = size
    o.comp("MeshRenderer", mesh=mesh, material=Asset(material), castShadows=shadows)
    return o


def flipped(ys, zs):
    """World y and z ranges under `_room` in its usual pose that its level-25 half turn about the
    east-west axis carries to `ys` and `zs` (x stays)."""
    return (2 * ROOM_PIVOT_Y - ys[1], 2 * ROOM_PIVOT_Y - ys[0]), (-zs[1], -zs[0])


def group(parent, name, position=(0, 0, 0), rotation=(0, 0, 0), active=True, tag=None):
    return child(parent, name, position, rotation, active=active, tag=tag)


SEGMENTS = {  # seven-segment digits: a top, b upper right, c lower right, d bottom, e lower left,
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg",   # f upper left, g middle
    "5": "acdfg", "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def digits(parent, name, text, origin, right, up, height, material="Ink", depth=0.04):
    """Seven-segment digits drawn with thin blocks on a surface: `origin` is the lower left corner,
    `right` and `up` unit vectors along the surface."""
    g = group(parent, name, origin)
    w, t = height * 0.5, height * 0.12
    segs = {"a": (0.5, 1.0, True), "g": (0.5, 0.5, True), "d": (0.5, 0.0, True),
            "f": (0.0, 0.75, False), "b": (1.0, 0.75, False), "e": (0.0, 0.25, False), "c": (1.0, 0.25, False)}
    normal = (right[1] * up[2] - right[2] * up[1], right[2] * up[0] - right[0] * up[2],
              right[0] * up[1] - right[1] * up[0])
    yaw_matrix = [[right[0], up[0], normal[0]], [right[1], up[1], normal[1]], [right[2], up[2], normal[2]]]
    rot = matrix_to_euler(yaw_matrix)
    for i, ch in enumerate(text):
        x0 = i * (w + height * 0.3)
        for s in SEGMENTS[ch]:
            fx, fy, horizontal = segs[s]
            local = (x0 + fx * w, fy * height, 0)
            p = add(origin, add(tuple(right[k] * local[0] for k in range(3)),
                                tuple(up[k] * local[1] for k in range(3))))
            size = (w, t, depth) if horizontal else (t, height / 2, depth)
            shape(g, "%s%d%s" % (ch, i, s), "Cube", p, size, material, rot, shadows=False)
    return g


def sign(parent, name, text, foot, facing, height=1.1):
    """A standing sign at `foot` (its base), its plate facing the horizontal direction `facing`
    (toward the reader), the text upright on it. Visual only: one walks through it."""
    g = group(parent, name, foot)
    right = (-facing[2], 0, facing[0])  # the reader's right, looking against `facing`
    post = height - 0.45  # up to the plate's lower edge, so it never shows through the text
    shape(g, "Post", "Cube", add(foot, (0, post / 2, 0)), (0.08, post, 0.08), "Plinth")
    plate = add(foot, (0, height, 0))
    size = (0.7 if right[0] else 0.05, 0.9, 0.05 if right[0] else 0.7)
    shape(g, "Plate", "Cube", plate, size, "Poster")
    h, w = 0.6, 0.3
    front = tuple(plate[k] + facing[k] * 0.04 - right[k] * w / 2 for k in range(3))
    digits(g, "Text", text, add(front, (0, -h / 2, 0)), right, (0, 1, 0), h)
    return g


# ----------------------------------------------------------------------------------------------
# The scene


class Place:
    def __init__(self):
        self.scene = game_scene(PALETTE)
        self.scene.sections["physics"] = {"gravity": [0, -9.81, 0],
                                          "ignoreLayerCollisions": [[PLAYER_LAYER, BODY_LAYER]]}
        self.refs = {}  # what Core and the player point at

    def build(self):
        s = self.scene
        self.core = s.root(Obj("Core"))
        save_file(s)
        self.settings = s.root(Obj("Lighting"))
        self.settings.comp("RenderSettings", fog=False, fogColor=(0.55, 0.58, 0.62, 1),
                           fogMode="ExponentialSquared", fogDensity=FOG_DENSITY, ambientLight=(0.32, 0.33, 0.36, 1))
        self.sounds = s.root(Obj("Sounds"))
        self.sounds.comp("AudioSource", playOnAwake=False, spatialBlend=0.0)
        self.main_camera = s.root(Obj("Main Camera", tag="MainCamera", position=add(START, (0, HEAD_HEIGHT, 0))))
        self.main_camera.comp("Camera", fieldOfView=60.0, nearClipPlane=0.1, farClipPlane=200.0,
                              backgroundColor=(0.1, 0.11, 0.14, 1))
        self.main_camera.comp("AudioListener")
        self.ragdoll_camera = s.root(Obj("Ragdoll Camera", active=False))
        self.ragdoll_camera.comp("Camera", fieldOfView=60.0, depth=-1.0)

        self.build_shell()
        self.build_ledges_and_walls()
        self.build_exit()
        self.build_pit()
        self.build_button_platform()
        self.build_high_ledge()
        self.build_hazards()
        self.build_props()
        self.build_level_props()
        self.build_player()
        self.build_body_template()
        self.ui = overlay.build(s, self)
        self.build_clips()
        self.wire_core()
        return s

    # --- The shell: everything the level-25 flip turns over ---------------------------------------
    def build_shell(self):
        room = self.scene.root(Obj("Room"))
        room.place((0, ROOM_PIVOT_Y, 0), ROOM_ROTATION)
        self.room = room
        shell_x = (-HALF_WIDTH - WALL, HALF_WIDTH + WALL)
        shell_z = (SOUTH_Z - WALL, NORTH_Z + WALL)
        # Pit floor and ceiling mirror each other about the pivot, as do the side walls.
        box(room, "PitFloor", shell_x, (PIT_Y - WALL, PIT_Y), shell_z, "WallTrim")
        box(room, "Ceiling", shell_x, (CEILING_Y, CEILING_Y + WALL), shell_z, "Ceiling")
        box(room, "WallEast", (HALF_WIDTH, HALF_WIDTH + WALL), (PIT_Y - WALL, CEILING_Y + WALL), shell_z, "Wall")
        box(room, "WallWest", (-HALF_WIDTH - WALL, -HALF_WIDTH), (PIT_Y - WALL, CEILING_Y + WALL), shell_z, "Wall")
        # A trim band low on each side wall (its twin stays on the floor side when flipped) and
        # ceiling lamps: upside down, the room shows it.
        for side, x in (("East", HALF_WIDTH - 0.02), ("West", -HALF_WIDTH + 0.02)):
            box(room, "Trim" + side, (x - 0.02, x + 0.02), (0.6, 0.9), (SOUTH_Z, NORTH_Z), "WallTrim", solid=False)
        for i, z in enumerate((-8.0, -2.5, 2.5, 8.0)):
            shape(room, "Lamp%d" % (i + 1), "Cylinder", (0, CEILING_Y - 0.08, z), (1.4, 0.08, 1.4), "Lamp",
                  shadows=False)
        sun = child(room, "Sun", (0, CEILING_Y - 1, 0), (58, 25, 0))
        sun.comp("Light", color=(1, 0.96, 0.9, 1), intensity=0.9, shadows=True)

    # --- Ledges, end walls, the secret niche ------------------------------------------------------
    def build_ledges_and_walls(self):
        s = self.scene
        g = s.root(Obj("Ledges"))
        box(g, "StartLedge", (-HALF_WIDTH, HALF_WIDTH), (PIT_Y, FLOOR_Y), (SOUTH_Z, PIT_SOUTH), "Floor")
        box(g, "DoorLedge", (-HALF_WIDTH, HALF_WIDTH), (PIT_Y, FLOOR_Y), (PIT_NORTH, NORTH_Z), "Floor")
        self.start_point = child(g, "StartPoint", START)
        self.rig_start = child(g, "RigStartPoint", START)

        walls = s.root(Obj("EndWalls"))
        low, high = PIT_Y - WALL, CEILING_Y + WALL
        sz = (SOUTH_Z - WALL, SOUTH_Z)
        # South wall with the niche opening (level 12's second exit waits inside).
        box(walls, "SouthWest", (-HALF_WIDTH, FINISH2_X[0]), (low, high), sz, "Wall")
        box(walls, "SouthEast", (FINISH2_X[1], HALF_WIDTH), (low, high), sz, "Wall")
        box(walls, "SouthLintel", FINISH2_X, (2.6, high), sz, "Wall")
        box(walls, "SouthSill", FINISH2_X, (low, FLOOR_Y), sz, "Wall")
        niche_z = (SOUTH_Z - 2.2, SOUTH_Z - WALL)
        nx = (FINISH2_X[0] - 0.3, FINISH2_X[1] + 0.3)
        box(walls, "NicheFloor", nx, (FLOOR_Y - 0.5, FLOOR_Y), niche_z, "Floor")
        box(walls, "NicheRoof", nx, (2.6, 2.9), niche_z, "WallTrim")
        box(walls, "NicheBack", nx, (FLOOR_Y, 2.6), (niche_z[0] - 0.3, niche_z[0]), "WallTrim")
        box(walls, "NicheWest", (nx[0], FINISH2_X[0]), (FLOOR_Y, 2.6), niche_z, "WallTrim")
        box(walls, "NicheEast", (FINISH2_X[1], nx[1]), (FLOOR_Y, 2.6), niche_z, "WallTrim")
        finish2 = group(walls, "Finish2", active=False)
        zone(finish2, "Zone", FINISH2_X, (FLOOR_Y, 2.5), (niche_z[0], niche_z[1] - 0.4), "Finish")
        shape(finish2, "Sign", "Cube", ((FINISH2_X[0] + FINISH2_X[1]) / 2, 2.3, niche_z[0] + 0.02),
              (1.2, 0.3, 0.04), "Exit", shadows=False)
        self.finish2 = finish2
        # The keypad's code, on the west wall above the door ledge.
        poster = group(walls, "Poster")
        box(poster, "Sheet", (-HALF_WIDTH, -HALF_WIDTH + 0.03), (1.9, 3.5), (6.2, 8.9), "Poster", solid=False)
        digits(poster, "Code", KEYPAD_CODE, (-HALF_WIDTH + 0.05, 2.2, 6.5), (0, 0, 1), (0, 1, 0), 1.0)

    # --- The exit wall, the door, the wall that lies (17), the finish zone ------------------------
    def build_exit(self):
        s = self.scene
        ex = s.root(Obj("Exit"))
        leaf_centre = (DOOR_X, DOOR_HEIGHT / 2, NORTH_Z + WALL / 2)
        ex.place(sub(leaf_centre, DOOR_REST))
        low, high = PIT_Y - WALL, CEILING_Y + WALL
        nz = (NORTH_Z, NORTH_Z + WALL)
        d0, d1 = DOOR_X - DOOR_WIDTH / 2, DOOR_X + DOOR_WIDTH / 2
        box(ex, "WallWest", (-HALF_WIDTH, d0), (low, high), nz, "Wall")
        box(ex, "WallEastPart", (WALL_EXIT_X[1], HALF_WIDTH), (low, high), nz, "Wall")
        box(ex, "Lintel", (d0, WALL_EXIT_X[1]), (DOOR_HEIGHT, high), nz, "Wall")
        box(ex, "Sill", (d0, WALL_EXIT_X[1]), (low, FLOOR_Y), nz, "Wall")
        self.wall_exit = box(ex, "WallExit", WALL_EXIT_X, (FLOOR_Y, DOOR_HEIGHT), nz, "Wall", mesh_collider=True)
        for side, x in (("West", d0 - 0.08), ("East", d1 + 0.08)):
            box(ex, "Jamb" + side, (x - 0.08, x + 0.08), (FLOOR_Y, DOOR_HEIGHT + 0.1), (NORTH_Z - 0.06, NORTH_Z),
                "DoorFrame", solid=False)
        # The door slides into the wall; its collider goes with it (level 8), the knock tag is on it.
        door = ex.add(Obj("Door", tag="Door", position=DOOR_REST))
        door.comp("Animation", clip=Asset("DoorOpen"), playAutomatically=False)
        door.comp("BoxCollider", size=(DOOR_WIDTH, DOOR_HEIGHT, 0.2))
        door.comp("AudioSource", playOnAwake=False, spatialBlend=0.8, volume=1.0)
        door.comp("AnimationEvents", _audio=door, _open=Asset("door_open"), _close=Asset("door_close"))
        shape(door, "Leaf", "Cube", leaf_centre, (DOOR_WIDTH, DOOR_HEIGHT, 0.2), "Door")
        shape(door, "Handle", "Cube", add(leaf_centre, (0.8, -0.2, -0.14)), (0.1, 0.35, 0.08), "Plinth")
        self.door = door
        # The room behind the door, reached through the door or, on level 17, through the wall.
        vx, vz = VESTIBULE_X, VESTIBULE_Z
        box(ex, "VestibuleFloor", vx, (FLOOR_Y - 0.5, FLOOR_Y), vz, "Floor")
        box(ex, "VestibuleRoof", vx, (3.0, 3.3), vz, "WallTrim")
        box(ex, "VestibuleWest", (vx[0] - 0.3, vx[0]), (FLOOR_Y, 3.0), vz, "WallTrim")
        box(ex, "VestibuleEast", (vx[1], vx[1] + 0.3), (FLOOR_Y, 3.0), vz, "WallTrim")
        box(ex, "VestibuleBack", vx, (FLOOR_Y, 3.0), (vz[1], vz[1] + 0.3), "Exit")
        zone(ex, "Finish", (vx[0] + 0.1, vx[1] - 0.1), (FLOOR_Y, 2.6), (vz[0] + 0.4, vz[1] - 0.1), "Finish")
        # Level 49: crossing this line alive with the door open shuts it; jump over it.
        last = zone(ex, "LastPoint", (-HALF_WIDTH, HALF_WIDTH), (FLOOR_Y, 0.2), LAST_POINT_Z, "LastPoint",
                    material="LastPoint")
        self.last_point_look = last.children[0]

    # --- The pit, the bridge, the steps, the courses ----------------------------------------------
    def build_pit(self):
        s = self.scene
        pit = s.root(Obj("Pit"))
        zone(pit, "Death", (-HALF_WIDTH, HALF_WIDTH), (PIT_Y, PIT_Y + 0.15), (PIT_SOUTH, PIT_NORTH), "death")
        # The glow marks the deadly floor; it stays when the room's shell turns over (level 25).
        box(pit, "Glow", (-HALF_WIDTH, HALF_WIDTH), (PIT_Y, PIT_Y + 0.02), (PIT_SOUTH, PIT_NORTH), "PitFloor",
            solid=False, shadows=False)
        self.platform1 = box(pit, "Platform1", BRIDGE_X, (FLOOR_Y - 0.5, FLOOR_Y), PLATFORM1_Z, "Bridge")
        self.platform2 = box(pit, "Platform2", BRIDGE_X, (FLOOR_Y - 0.5, FLOOR_Y), PLATFORM2_Z, "Bridge")
        self.platform3 = box(pit, "Platform3", PLATFORM3[0], (STEP_TOP - 0.5, STEP_TOP), PLATFORM3[1], "Step")
        self.platform4 = box(pit, "Platform4", PLATFORM4[0], (STEP_TOP - 0.5, STEP_TOP), PLATFORM4[1], "Step")

        # Level 39: from the start ledge to the button platform, and on toward the door ledge.
        mini = group(pit, "MiniParkour", active=False)
        bx = (BUTTON[0] - 0.5, BUTTON[0] + 0.5)
        # The last block is a step down off the button platform, reaching north past the ledge's
        # rim, so the jump on to the door ledge starts with nothing above the head.
        north = BUTTON[2] + PLATFORM_SIDE / 2
        for i, (top, z0, z1) in enumerate([(0.3, -4.2, -3.4), (1.0, -2.6, -1.8),
                                           (BUTTON[1] - STEP_OFFSET, north, LEDGE_Z[1] + 1.1)]):
            box(mini, "Block%d" % (i + 1), bx, (top - 0.4, top), (z0, z1), "MiniParkour")
        self.mini = mini

        # Level 40 (and on): along the west wall over the pit, up and down; the pit is bare then.
        big = group(pit, "BigParkour", active=False)
        course = BIG_COURSE
        for i, (x, top, z) in enumerate(course):
            box(big, "Block%d" % (i + 1), (x - 0.55, x + 0.55), (top - 0.4, top), (z - 0.55, z + 0.55), "BigParkour")
        self.big = big

        # Level 42: an invisible path from the start ledge to the button platform. It begins where
        # the bridge's invisible wall ends and runs on to the east wall, so a leap anywhere off the
        # ledge's east part, toward the button, finds it.
        inv = group(pit, "Invisible", active=False)
        ix = (BUTTON[0] - 1.1, HALF_WIDTH)
        box(inv, "Walk", ix, (FLOOR_Y - 0.3, FLOOR_Y), (PIT_SOUTH, -2.2))
        box(inv, "Step", ix, (STEP_TOP - 0.3, STEP_TOP), (-2.2, -1.4))
        # The bridge is shut by a wall one cannot see: the invisible path is the way.
        self.bridge_block(inv, "Wall", None, ix[0] - 0.3)
        self.invisible = inv

        # Level 43: a wall standing on platform 3; go round by the door ledge and platform 4.
        self.extra_wall = box(pit, "ExtraWall", PLATFORM3[0], (STEP_TOP, LEDGE_UNDERSIDE - 0.1), PLATFORM3[1],
                              "Wall", active=False)

        # The pit's mist (hidden on 50 and 52): one see-through layer, as a software rasteriser
        # pays for every layer over every pixel of the pit.
        fog = group(pit, "Fog")
        shape(fog, "Layer1", "Cube", (0, PIT_Y + 0.8, 0), (2 * HALF_WIDTH, 0.02, PIT_NORTH - PIT_SOUTH), "Mist",
              shadows=False)
        self.fog = fog

    def bridge_block(self, parent, name, material, east):
        """A wall across the bridge's south end, from so near the west wall that no player passes
        there to `east`, far enough over the pit that no jump round its end lands on the bridge."""
        return box(parent, name, (-HALF_WIDTH + 1.0, east), (FLOOR_Y, BRIDGE_BLOCK_TOP),
                   (PIT_SOUTH + 0.3, PIT_SOUTH + 0.5), material)

    # --- The button platform with the red button ---------------------------------------------------
    def build_button_platform(self):
        s = self.scene
        pivot = s.root(Obj("PlatformPivot"))
        pivot.place(BUTTON, (-90, 0, 0))  # the platform's local z is up: level 36 turns it about z
        plat = pivot.add(Obj("ButtonPlatform"))
        half = PLATFORM_SIDE / 2
        plat.comp("BoxCollider", size=(PLATFORM_SIDE, PLATFORM_SIDE, PLATFORM_THICKNESS),
                  center=(0, 0, -PLATFORM_THICKNESS / 2))
        slab = plat.add(Obj("Slab", position=(0, 0, -PLATFORM_THICKNESS / 2),
                            scale=(PLATFORM_SIDE, PLATFORM_SIDE, PLATFORM_THICKNESS)))
        slab.comp("MeshRenderer", mesh="Cube", material=Asset("ButtonPlatform"))
        stripe = plat.add(Obj("Stripe", position=(0, half - 0.1, 0.005), scale=(PLATFORM_SIDE, 0.12, 0.01)))
        stripe.comp("MeshRenderer", mesh="Cube", material=Asset("Plinth"), castShadows=False)
        self.btn_platform = plat

        mount = plat.add(Obj("ButtonMount"))
        base_pos, _, _ = RED_BASE
        mount_rot = euler_to_matrix((0, MOUNT_YAW, 0))
        mount.place(sub(BUTTON, apply(mount_rot, base_pos)), (0, MOUNT_YAW, 0))
        self.mount = mount
        # Level 1's place for the mount: beside it, so its local pose is the one to take.
        self.mount_level1 = plat.add(Obj("ButtonMountLevel1"))
        self.mount_level1.place(sub(LEVEL1_BUTTON, apply(mount_rot, base_pos)), (0, MOUNT_YAW, 0))
        red = mount.add(Obj("RedButton", position=base_pos))
        self.red_button = red
        trigger, cap = self.button(red, "Button", "StopRed")
        self.main_btn, self.red_cap = trigger, cap

    def button(self, prop, name, cap_material):
        """A floor button under `prop`: a plinth one can stand on, the trigger object that carries
        ButtonTrigger and the "Pickup" tag, and the cap that sinks when pressed."""
        plinth = prop.add(Obj("Plinth", position=(0, 0.04, 0), scale=(1.0, 0.08, 1.0)))
        plinth.comp("MeshRenderer", mesh="Cylinder", material=Asset("Plinth"))
        plinth.comp("BoxCollider", size=(0.9, 1, 0.9))
        trig = prop.add(Obj(name, tag="Pickup"))
        cap = trig.add(Obj("Cap", position=(0, 0.11, 0), scale=(0.75, 0.03, 0.75)))
        cap.comp("MeshRenderer", mesh="Cylinder", material=Asset(cap_material))
        trig.comp("ButtonTrigger", _button=cap)
        trig.comp("BoxCollider", size=BUTTON_TRIGGER, center=(0, BUTTON_TRIGGER[1] / 2, 0), isTrigger=True)
        return trig, cap

    def floor_button(self, parent, name, position, material, active=False):
        prop = child(parent, name, position, active=active)
        trig, _ = self.button(prop, "Button", material)
        return prop, trig

    # --- The high ledge over the button, the slot, the tower up the east wall ----------------------
    def build_high_ledge(self):
        s = self.scene
        g = s.root(Obj("HighLedge"))
        ceiling_button = self.red_pose_world(RED_CEILING)[0]
        sx = (ceiling_button[0] - SLOT_WIDTH / 2, ceiling_button[0] + SLOT_WIDTH / 2)
        sz = (ceiling_button[2] - SLOT_LENGTH / 2 - 0.05, ceiling_button[2] + SLOT_LENGTH / 2 - 0.05)
        slot_top = ceiling_button[1]
        hx = (BUTTON[0] - SHAFT / 2, BUTTON[0] + SHAFT / 2)
        # The ledge in pieces around two holes: the shaft right through it over the button, and
        # the slot up into its underside where level 47's button hangs.
        box(g, "TopSouth", LEDGE_X, (slot_top, LEDGE_TOP), (LEDGE_Z[0], SHAFT_Z[0]), "Ledge")
        box(g, "TopNorth", LEDGE_X, (LEDGE_UNDERSIDE, LEDGE_TOP), (SHAFT_Z[1], LEDGE_Z[1]), "Ledge")
        box(g, "ShaftWest", (LEDGE_X[0], hx[0]), (LEDGE_UNDERSIDE, LEDGE_TOP), SHAFT_Z, "Ledge")
        box(g, "ShaftEast", (hx[1], LEDGE_X[1]), (LEDGE_UNDERSIDE, LEDGE_TOP), SHAFT_Z, "Ledge")
        low = (LEDGE_UNDERSIDE, slot_top)
        box(g, "UnderWest", (LEDGE_X[0], sx[0]), low, (LEDGE_Z[0], SHAFT_Z[0]), "Ledge")
        box(g, "UnderEast", (sx[1], LEDGE_X[1]), low, (LEDGE_Z[0], SHAFT_Z[0]), "Ledge")
        box(g, "UnderSouth", sx, low, (LEDGE_Z[0], sz[0]), "Ledge")
        box(g, "UnderNorth", sx, low, (sz[1], SHAFT_Z[0]), "Ledge")
        self.shaft = (hx, SHAFT_Z)
        self.slot = (sx, sz, low)
        tower = group(g, "Tower")
        for i, (top, z0, z1) in enumerate(TOWER_STEPS):
            bottom = FLOOR_Y if z0 >= PIT_NORTH else top - 0.5
            box(tower, "Step%d" % (i + 1), TOWER_X, (bottom, top), (z0, z1), "Tower")
        # Level 45's helper: stepping here lets the ball roll down onto the button.
        plate = zone(g, "Plate", (6.9, 7.7), (LEDGE_TOP, LEDGE_TOP + 0.3), (-3.3, -2.5), "basket3")
        look = shape(g, "PlateLook", "Cylinder", (7.3, LEDGE_TOP + 0.02, -2.9), (0.8, 0.02, 0.8), "Plate",
                     shadows=False)
        self.plate = [plate, look]

    def red_pose_world(self, pose):
        """World position and up direction of the red button under one of its level poses."""
        local, rot, scale = pose
        pos = self.mount.to_world(local)
        up = apply(self.mount.world_rotation(), apply(euler_to_matrix(rot), (0, 1, 0)))
        return pos, up, scale

    # --- Hazards: spikes, the strip beside the button, the ball, the loose wall -------------------
    def build_hazards(self):
        s = self.scene
        hz = s.root(Obj("Hazards"))
        # A spike strip beside the button: dying there leaves the body on the button (5, 34, 46).
        strip_x = (BUTTON[0] + 0.75, BUTTON[0] + 1.25)
        strip = zone(hz, "SpikeStrip", strip_x, (BUTTON[1], BUTTON[1] + 0.4), (-0.8, 0.8), "death")
        self.strip = strip
        for i, z in enumerate((-0.55, 0.0, 0.55)):
            shape(strip, "Tooth%d" % (i + 1), "Cube", ((strip_x[0] + strip_x[1]) / 2, BUTTON[1] + 0.15, z),
                  (0.18, 0.3, 0.18), "SpikeTip", (45, 0, 45))

        # Spike groups over the bridge; their release zones are the first entries of `_triggers`,
        # so they only come down on level 15 ("Watch the ceiling").
        spikes = group(hz, "Spikes")
        self.spike_groups = []
        for gi, z in enumerate((0.5, 4.2)):
            g = group(spikes, "Group%d" % (gi + 1))
            bodies = []
            for i, x in enumerate((-4.2, -3.0, -1.8)):
                sp = child(g, "Spike%d" % (i + 1), (x, 8.2, z + 0.3 * (i - 1)), tag="death")
                sp.comp("Rigidbody", mass=4.0, isKinematic=True)
                sp.comp("CapsuleCollider", radius=0.12, height=1.0)
                shape(sp, "Shaft", "Capsule", (x, 8.2, z + 0.3 * (i - 1)), (0.24, 0.5, 0.24), "Spike")
                shape(sp, "Tip", "Sphere", (x, 7.72, z + 0.3 * (i - 1)), (0.16, 0.16, 0.16), "SpikeTip")
                bodies.append(sp)
            self.spike_groups.append(bodies)
        # Group 3 is the ball on the ramp (tag "Zone": rolling over the button presses it).
        ramp = group(hz, "Ramp")
        self.ramp = ramp
        (tx, ty), (bx, by) = RAMP_TOP, RAMP_BOTTOM
        length = math.hypot(tx - bx, ty - by)
        angle = math.degrees(math.atan2(ty - by, tx - bx))
        mid = ((tx + bx) / 2, (ty + by) / 2 - 0.1, 0.0)
        r = child(ramp, "Slope", mid, (0, 0, angle))
        r.scale = (length, 0.2, 0.8)
        r.comp("MeshRenderer", mesh="Cube", material=Asset("Step"))
        r.comp("BoxCollider", size=(1, 1, 1))
        for side, z in (("North", 0.45), ("South", -0.45)):
            rail = child(ramp, "Rail" + side, (mid[0], mid[1] + 0.2, z), (0, 0, angle))
            rail.scale = (length, 0.25, 0.08)
            rail.comp("MeshRenderer", mesh="Cube", material=Asset("Plinth"))
            rail.comp("BoxCollider", size=(1, 1, 1))
        ball_pos = (tx - 0.35, ty + 0.05 + 0.25, 0.0)
        ball = child(ramp, "Ball", ball_pos, tag="Zone")
        ball.comp("Rigidbody", mass=6.0, isKinematic=True)
        ball.comp("SphereCollider", radius=0.25)
        shape(ball, "Look", "Sphere", ball_pos, (0.5, 0.5, 0.5), "Ball")
        self.spike_groups.append([ball])

        # The loose wall (level 18): kinematic at every setup; free, it tips into the shaft and
        # falls onto the button. Its mount leans it over the rim, its foot flush with it.
        mount = group(hz, "LooseWallMount")
        foot = (BUTTON[0], LEDGE_TOP + 0.01, SHAFT_Z[0] - LOOSE_WALL_SIZE[2] / 2)
        # The wall's origin is its middle: a body turns about its origin, so one at the foot would
        # always rock back upright.
        tilt = (LOOSE_WALL_TILT, 0, 0)
        middle = add(foot, apply(euler_to_matrix(tilt), (0, LOOSE_WALL_SIZE[1] / 2, 0)))
        mount.place(sub(middle, LOOSE_WALL_REST), tilt)
        wall = mount.add(Obj("LooseWall", tag="Zone", position=LOOSE_WALL_REST))
        wall.comp("Rigidbody", mass=30.0, isKinematic=True)
        wall.comp("BoxCollider", size=LOOSE_WALL_SIZE)
        look = wall.add(Obj("Look", scale=LOOSE_WALL_SIZE))
        look.comp("MeshRenderer", mesh="Cube", material=Asset("WallTrim"))
        self.loose_wall = wall

        # `_triggers`: active only on level 15, a trap corridor from the start to the button.
        traps = group(hz, "Traps")
        t1 = zone(traps, "Release1", BRIDGE_X, (FLOOR_Y, 2.0), (-4.5, -3.8), "basket", active=False)
        t2 = zone(traps, "Release2", BRIDGE_X, (FLOOR_Y, 2.0), (1.0, 1.6), "basket2", active=False)
        t3 = zone(traps, "Laser", (PLATFORM3[0][0], PLATFORM3[0][1]), (STEP_TOP + 0.35, STEP_TOP + 0.5),
                  (LASER_Z - 0.05, LASER_Z + 0.05), "death", active=False, material="Laser")
        self.triggers = [t1, t2, t3]

    # --- Props shown on some levels -----------------------------------------------------------------
    def build_props(self):
        s = self.scene
        props = s.root(Obj("Props"))
        # Keypad (29): a panel on the exit wall, east of the wall that lies.
        kp = child(props, "Keypad", (2.6, 1.5, NORTH_Z - 0.06), tag="keypad", active=False)
        kp.comp("BoxCollider", size=(0.5, 0.7, 0.12))
        kp.comp("keypad", objectToEnable=None, curPassword=KEYPAD_CODE)
        shape(kp, "Case", "Cube", (2.6, 1.5, NORTH_Z - 0.06), (0.5, 0.7, 0.12), "Keypad")
        # A small screen over three columns of four keys: it reads as a keypad from across the room.
        shape(kp, "Screen", "Cube", (2.6, 1.74, NORTH_Z - 0.13), (0.36, 0.1, 0.02), "KeypadScreen", shadows=False)
        for i in range(12):
            col, row = i % 3, i // 3
            shape(kp, "Key%d" % (i + 1), "Cube", (2.6 + (col - 1) * 0.12, 1.59 - row * 0.11, NORTH_Z - 0.13),
                  (0.09, 0.08, 0.02), "KeypadKeys", shadows=False)
        self.keypad_prop = kp

        # Lever (31): a tap from within 3 units pulls it and opens the door.
        lever = child(props, "Lever", LEVER, tag="coin", active=False)
        lever.comp("BoxCollider", size=(0.6, 1.4, 0.6), center=(0, 0.7, 0))
        lever.comp("Animation", clip=Asset("LeverPull"), playAutomatically=False)
        shape(lever, "Base", "Cube", add(LEVER, (0, 0.15, 0)), (0.6, 0.3, 0.6), "Plinth")
        handle = child(lever, "Handle", add(LEVER, (0, 0.3, 0)), (-40, 0, 0))
        arm = handle.add(Obj("Arm", position=(0, 0.45, 0), scale=(0.1, 0.45, 0.1)))
        arm.comp("MeshRenderer", mesh="Cylinder", material=Asset("Lever"))
        knob = handle.add(Obj("Knob", position=(0, 0.9, 0), scale=(0.2, 0.2, 0.2)))
        knob.comp("MeshRenderer", mesh="Sphere", material=Asset("Lever"))
        self.lever = lever

        # Buttons 2 and 3 (33, 34), "1" and "2" (44, with the red button third).
        self.btn2, self.btn2_trigger = self.floor_button(props, "Button2", BUTTON2, "BlueCap")
        self.btn3, self.btn3_trigger = self.floor_button(props, "Button3", BUTTON3, "BlueCap")
        self.btn4, _ = self.floor_button(props, "1", BUTTON_ONE, "GoGreen")
        self.btn5, _ = self.floor_button(props, "2", BUTTON_TWO, "GoGreen")
        # Each of level 44's buttons has a sign with its place in the order, standing behind it as
        # one comes to it: "1" from the start, "2" on the door ledge, "3" by the red button.
        sign(self.btn4, "Sign", "1", add(BUTTON_ONE, (1.0, 0, 0)), (-1, 0, 0))
        sign(self.btn5, "Sign", "2", add(BUTTON_TWO, (0, 0, 1.0)), (0, 0, -1))
        sign(self.btn5, "SignRed", "3", add(BUTTON, (0, 0, -1.05)), (0, 0, 1))

        # The moon: scaled per level, huge on 50.
        moon = child(props, "Moon", SCENE_OBJ)
        moon.scale = (SCENE_OBJ_SCALE,) * 3
        moon.comp("MeshRenderer", mesh="Sphere", material=Asset("Moon"))
        moon.comp("SphereCollider", radius=0.5)
        self.moon = moon

        # Level 50's haze, level 52's golden motes.
        fog2 = group(props, "Fog2", active=False)
        for i, y in enumerate((1.2, 2.6, 4.0, 5.4, 6.8)):
            shape(fog2, "Layer%d" % (i + 1), "Cube", (0, y, 0), (2 * HALF_WIDTH, 0.02, NORTH_Z - SOUTH_Z), "Haze",
                  shadows=False)
        self.fog2 = fog2
        fog3 = group(props, "Fog3", active=False)
        for i in range(12):
            x = DOOR_X - 3 + (i % 4) * 2.0
            z = 6.0 + (i // 4) * 1.6
            shape(fog3, "Mote%d" % (i + 1), "Sphere", (x, 1.0 + (i * 0.37) % 2.0, z), (0.14, 0.14, 0.14), "Gold",
                  shadows=False)
        self.fog3 = fog3

    # --- Props for some levels only -----------------------------------------------------------------
    def build_level_props(self):
        """Props that would open a way round other levels' tricks, or that only teach one level,
        are switched on for their own levels alone by a LevelProps on an object that stays on."""
        g = self.scene.root(Obj("LevelProps"))
        # Level 3: a button on a post in plain sight at the start: a tap on it presses the red one.
        post_at = add(START, (0.6, 0, 1.6))
        near = group(g, "NearButton", post_at, tag="Pickup")
        near.comp("BoxCollider", size=(0.5, 1.0, 0.5), center=(0, 0.5, 0))
        shape(near, "Post", "Cube", add(post_at, (0, 0.5, 0)), (0.5, 1.0, 0.5), "Plinth")
        shape(near, "Cap", "Cylinder", add(post_at, (0, 1.02, 0)), (0.4, 0.03, 0.4), "StopRed", shadows=False)
        # Level 6: the bridge is shut; the way is a long, light jump from the start ledge over the
        # pit to platform 3.
        shut = self.bridge_block(g, "ShutBridge", "WallTrim", BRIDGE_X[1] + 1.2)
        # Level 26: the red button's light is repeated on two low lamps beside the bridge, one at
        # its start and one past its end, in view from the start and from the bridge, below the
        # overlay's buttons; on platform 3 the button's own cap is in sight.
        signals = group(g, "Signals")
        lamps = []
        for i, (x, foot, lamp, z) in enumerate(((BRIDGE_X[1] + 0.6, PIT_Y, FLOOR_Y + 0.9, PIT_SOUTH + 1.5),
                                                (BRIDGE_X[1] + 0.6, FLOOR_Y, FLOOR_Y + 0.9, PIT_NORTH + 0.6))):
            post = (lamp - 0.15 - foot) / 2
            shape(signals, "Post%d" % (i + 1), "Cylinder", (x, foot + post, z), (0.08, post, 0.08), "Plinth")
            lamps.append(shape(signals, "Lamp%d" % (i + 1), "Sphere", (x, lamp, z), (0.34, 0.34, 0.34),
                               "StopRed", shadows=False))
        signals.comp("LightRepeater", _source=self.red_cap, _lamps=lamps)
        flip = self.build_flip_way()
        g.comp("LevelPlace", _levels=[1], _object=self.mount, _there=self.mount_level1)
        for levels, objects in (([3], [near]), ([6, 25], [shut]), ([26], [signals]),
                                ([25], [flip]),                     # the way the flip brings down
                                ([5, 34, 46], [self.strip]),        # a body left beside the button
                                ([45], [self.ramp] + self.plate),   # the ball rolls onto the button
                                ([49], [self.last_point_look])):    # a glowing line means nothing elsewhere
            g.comp("LevelProps", _levels=levels, _objects=objects)

    def build_flip_way(self):
        """Level 25: a walkway hung under the ceiling on posts, inside the shell, so the flip turns
        it over into a bridge along the east wall with a step up to the button platform. The usual
        bridge is shut on that level, so only the turned-over room leads to the button."""
        g = group(self.room, "FlipWay")
        east = (FLIP_BRIDGE_X[0], HALF_WIDTH)
        box(g, "Walk", east, *flipped((FLOOR_Y - 0.5, FLOOR_Y), (PIT_SOUTH, PIT_NORTH)), "Bridge")
        step_x = (BUTTON[0] + PLATFORM_SIDE / 2, HALF_WIDTH)
        box(g, "Step", step_x, *flipped((FLOOR_Y, STEP_TOP), (-1.0, 1.0)), "Step")
        for i, z in enumerate((-3.5, 3.5)):
            ys, zs = flipped((PIT_Y, FLOOR_Y - 0.5), (z - 0.2, z + 0.2))
            box(g, "Post%d" % (i + 1), (east[0] + 0.3, east[0] + 0.7), ys, zs, "WallTrim")
        self.flip_way = g
        return g

    # --- The player ----------------------------------------------------------------------------------
    def build_player(self):
        s = self.scene
        p = s.root(Obj("Player", tag="Player", layer=PLAYER_LAYER, position=START))
        self.player = p
        # The first child heads a dead body: the model, which turns toward the walking direction.
        model = p.add(Obj("Model", layer=PLAYER_LAYER))
        body_look = model.add(Obj("Body", layer=PLAYER_LAYER, active=False))
        self.figure(body_look, "Player")
        limbs = model.add(Obj("Limbs", layer=PLAYER_LAYER, active=False))
        for name, x in (("LegL", -0.15), ("LegR", 0.15)):
            leg = limbs.add(Obj(name, layer=PLAYER_LAYER, position=(x, 0.9, 0)))
            look = leg.add(Obj("Look", layer=PLAYER_LAYER, position=(0, -0.45, 0), scale=(0.22, 0.45, 0.22)))
            look.comp("MeshRenderer", mesh="Capsule", material=Asset("Player"))
        for name, x in (("ArmL", -0.38), ("ArmR", 0.38)):
            arm = limbs.add(Obj(name, layer=PLAYER_LAYER, position=(x, 1.55, 0)))
            look = arm.add(Obj("Look", layer=PLAYER_LAYER, position=(0, -0.35, 0), scale=(0.16, 0.35, 0.16)))
            look.comp("MeshRenderer", mesh="Capsule", material=Asset("PlayerSkin"))
        ragdoll = []
        for name, pos, radius in (("Hips", (0, 1.0, 0), 0.22), ("Chest", (0, 1.4, 0), 0.25), ("Skull", (0, 1.8, 0), 0.16)):
            part = model.add(Obj(name, layer=PLAYER_LAYER, position=pos))
            part.comp("Rigidbody", mass=8.0, isKinematic=True, useGravity=False)
            part.comp("SphereCollider", radius=radius, enabled=False)
            ragdoll.append(part)
        model.comp("Animator", controller=Asset("Character"))
        # The probe's own sizes: a step more than about a unit above the ground is silent.
        model.comp("Steps", _stone=STONE_STEPS, _audio=None, _jumpStone=Asset("jump"))
        steps_audio = model.add(Obj("StepAudio", layer=PLAYER_LAYER))
        steps_audio.comp("AudioSource", playOnAwake=False, spatialBlend=0.0, volume=0.6)
        model.get("Steps").fields["_audio"] = steps_audio
        self.model = model

        head = p.add(Obj("Head", layer=PLAYER_LAYER, position=(0, HEAD_HEIGHT, 0)))
        view = head.add(Obj("View", tag="LensmoorTarget", layer=PLAYER_LAYER, rotation=(VIEW_PITCH, 0, 0)))
        self.head, self.view = head, view
        rig = p.add(Obj("Rig", layer=PLAYER_LAYER))
        rig.comp("VirtualCamera", follow=view, priority=10, cameraDistance=0.0, dampingIntoCollision=0.0,
                 dampingFromCollision=0.0, cameraRadius=0.2, collideAgainst=GROUND_LAYERS, dutch=0.0)
        self.rig = rig
        run = p.add(Obj("RunSound", layer=PLAYER_LAYER))
        run.comp("AudioSource", clip=Asset("step_stone_1"), loop=False, playOnAwake=False, volume=1.0,
                 spatialBlend=0.0)
        jump = p.add(Obj("JumpSound", layer=PLAYER_LAYER))
        jump.comp("AudioSource", clip=Asset("jump"), playOnAwake=False, spatialBlend=0.0)

        p.comp("CharacterController", radius=PLAYER_RADIUS, height=PLAYER_HEIGHT, center=(0, PLAYER_HEIGHT / 2, 0),
               skinWidth=0.08, stepOffset=STEP_OFFSET, slopeLimit=45.0)
        p.comp("CapsuleCollider", radius=TRIGGER_RADIUS, height=TRIGGER_HEIGHT, center=(0, PLAYER_HEIGHT / 2, 0),
               isTrigger=True)
        p.comp("Rigidbody", isKinematic=True, useGravity=False, mass=70.0)
        p.comp("PlayerController", _death=Asset("death"), _sound=run, _jump=jump, _runAudio=run,
               player_setup_head=head, _camera=view, _inputControl=None, _inputs=p, _startPoint=self.rig_start,
               _anim=model, _charCfg=p, _firstPerson=p, _rigidbody=p)
        p.comp("FirstPersonController", MoveSpeed=4.0, SprintSpeed=6.0, SpeedChangeRate=10.0, JumpHeight=JUMP_HEIGHT,
               Gravity=-15.0, JumpTimeout=0.1, FallTimeout=0.15, GroundedOffset=-0.14, GroundedRadius=0.45,
               GroundLayers=GROUND_LAYERS, LensmoorCameraTarget=view, _groundZ=0.0)
        p.comp("PelmoraInputs", _player=p, _steps=model, analogMovement=False)
        p.comp("r_CharacterConfig", _ragdoll=ragdoll, _steps=model, m_script=[], m_LocalObjects=[],
               _cameraVirtual=rig)
        p.comp("FpsCamera")
        view.comp("FpsCamera")
        p.comp("BasicRigidBodyPush", canPush=True, strength=1.1, pushLayers=1)

    def figure(self, parent, material):
        """A simple standing figure: torso and head (legs and arms are the animated limbs)."""
        torso = parent.add(Obj("Torso", layer=parent.layer, position=(0, 1.3, 0), scale=(0.6, 0.45, 0.35)))
        torso.comp("MeshRenderer", mesh="Capsule", material=Asset(material))
        head = parent.add(Obj("HeadLook", layer=parent.layer, position=(0, 1.85, 0), scale=(0.36, 0.36, 0.36)))
        head.comp("MeshRenderer", mesh="Sphere", material=Asset("PlayerSkin"))

    def build_body_template(self):
        s = self.scene
        body = s.template(Obj("PlayerDead", layer=BODY_LAYER))
        body.comp("Rigidbody", mass=60.0, isKinematic=False, useGravity=True)
        body.comp("BoxCollider", size=(0.6, 1.8, 0.45))
        body.comp("BoxCollider", size=(0.9, 2.0, 0.8), isTrigger=True)
        body.comp("PlayerDead")
        # The body slumps as it lands: a thud if the player fell on the ground, and once it lies
        # still the move input stops and the player's rig is put back in its living state (the
        # player is back at the start and has just got control again).
        body.comp("Animation", clip=Asset("BodyFall"), playAutomatically=True)
        # The thud plays on the room's effects source, so the sound switch silences it with the rest.
        body.comp("Simple", _steps=STONE_STEPS, _audio=self.sounds)
        # The body's centre is its pivot (it appears 1 unit above where the player stood).
        look = body.add(Obj("Look", layer=BODY_LAYER, position=(0, -1.0, 0)))
        torso = look.add(Obj("Torso", layer=BODY_LAYER, position=(0, 1.25, 0), scale=(0.6, 0.45, 0.35)))
        torso.comp("MeshRenderer", mesh="Capsule", material=Asset("Body"))
        head = look.add(Obj("HeadLook", layer=BODY_LAYER, position=(0, 1.8, 0), scale=(0.34, 0.34, 0.34)))
        head.comp("MeshRenderer", mesh="Sphere", material=Asset("Body"))
        for name, x in (("LegL", -0.15), ("LegR", 0.15)):
            leg = look.add(Obj(name, layer=BODY_LAYER, position=(x, 0.45, 0), scale=(0.22, 0.45, 0.22)))
            leg.comp("MeshRenderer", mesh="Capsule", material=Asset("Body"))
        self.body_template = body

    # --- Clips and the animator -------------------------------------------------------------------
    def build_clips(self):
        rest = list(DOOR_REST)
        open_pos = [rest[0] - DOOR_SLIDE, rest[1], rest[2]]
        t = DOOR_SECONDS
        clips = {
            "DoorOpen": {"length": t, "tracks": [{"path": "", "position": [[0] + rest, [t] + open_pos]}],
                         "events": [{"time": 0, "operation": "DoorOpen"}]},
            "DoorClose": {"length": t, "tracks": [{"path": "", "position": [[0] + open_pos, [t] + rest]}],
                          "events": [{"time": 0, "operation": "DoorClose"}]},
            "BodyFall": {"length": BODY_SETTLES,
                         "tracks": [{"path": "Look", "rotation": [[0, -25, 0, 0], [0.2, 0, 0, 0]]}],
                         "events": [{"time": 0.2, "operation": "Step"}, {"time": BODY_SETTLES, "operation": "Dead"}]},
            "LeverPull": {"length": 0.5, "tracks": [{"path": "Handle", "rotation": [[0, -40, 0, 0], [0.5, 40, 0, 0]]}]},
            "Idle": {"length": 2.0, "loop": True, "tracks": [
                {"path": "Limbs/ArmL", "rotation": [[0, 0, 0, 4], [1, 0, 0, 8], [2, 0, 0, 4]]},
                {"path": "Limbs/ArmR", "rotation": [[0, 0, 0, -4], [1, 0, 0, -8], [2, 0, 0, -4]]}]},
            "Run": {"length": 0.6, "loop": True, "tracks": [
                {"path": "Limbs/LegL", "rotation": [[0, 35, 0, 0], [0.3, -35, 0, 0], [0.6, 35, 0, 0]]},
                {"path": "Limbs/LegR", "rotation": [[0, -35, 0, 0], [0.3, 35, 0, 0], [0.6, -35, 0, 0]]},
                {"path": "Limbs/ArmL", "rotation": [[0, -30, 0, 0], [0.3, 30, 0, 0], [0.6, -30, 0, 0]]},
                {"path": "Limbs/ArmR", "rotation": [[0, 30, 0, 0], [0.3, -30, 0, 0], [0.6, 30, 0, 0]]}],
                "events": [{"time": 0.15, "operation": "StepSound"}, {"time": 0.45, "operation": "StepSound"}]},
            "RunStart": {"length": 0.2, "tracks": [
                {"path": "Limbs/LegL", "rotation": [[0, 0, 0, 0], [0.2, 35, 0, 0]]},
                {"path": "Limbs/LegR", "rotation": [[0, 0, 0, 0], [0.2, -35, 0, 0]]}],
                "events": [{"time": 0, "operation": "StepJump"}]},
            "Jump": {"length": 0.4, "tracks": [
                {"path": "Limbs/LegL", "rotation": [[0, 0, 0, 0], [0.2, -50, 0, 0], [0.4, -40, 0, 0]]},
                {"path": "Limbs/LegR", "rotation": [[0, 0, 0, 0], [0.2, -20, 0, 0], [0.4, -10, 0, 0]]},
                {"path": "Limbs/ArmL", "rotation": [[0, 0, 0, 0], [0.4, -150, 0, 0]]},
                {"path": "Limbs/ArmR", "rotation": [[0, 0, 0, 0], [0.4, -150, 0, 0]]}]},
        }
        self.scene.sections["clips"] = clips
        self.scene.sections["controllers"] = {"Character": {
            "parameters": {"run": False, "jump": False, "jumpStart": False},
            "layers": [{"name": "Base", "default": "idle",
                        "states": {"idle": {"clip": "Idle"}, "run": {"clip": "Run"}, "m_run 0": {"clip": "RunStart"},
                                   "jump": {"clip": "Jump"}},
                        "transitions": [
                            {"from": "idle", "to": "run", "conditions": [{"parameter": "run", "value": True}]},
                            {"from": "run", "to": "idle", "conditions": [{"parameter": "run", "value": False}]},
                            {"from": "idle", "to": "jump", "conditions": [{"parameter": "jump", "value": True}]},
                            {"from": "run", "to": "jump", "conditions": [{"parameter": "jump", "value": True}]},
                            {"from": "jump", "to": "idle", "conditions": [{"parameter": "jump", "value": False}]},
                            {"from": "m_run 0", "to": "run", "atEnd": True}]}]}}

    # --- Core: every reference its table names ------------------------------------------------------
    def wire_core(self):
        ui = self.ui
        self.core.comp(
            "Core",
            _player=self.player, _playerControl=self.player, _cameraRagdoll=self.ragdoll_camera,
            _playerUI=ui.root, _joystickImage=ui.joystick_image, _btnPointer=ui.look_area,
            _door=self.door, _button=self.main_btn, _startPoint=self.start_point,
            _playerPrefab=self.body_template, _playerDead=[], _textLevel=ui.level_labels[0],
            _sounds=self.sounds, _btnClick=Asset("button_click"), _btnPassword=Asset("keypad_tone"),
            _error=Asset("error_tone"), _btn=self.main_btn, _mainCamera=self.main_camera,
            _doorOpenClip=Asset("DoorOpen"), _doorClose=Asset("DoorClose"), _joystick=ui.joystick,
            _finish2=self.finish2,
            _spikeGroup=self.spike_groups[0], _spikeGroup2=self.spike_groups[1], _spikeGroup3=self.spike_groups[2],
            _triggers=self.triggers, _wallExit=self.wall_exit, _wallUp=self.loose_wall,
            _buttonRed=self.red_button, _room=self.room, _redBtn=self.red_cap,
            _btnMat=[Asset("StopRed"), Asset("WaitAmber"), Asset("GoGreen")],
            _keypad=ui.keypad_panel, _keypadObj=self.keypad_prop, _lever=self.lever,
            _btn2=self.btn2, _btn3=self.btn3, _knock=Asset("knock"),
            _btnPlatform=self.btn_platform, _platform=self.platform1, _platform2=self.platform2,
            _platform3=self.platform3, _platform4=self.platform4, _miniParkour=self.mini, _bigParkour=self.big,
            _invisible=self.invisible, _wall=self.extra_wall, _btn4=self.btn4, _btn5=self.btn5,
            _sceneObj=self.moon, _fog=self.fog, _fog2=self.fog2, _fog3=self.fog3)
        self.keypad_prop.get("keypad").fields["objectToEnable"] = ui.keypad_panel
        self.keypad_prop.get("keypad").fields["displayText"] = ui.keypad_display
        self.player.get("PlayerController").fields["_inputControl"] = ui.root


def build():
    place = Place()
    return place.build(), place
