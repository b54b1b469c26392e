"""Design checks of the level scene's layout, run every time the files are written: the numbers
that make each level playable, stated once with the reason, so a moved prop that breaks a level
stops the generator instead of reaching the game."""

import math

import contract as C
import place as P

JUMP_APEX = P.JUMP_HEIGHT
STEP_LIFT = P.STEP_OFFSET
GRAVITY = -C.get("room::kGravity")        # the level setup's
SPRINT = C.get("room::kSprintSpeed")      # the level setup's
DOOR_OPEN = C.get("room::kDoorOpenTime")  # seconds an opened door stays open
PRESSING_FALL = C.get("room::kPressingFall")
LOST_BEFORE_MEASURING = 0.51  # the fall measurement restarts ~0.12 s after leaving the ground
PLAY = 0.15                   # least room each side in any slot or strip a touch player must hit


class LayoutError(AssertionError):
    pass


def expect(condition, what):
    if not condition:
        raise LayoutError("layout check failed: " + what)


def near(a, b, tol=1e-3):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def overlap(a, b):
    return all(a[i][0] < b[i][1] and b[i][0] < a[i][1] for i in range(3))


def run(layout):
    for check in (red_button_poses, slot_fits_a_thin_head, drop_counts_on_level_7,
                  button_out_of_reach_on_level_38, sprint_to_the_door_on_level_37, nothing_presses_a_button_at_rest,
                  steps_are_jumpable, moon_clears_the_bridge_on_level_50, jumps_clear_the_moon_on_level_40):
        check(layout)


def red_button_poses(layout):
    pos, up, _ = layout.red_pose_world(P.RED_BASE)
    expect(near(pos, P.BUTTON) and near(up, (0, 1, 0)), "the red button rests on the button platform")
    pos, up, scale = layout.red_pose_world(P.RED_WALL)
    expect(abs(pos[0] - P.HALF_WIDTH) < 1e-3 and near(up, (-1, 0, 0)),
           "level 24's button sits on the east wall, facing the room: %s" % (pos,))
    expect(P.SOUTH_Z < pos[2] < P.PIT_SOUTH, "level 24's button is by the start ledge")
    expect(0.6 < pos[1] - P.FLOOR_Y < 1.6, "level 24's button is at the height of a walking player's body")
    pos, up, _ = layout.red_pose_world(P.RED_CEILING)
    sx, sz, (low, top) = layout.slot
    expect(sx[0] < pos[0] < sx[1] and sz[0] < pos[2] < sz[1] and abs(pos[1] - top) < 1e-3 and near(up, (0, -1, 0)),
           "level 47's button hangs at the top of the slot: %s" % (pos,))


def slot_fits_a_thin_head(layout):
    _, _, (low, top) = layout.slot
    trigger_bottom = top - P.BUTTON_TRIGGER[1]
    # The button is in the slot on level 47 only, where the player is always thin: the slot gives
    # that head room to spare for a touch player rather than keeping a wider one out.
    expect(P.SLOT_WIDTH / 2 - P.THIN_PLAYER_RADIUS >= PLAY,
           "a %g-radius head has %g of play each side in the slot" % (P.THIN_PLAYER_RADIUS, PLAY))
    thin_top = P.BUTTON[1] + JUMP_APEX + P.PLAYER_HEIGHT + (P.TRIGGER_HEIGHT - P.PLAYER_HEIGHT) / 2
    expect(2 * P.THIN_PLAYER_RADIUS < P.SLOT_WIDTH and thin_top > trigger_bottom + 0.05,
           "a %g-radius player jumping from the button platform reaches the ceiling button" % P.THIN_PLAYER_RADIUS)
    expect(low - P.BUTTON[1] > P.PLAYER_HEIGHT + 0.3, "one can stand on the button platform under the ledge")


def drop_counts_on_level_7(layout):
    trigger_top = P.BUTTON[1] + P.BUTTON_TRIGGER[1]
    feet_at_press = trigger_top + (P.TRIGGER_HEIGHT - P.PLAYER_HEIGHT) / 2
    counted = P.LEDGE_TOP - feet_at_press - LOST_BEFORE_MEASURING
    expect(counted > PRESSING_FALL + 0.2, "walking off the high ledge onto the button counts more than %g of fall "
           "(%.2f)" % (PRESSING_FALL, counted))
    hx, hz = layout.shaft
    half = P.PLAYER_RADIUS + (P.TRIGGER_RADIUS - P.PLAYER_RADIUS)
    expect(hx[0] < P.BUTTON[0] < hx[1] and hz[0] - half < P.BUTTON[2] + P.BUTTON_TRIGGER[2] / 2,
           "the shaft opens over the button, so a drop through it lands on it")
    expect(hx[1] - hx[0] > 2 * P.PLAYER_RADIUS + 0.05, "the player fits down the shaft")
    wall_t = P.LOOSE_WALL_SIZE[2]
    lean = math.sin(math.radians(P.LOOSE_WALL_TILT))
    expect(-wall_t / 2 + P.LOOSE_WALL_SIZE[1] / 2 * lean > 0, "level 18's loose wall, freed, leans past the rim")
    expect(hz[1] - hz[0] - P.LOOSE_WALL_SIZE[1] * lean > 2 * P.PLAYER_RADIUS + 0.1,
           "a drop down the shaft clears the loose wall's lean")
    _, sz, _ = layout.slot
    ceiling_trigger_north = layout.red_pose_world(P.RED_CEILING)[0][2] + P.BUTTON_TRIGGER[2] / 2
    expect(hz[0] + P.PLAYER_RADIUS - P.TRIGGER_RADIUS > ceiling_trigger_north + 0.05,
           "falling down the shaft never brushes level 47's button in the slot")


def button_out_of_reach_on_level_38(layout):
    expect(P.BUTTON[1] - P.FLOOR_Y > JUMP_APEX + STEP_LIFT + 0.3,
           "without platforms the button platform is out of a jump's reach")
    expect(P.BUTTON[1] - P.STEP_TOP < JUMP_APEX, "platforms 3 and 4 are a jump below the button platform")


def sprint_to_the_door_on_level_37(layout):
    path = math.hypot(P.DOOR_X - P.START[0], P.VESTIBULE_Z[0] + 0.6 - P.START[2])
    seconds = 0.1 + 0.3 + path / SPRINT
    expect(seconds < DOOR_OPEN - 0.5, "a sprint from the start reaches the finish before the door shuts (%.2f s)"
           % seconds)


def nothing_presses_a_button_at_rest(layout):
    """A body tagged Zone or death touching a button trigger would press it at load."""
    triggers = []
    for o in layout.scene.all_objects():
        if o.get("ButtonTrigger"):
            p, s = o.world_position(), layout_trigger_scale(o)
            triggers.append((o.path, ((p[0] - s[0] / 2, p[0] + s[0] / 2), (p[1], p[1] + s[1]),
                                      (p[2] - s[2] / 2, p[2] + s[2] / 2))))
    for o in layout.scene.all_objects():
        if o.tag in ("Zone", "death") and (o.get("Rigidbody") or _in_body(o)):
            box = aabb_of_body(o)
            for path, t in triggers:
                expect(not overlap(box, t), "%s would press %s at rest" % (o.path, path))


def layout_trigger_scale(o):
    s = o.world_scale()
    return (P.BUTTON_TRIGGER[0] * s[0], P.BUTTON_TRIGGER[1] * s[1], P.BUTTON_TRIGGER[2] * s[2])


def _in_body(o):
    p = o.parent
    while p is not None:
        if p.get("Rigidbody"):
            return True
        p = p.parent
    return False


def aabb_of_body(o):
    """The world box around an object's colliders (boxes exactly, round ones by their extent)."""
    points = []
    for c in o.components:
        centre = c.fields.get("center", (0, 0, 0))
        if c.type == "BoxCollider":
            size = c.fields["size"]
            for dx in (-0.5, 0.5):
                for dy in (-0.5, 0.5):
                    for dz in (-0.5, 0.5):
                        points.append(o.to_world((centre[0] + dx * size[0], centre[1] + dy * size[1],
                                                  centre[2] + dz * size[2])))
        elif "radius" in c.fields:
            r = c.fields["radius"] + c.fields.get("height", 0) / 2
            for d in ((r, r, r), (-r, -r, -r)):
                points.append(o.to_world(tuple(centre[i] + d[i] for i in range(3))))
    expect(points, o.path + " has a collider")
    return tuple((min(p[i] for p in points), max(p[i] for p in points)) for i in range(3))


def steps_are_jumpable(layout):
    def reach(rise):
        """Horizontal distance covered at walking speed before landing `rise` higher."""
        v = math.sqrt(2 * GRAVITY * JUMP_APEX)
        disc = v * v - 2 * GRAVITY * rise
        expect(disc > 0, "a rise of %.2f is within a jump" % rise)
        return 4.0 * (v + math.sqrt(disc)) / GRAVITY
    bridge_to_3 = P.PLATFORM3[0][0] - P.BRIDGE_X[1]
    three_to_button = (P.BUTTON[0] - P.PLATFORM_SIDE / 2) - P.PLATFORM3[0][1]
    four_to_button = P.PLATFORM4[1][0] - (P.BUTTON[2] + P.PLATFORM_SIDE / 2)
    expect(bridge_to_3 < reach(P.STEP_TOP - P.FLOOR_Y) - 0.3, "the bridge reaches platform 3 by a walking jump")
    expect(three_to_button < reach(P.BUTTON[1] - P.STEP_TOP) - 0.3, "platform 3 reaches the button platform")
    expect(four_to_button < reach(P.BUTTON[1] - P.STEP_TOP) - 0.3, "platform 4 reaches the button platform")
    corner = P.PLATFORM_SIDE / 2 * math.sqrt(2)
    expect(P.BUTTON[0] - corner > P.PLATFORM3[0][1] and P.PLATFORM4[1][0] > P.BUTTON[2] + corner
           and P.TOWER_X[0] > P.BUTTON[0] + corner, "the turning platform (level 36) sweeps clear of its neighbours")
    prev = P.FLOOR_Y
    for top, z0, z1 in P.TOWER_STEPS:
        expect(top - prev <= 1.0 + 1e-9, "each tower step is one unit up")
        prev = top
    expect(P.LEDGE_TOP - prev < JUMP_APEX, "the last tower step reaches the high ledge")


def moon_clears_the_bridge_on_level_50(layout):
    """The moon's sphere (radius 0.5, solid) grows on level 50; a player still walks the bridge under it."""
    radius = 0.5 * P.SCENE_OBJ_BIG_SCALE
    expect(P.SCENE_OBJ[1] - radius > P.FLOOR_Y + P.PLAYER_HEIGHT + 0.1,
           "the level-50 moon leaves room to walk the bridge under it")


def jumps_clear_the_moon_on_level_40(layout):
    """A jump from any block of the big course, head at its highest, stays clear of the moon."""
    radius = 0.5 * P.SCENE_OBJ_SCALE + P.PLAYER_RADIUS + 0.1
    for x, top, z in P.BIG_COURSE:
        head = top + JUMP_APEX + P.PLAYER_HEIGHT - P.PLAYER_RADIUS
        d = math.dist((x, head, z), P.SCENE_OBJ)
        expect(d > radius, "a jump from the big course's block at (%g, %g) clears the moon (%.2f)" % (x, z, d))
