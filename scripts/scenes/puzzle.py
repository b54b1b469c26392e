"""The picture puzzle "Puzzle", one of the menu's extras: nine tiles of a door drawn in shapes, each
turned a quarter by a tap, against the clock. The scene timer takes the player back to the menu
when its own, longer countdown runs out; the Back button does at once.

Each tile's pieces are cut from one picture in board terms and placed in the tile's own frame so
that they line up when the tile stands at its solved orientation (the referee's target table).
Tile 0 stands turned about y when solved, so a tap flips it about the board's x axis instead of
spinning it; its back is painted plain. It starts showing that back, and its collider is a whole
cell deep, so a finger still finds it while it stands edge-on.
"""

from scenelib import Asset, Listener, Obj, apply, euler_to_matrix, transpose

import overlay
from overlay import ACCENT, CENTRE, TOP_LEFT, TOP_RIGHT, button, label
from place import game_scene, lights

# The referee's solved orientations, world Euler degrees, tile by tile (row by row from the top left).
TARGETS = [(0, 90, 180), (0, 0, 180), (0, 0, 0), (0, 0, 270), (0, 0, 0), (0, 0, 180), (0, 0, 90), (0, 0, 270),
           (0, 0, 90)]
# Quarter turns each tile is short of solved at the start: 15 taps in all, the middle one in place.
SCRAMBLE = [2, 3, 2, 1, 0, 2, 2, 1, 2]
BOARD_DISTANCE, PITCH, THICK = 6.0, 1.05, 0.05
GAME_SECONDS, SCENE_SECONDS = 90, 120

PALETTE = {
    "PuzzleWall": {"color": [0.45, 0.52, 0.66]},
    "PuzzleFloor": {"color": [0.25, 0.27, 0.32]},
    "PuzzleFrame": {"color": [0.2, 0.16, 0.13]},
    "PuzzleDoor": {"color": [0.55, 0.34, 0.18]},
    "PuzzlePanel": {"color": [0.66, 0.44, 0.26]},
    "PuzzleGold": {"color": [1, 0.85, 0.3], "emission": [0.5, 0.4, 0.1]},
    "PuzzleSky": {"color": [0.55, 0.8, 1.0], "emission": [0.2, 0.3, 0.4]},
    "PuzzleLeaf": {"color": [0.2, 0.6, 0.3]},
    "PuzzleBack": {"color": [0.6, 0.15, 0.15]},
    "PuzzleBackdrop": {"color": [0.1, 0.1, 0.13]},
}

# The picture in board units (x right, y up, the board's middle at 0; a cell is 1 unit): the room's
# exit door in its frame, a lamp, a window, a plant and the floor. The last number is the layer: a
# piece painted over another stands that much nearer the camera, since coplanar faces would show
# whichever the renderer happened to draw first.
PICTURE = [
    ("Floor", (-1.5, 1.5), (-1.5, -1.0), "PuzzleFloor", 0),
    ("Frame", (-0.75, 0.75), (-1.0, 1.15), "PuzzleFrame", 0),
    ("Leaf", (-0.6, 0.6), (-1.0, 1.0), "PuzzleDoor", 1),
    ("PanelTop", (-0.42, 0.42), (0.2, 0.82), "PuzzlePanel", 2),
    ("PanelLow", (-0.42, 0.42), (-0.82, -0.1), "PuzzlePanel", 2),
    ("Knob", (0.32, 0.48), (-0.12, 0.04), "PuzzleGold", 3),
    ("Lamp", (-1.32, -0.98), (0.85, 1.3), "PuzzleGold", 0),
    ("Window", (0.92, 1.38), (0.45, 1.25), "PuzzleSky", 0),
    ("Plant", (0.98, 1.32), (-1.0, -0.25), "PuzzleLeaf", 0),
]
# Depth between layers (each piece is that much thicker, so it stays on the plate): clear of a
# 16-bit depth buffer's step at the board's distance.
LAYER = 0.004


def _clip(lo, hi, a, b):
    return max(lo, a), min(hi, b)


def _local(rotation_t, scale, v):
    """A world-frame offset or size in the tile's local terms (rotated back, then unscaled)."""
    r = apply(rotation_t, v)
    return tuple(c / s for c, s in zip(r, scale))


def tile(board, index):
    col, row = index % 3, index // 3
    cx, cy = col - 1.0, 1.0 - row
    target = euler_to_matrix(TARGETS[index])
    back = transpose(target)
    scale = tuple(abs(c) for c in apply(back, (1.0, 1.0, THICK)))
    x, y, z = TARGETS[index]
    start = (x, y, (z - 90 * SCRAMBLE[index]) % 360)
    t = board.add(Obj("Tile%d" % index, tag="rotatables", position=(cx * PITCH, cy * PITCH, 0), rotation=start,
                      scale=scale))
    t.comp("MeshRenderer", mesh="Cube", material=Asset("PuzzleWall"))
    # Tile 0 flips, so it stands edge-on every other tap: its collider is a cube of the cell, the
    # same in every quarter turn, so the tap area stays the whole cell.
    t.comp("BoxCollider", size=tuple(1.0 / c for c in scale) if index == 0 else (1, 1, 1))
    # Pieces sit a hair in front of the plate, towards the camera (-z).
    for name, xs, ys, material, layer in PICTURE:
        x0, x1 = _clip(cx - 0.5, cx + 0.5, *xs)
        y0, y1 = _clip(cy - 0.5, cy + 0.5, *ys)
        if x1 - x0 < 1e-6 or y1 - y0 < 1e-6:
            continue
        depth = 0.01 + LAYER * layer
        centre = ((x0 + x1) / 2 - cx, (y0 + y1) / 2 - cy, -(THICK / 2 + depth / 2))
        size = (x1 - x0, y1 - y0, depth)
        piece = t.add(Obj(name, position=_local(back, scale, centre),
                          scale=tuple(abs(c) for c in _local(back, scale, size))))
        piece.comp("MeshRenderer", mesh="Cube", material=Asset(material))
    if index == 0:
        plain = t.add(Obj("Back", position=_local(back, scale, (0, 0, THICK / 2 + 0.005)),
                          scale=tuple(abs(c) for c in _local(back, scale, (0.96, 0.96, 0.01)))))
        plain.comp("MeshRenderer", mesh="Cube", material=Asset("PuzzleBack"))
    return t


def build():
    s = game_scene(PALETTE)

    lights(s, (0.55, 0.55, 0.6, 1), (30, 20, 0), 0.7, shadows=False)
    camera = s.root(Obj("Puzzle Camera", tag="MainCamera"))
    camera.comp("Camera", fieldOfView=50.0, nearClipPlane=0.1, farClipPlane=50.0,
                backgroundColor=(0.08, 0.09, 0.12, 1))
    camera.comp("AudioListener")
    sounds = s.root(Obj("Audio"))
    turn = sounds.add(Obj("Turn"))
    turn.comp("AudioSource", clip=Asset("button_click"), playOnAwake=False, spatialBlend=0.0)
    die = sounds.add(Obj("TimeUp"))
    die.comp("AudioSource", clip=Asset("door_close"), playOnAwake=False, spatialBlend=0.0)

    board = s.root(Obj("Board", position=(0, 0, BOARD_DISTANCE)))
    backdrop = board.add(Obj("Backdrop", position=(0, 0, 0.2), scale=(3.6, 3.6, 0.1)))
    backdrop.comp("MeshRenderer", mesh="Cube", material=Asset("PuzzleBackdrop"))
    tiles = [tile(board, i) for i in range(9)]
    board.comp("clickToRotate", selectableTag="rotatables")

    canvas = s.root(Obj("Puzzle UI"))
    canvas.comp("Canvas", renderMode="overlay", referenceResolution=overlay.REFERENCE, matchWidthOrHeight=0.5)
    label(canvas, "Title", "Turn the tiles until the door is whole", 52, "topLeft", anchor=TOP_LEFT,
          position=(60, -50), box=(1100, 80))
    clock = label(canvas, "Countdown", "1:30", 96, "topRight", anchor=TOP_RIGHT, position=(-60, -40), box=(400, 120))
    win = label(canvas, "WinText", "Solved! The door is whole.", 80, "center", anchor=(0.5, 0), position=(0, 120),
                box=(1400, 120), active=False, color=(1, 0.85, 0.3, 1))
    lose = label(canvas, "LoseText", "Out of time.", 80, "center", anchor=(0.5, 0), position=(0, 120),
                 box=(1400, 120), active=False, color=(1, 0.45, 0.4, 1))
    label(canvas, "SceneTimerLabel", "Back to the menu in", 36, "topLeft", anchor=TOP_LEFT, position=(60, -130),
          box=(420, 60))
    leave = label(canvas, "SceneTimer", "", 36, "topLeft", anchor=TOP_LEFT, position=(480, -130), box=(200, 60))
    back = button(canvas, "Back", "Back", (0, 0), (60, 60), (260, 110), [], color=ACCENT)
    back.comp("SceneLink", scene="Menu")
    back.get("Button").fields["onClick"] = [Listener(turn, "AudioSource", "Play"), Listener(back, "SceneLink", "Load")]
    overlay.shortcut(back, "escape", "east")
    canvas.comp("ShortcutKeys")

    referee = s.root(Obj("Referee"))
    referee.comp("gameControl", pictures=tiles, winText=win, loseText=lose, timerText=clock,
                 gameTimer=float(GAME_SECONDS), win=False, lose=False)
    referee.comp("timer", textArea=leave, timerTotal=float(SCENE_SECONDS), stopTimer=False, playDieAudio=False,
                 dieSound=die)
    return s
