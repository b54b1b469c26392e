"""The menu scene "Menu": the game's front screen and the home of SaveFile.

A small 3D set in front of the menu camera (a closed door while the game is unfinished, an open
one with golden light once it is finished, and the push button that level 28 asks for) and the
screen: title, play button with its two labels, the level select, the start-over entry that asks
first, the extra button of level 35, music and sound.

The level select shows all 52 buttons at once in 4 rows of 13: a button is 100 canvas units
square, 67 pixels at 1280 x 720 and still 48 at 800 x 600, and the grid fits a phone held sideways.
"""

from scenelib import Asset, Listener, Obj

import overlay
from overlay import ACCENT, BOTTOM_LEFT, CENTRE, GREY, PANEL, TOP_LEFT, TOP_RIGHT, WHITE, button, image, label, music_icon, \
    shortcut, speaker_icon, switch
from place import game_scene, save_file

# The set is turned to face the camera, so the push button's local positions (rest and pressed,
# written by the menu) lie in front of it, low and a little to the left.
SET_YAW = 180
PUSH_BUTTON_REST = (0.94, -1.74, -8.36)
LEVELS = 52
COLUMNS, ROWS, TILE, GAP = 13, 4, 100, 16

PALETTE = {
    "MenuFloor": {"color": [0.3, 0.32, 0.38], "checker": {"color": [0.24, 0.26, 0.3], "tiles": 6}},
    "MenuWall": {"color": [0.5, 0.55, 0.65]},
    "MenuDoor": {"color": [0.5, 0.32, 0.18]},
    "MenuFrame": {"color": [0.2, 0.18, 0.16]},
    "MenuGold": {"color": [1, 0.85, 0.3], "emission": [0.9, 0.7, 0.2]},
    "MenuButton": {"color": [0.9, 0.08, 0.06], "emission": [0.3, 0.0, 0.0]},
    "MenuPlinth": {"color": [0.15, 0.15, 0.17]},
}


def build():
    s = game_scene(PALETTE)

    save_file(s)

    lighting = s.root(Obj("Lighting"))
    lighting.comp("RenderSettings", fog=False, ambientLight=(0.35, 0.35, 0.4, 1))
    sun = s.root(Obj("Sun", rotation=(50, 200, 0)))
    sun.comp("Light", intensity=0.9, shadows=True)
    camera = s.root(Obj("Menu Camera", tag="MainCamera", position=(0, 0, 0)))
    camera.comp("Camera", fieldOfView=55.0, nearClipPlane=0.1, farClipPlane=100.0, backgroundColor=(0.08, 0.09, 0.12, 1))
    camera.comp("AudioListener")
    sounds = s.root(Obj("Audio"))
    background = sounds.add(Obj("Background"))
    background.comp("AudioSource", clip=Asset("music_calm"), loop=True, volume=1.0, playOnAwake=True, spatialBlend=0.0)
    click = sounds.add(Obj("Click"))
    click.comp("AudioSource", clip=Asset("button_click"), playOnAwake=False, spatialBlend=0.0)

    set_ = s.root(Obj("Set", rotation=(0, SET_YAW, 0)))

    def block(name, centre, size, material, collider=True, parent=set_, tag=None, active=True):
        o = parent.add(Obj(name, tag=tag, active=active, position=centre, scale=size))
        o.comp("MeshRenderer", mesh="Cube", material=Asset(material))
        if collider:
            o.comp("BoxCollider", size=(1, 1, 1))
        return o

    # Set-local: the camera looks along the set's -z; the floor 2.1 below the eye.
    block("Floor", (0, -2.25, -9), (14, 0.3, 10), "MenuFloor")
    block("BackWall", (0, 1.5, -13), (14, 8, 0.3), "MenuWall")
    closed = set_.add(Obj("DoorClosed"))
    block("Leaf", (-1.6, -0.7, -12.8), (1.8, 2.8, 0.15), "MenuDoor", parent=closed)
    block("Frame", (-1.6, 0.75, -12.8), (2.1, 0.15, 0.2), "MenuFrame", parent=closed)
    opened = set_.add(Obj("DoorOpen", active=False))
    block("Leaf", (-3.3, -0.7, -12.8), (1.8, 2.8, 0.15), "MenuDoor", parent=opened)
    block("Light", (-1.6, -0.7, -12.9), (1.8, 2.8, 0.05), "MenuGold", collider=False, parent=opened)
    block("Plinth", (0.94, -1.98, -8.36), (0.9, 0.24, 0.9), "MenuPlinth")
    push = set_.add(Obj("PushButton", tag="Pickup", position=PUSH_BUTTON_REST, scale=(0.6, 0.1, 0.6)))
    push.comp("MeshRenderer", mesh="Cylinder", material=Asset("MenuButton"))
    push.comp("BoxCollider", size=(1, 2, 1))
    # A golden key turning slowly on a plinth of its own, right of the door (the set faces the
    # camera, so right on screen is -x here).
    block("KeyPlinth", (-4.2, -1.9, -10.0), (0.7, 0.4, 0.7), "MenuPlinth")
    spinner = set_.add(Obj("Spinner", position=(-4.2, -1.1, -10.0)))
    spinner.comp("youSpinMeRiseRound_Sketchy")
    block("Bow", (0, 0.35, 0), (0.36, 0.36, 0.08), "MenuGold", collider=False, parent=spinner)
    block("Shaft", (0, -0.15, 0), (0.08, 0.7, 0.08), "MenuGold", collider=False, parent=spinner)
    block("Bit", (0.1, -0.4, 0), (0.16, 0.08, 0.08), "MenuGold", collider=False, parent=spinner)

    # Screen.
    canvas = s.root(Obj("Menu UI"))
    canvas.comp("Canvas", renderMode="overlay", referenceResolution=overlay.REFERENCE, matchWidthOrHeight=0.5)
    canvas.comp("ShortcutKeys")
    menu = s.root(Obj("Menu"))

    click.comp("Playsound")

    def clicks(*listeners):
        """A control's listeners, after the menu's click."""
        return [Listener(click, "Playsound", "Clicky")] + list(listeners)

    label(canvas, "Title", "52 DOORS", 130, "topLeft", anchor=TOP_LEFT, position=(90, -70), box=(1000, 160))
    # Under the title, on the first menu of a run whose settings file was unusable.
    notice = overlay.rect(canvas, "Notice", TOP_LEFT, (90, -250), (1740, 60))
    set_aside = label(notice, "SetAside", "Your saved progress could not be read and was set aside.", 36, "left",
                      color=ACCENT, active=False)
    blocked = label(notice, "Blocked", "Your saved progress could not be read, and new progress cannot be saved.",
                    36, "left", color=ACCENT, active=False)
    play = button(canvas, "Play", None, BOTTOM_LEFT, (90, 420), (610, 150), [Listener(menu, "Menu", "Continue")],
                  color=ACCENT)
    new_game = label(play, "NewGame", "New game", 60)
    cont = label(play, "Continue", "Continue", 60, active=False)
    shortcut(play, "return", "start")
    extra = button(canvas, "Extra", "?", BOTTOM_LEFT, (730, 435), (120, 120), [Listener(menu, "Menu", "BtnClick")],
                   active=False, text_size=64)
    levels_btn = button(canvas, "Levels", "Levels", BOTTOM_LEFT, (90, 290), (300, 110), [])
    start_over = button(canvas, "NewGame", "New game", BOTTOM_LEFT, (400, 290), (300, 110), [], active=False)
    _, music_icon_obj = switch(canvas, "Music", "Music", music_icon, BOTTOM_LEFT, (90, 160),
                               clicks(Listener(menu, "Menu", "Music")), size=(300, 110))
    _, sound_icon_obj = switch(canvas, "Sound", "Sound", speaker_icon, BOTTOM_LEFT, (400, 160),
                               clicks(Listener(menu, "Menu", "Sound")), size=(300, 110))

    # Quit, on the desktop (the control hides itself where the platform ends apps).
    quitter = button(canvas, "Quit", "Quit", TOP_RIGHT, (-60, -60), (240, 110), [])
    quitter.comp("quit")
    quitter.get("Button").fields["onClick"] = clicks(Listener(quitter, "quit", "Quit"))

    # Extras: scenes of their own with a way back. Made after Quit, so that its backdrop covers Quit.
    # Top right, clear of the set's push button (level 28) and the extra button (level 35).
    extras_btn = button(canvas, "Extras", "Extras", TOP_RIGHT, (-340, -60), (260, 110), [])
    extras = image(canvas, "ExtrasPanel", CENTRE, (0, 0), (0, 0), (0, 0, 0, 0.55), active=False, stretch=True)
    extras.comp("ActiveToggle")
    box = image(extras, "Panel", CENTRE, (0, 0), (900, 560), PANEL, pivot=CENTRE, corner=30)
    label(box, "Title", "Extras", 56, "top", anchor=(0.5, 1), position=(0, -36), box=(800, 80))
    for i, (name, text, scene) in enumerate((("Puzzle", "Picture puzzle", "Puzzle"),
                                             ("Playground", "Playground", "Playground"))):
        entry = button(box, name, text, (0.5, 1), (0, -150 - i * 130), (560, 110), [], color=ACCENT)
        entry.comp("SceneLink", scene=scene)
        entry.get("Button").fields["onClick"] = clicks(Listener(entry, "SceneLink", "Load"))
    close_extras = button(box, "Close", "Close", (0.5, 0), (0, 30), (300, 100),
                          clicks(Listener(extras, "ActiveToggle", "Hide")))
    shortcut(close_extras, "escape", "east", order=30)
    extras_btn.get("Button").fields["onClick"] = clicks(Listener(extras, "ActiveToggle", "Show"))

    # The level select: a backdrop that takes every press (none reaches the 3D set), the grid and
    # its close button (Esc, or the pad's east button).
    select = image(canvas, "LevelSelect", CENTRE, (0, 0), (0, 0), (0, 0, 0, 0.55), active=False, stretch=True)
    select.comp("ActiveToggle")
    panel = image(select, "Panel", CENTRE, (0, 0), (1560, 780), PANEL, pivot=CENTRE, corner=30)
    label(panel, "Title", "Choose a level", 56, "top", anchor=(0.5, 1), position=(0, -30), box=(1200, 80))
    grid = overlay.rect(panel, "Grid", CENTRE, (0, 10), (COLUMNS * TILE + (COLUMNS - 1) * GAP,
                                                          ROWS * TILE + (ROWS - 1) * GAP), pivot=CENTRE)
    level_buttons = []
    for n in range(1, LEVELS + 1):
        col, row = (n - 1) % COLUMNS, (n - 1) // COLUMNS
        # Level 1 is always open; the rest are locked (dimmed, not interactable) until reached.
        colour = WHITE if n == 1 else GREY
        tile = image(grid, "Level%d" % n, TOP_LEFT, (col * (TILE + GAP), -row * (TILE + GAP)), (TILE, TILE), colour,
                     corner=18)
        tile.get("Image").fields["outlineWidth"] = 4
        caption = label(tile, "Caption", str(n), 44, color=colour)
        tile.comp("Button", targetGraphic=tile, interactable=n == 1,
                  onClick=clicks(Listener(tile, "Level", "Load")))
        tile.comp("Level", _level=caption, _btn=tile)
        level_buttons.append(tile)
    close_select = button(panel, "Close", "Close", (0.5, 0), (0, 30), (300, 100),
                          clicks(Listener(select, "ActiveToggle", "Hide")))
    shortcut(close_select, "escape", "east", order=10)
    levels_btn.get("Button").fields["onClick"] = clicks(Listener(select, "ActiveToggle", "Show"))

    # Starting over asks first: it forgets the level to continue with, nothing else.
    ask = image(canvas, "NewGameAsk", CENTRE, (0, 0), (0, 0), (0, 0, 0, 0.55), active=False, stretch=True)
    ask.comp("ActiveToggle")
    box = image(ask, "Panel", CENTRE, (0, 0), (1000, 460), PANEL, pivot=CENTRE, corner=30)
    label(box, "Question", "Start a new game from level 1?", 52, "top", anchor=(0.5, 1), position=(0, -40),
          box=(920, 80))
    label(box, "Note", "The levels you reached stay open in the level select, and your settings stay as they are.",
          36, "top", anchor=(0.5, 1), position=(0, -130), box=(860, 120), wrap=True)
    button(box, "Yes", "Start over", (0.5, 0), (-200, 40), (340, 110), [Listener(menu, "Menu", "NewGame")],
           color=ACCENT)
    no = button(box, "No", "Cancel", (0.5, 0), (200, 40), (340, 110), clicks(Listener(ask, "ActiveToggle", "Hide")))
    shortcut(no, "escape", "east", order=20)
    start_over.get("Button").fields["onClick"] = clicks(Listener(ask, "ActiveToggle", "Show"))

    menu.comp("Menu", _lvlBtn=level_buttons, _textContinue=cont, _textNewGame=new_game, _audioClick=click,
              _background=background, _btn=push, _camera=camera, _music=music_icon_obj, _sound=sound_icon_obj,
              _btn2=extra, _player=closed, _player2=opened, _win=Asset("victory"), _newGame=start_over,
              _noticeSetAside=set_aside, _noticeBlocked=blocked)
    return s
