"""The level scene's screen overlay, the object named "Player UI".

Laid out on a 1920 x 1080 reference canvas for a phone held sideways: the stick bottom left, jump
and sprint bottom right, the look area under everything else, the level label top left, hint, view
and settings top right, panels in the middle. At 1280 x 720 the canvas scales by 2/3, so the
smallest text (30 units) is 20 pixels high.
"""

import contract as C
from scenelib import Asset, Listener, Obj

REFERENCE = (1920, 1080)
WHITE = (1, 1, 1, 1)
PANEL = (0.08, 0.09, 0.12, 0.92)
# Opaque: the room is not drawn behind it.
CARD = PANEL[:3] + (1,)
BUTTON = (0.22, 0.25, 0.32, 0.95)
ACCENT = (0.95, 0.55, 0.15, 1)
CLEAR = (0, 0, 0, 0)

TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, CENTRE = (0, 1), (1, 1), (0, 0), (1, 0), (0.5, 0.5)

HINTS = [  # one per level, a nudge first and the answer after it; level 52 has none (no hint control)
    "See the red button? Walk over and stand on it.",
    "Did it work the first time? Some buttons want a few visits: step off and back on.",
    "Walking over is the long way round. What if you just touched it from where you stand?",
    "The world looks upside down, but your legs still know the way. The button works as usual.",
    "Can't press it yourself? Something lying on it would do. Even you, after a nasty fall.",
    "Does the air feel thin? Jump, and let yourself float across to the button.",
    "A gentle step won't do. Find somewhere high and drop onto the button from above.",
    "The door is opening on its own. Is there anything you really need to press?",
    "Your feet seem to have swapped sides. Push the other way.",
    "In a hurry? Running gets you nowhere today. Walk.",
    "Doors are not only for walking through. Anyone home? Try knocking: tap it, three times.",
    "This door may stay shut for good. Look around: there is another way out.",
    "Is that door really closed, or does it only look closed? Walk up and see.",
    "Every jump counts, and you only get two. Holding one keeps you bouncing.",
    "Something above you stirs when you pass. Watch the ceiling and time your steps.",
    "Rather noisy in here, isn't it? Open the options and make the room perfectly quiet.",
    "Not every wall is as solid as it looks. Try the one beside the exit.",
    "That loose wall looks wobbly. Give it a push and see where it lands.",
    "Your legs are slow to listen today. Give every move a second to arrive.",
    "Feeling sideways? Tilt your head and carry on to the button.",
    "Pressing it is not enough. How long can you stand on it?",
    "Can't stop bouncing? Use it: hop your way onto the button.",
    "Careful, that sprint is far too fast. Walk, or run in short bursts.",
    "The button is not where it used to be. Look closely at the walls.",
    "Which way is up? The room turned over: what hung from the ceiling is a way across now.",
    "Red light, green light! While the button glows red, don't start a move or a jump.",
    "Can't see a thing? The room has not changed. Trust your memory and walk to the button.",
    "Nothing in this room will help. The menu has a red button of its own: press it, then come back.",
    "There is a code somewhere in this room. Read the room, then use the keypad.",
    "This button does nothing, whatever you try. Maybe the level select has something new for you.",
    "Pull yourself together! Walk up to the lever and tap it.",
    "Stuck in your own head? Change your point of view.",
    "One button is not enough. Stand on one and tap the other.",
    "Three buttons and only one of you? Your body can hold one, you another, a tap the third.",
    "Something changed in the menu while you were away. Go and look.",
    "The button won't keep still. Time your jump and don't get dizzy.",
    "The door is open now, but not for long. Quick!",
    "The button is out of reach. Could you stand on your own shoulders? It may take a few tries.",
    "The platforms are gone. Jump along the little course to the button.",
    "The door is open. Getting there is the hard part: all the way round the big course.",
    "Can't move a step? The settings matter here. Open them and walk.",
    "The bridge is shut by something you cannot see, and the pit looks bare. Take a leap of faith.",
    "A wall stands in the way. Is there really no way around it, or over it?",
    "Three buttons, one order. Look at their numbers.",
    "Your own feet won't do here. Let something else fall on the button.",
    "Three's a crowd: a body holding the button down, you on it, and a tap.",
    "The button went up to the ceiling, and you are a little slimmer today. Squeeze.",
    "Nothing works? Sometimes the best move is to start again. Really.",
    "Almost there... but the last stretch shuts the door again. Find a way past it.",
    "Something huge fills the room. Size matters: find your way around it.",
    "Feeling lucky? The door opens as usual, but only luck lets you through. Keep trying.",
    ""]
LEVELS = C.get("kLastLevel")


def rect(parent, name, anchor, position, size, pivot=None, active=True, stretch=False):
    """A UI element anchored at one corner or point of its parent (or stretched over it)."""
    o = parent.add(Obj(name, active=active))
    if stretch:
        o.comp("RectTransform", anchorMin=(0, 0), anchorMax=(1, 1), pivot=(0.5, 0.5), anchoredPosition=(0, 0),
               sizeDelta=(0, 0))
    else:
        o.comp("RectTransform", anchorMin=anchor, anchorMax=anchor, pivot=pivot or anchor,
               anchoredPosition=position, sizeDelta=size)
    return o


def image(parent, name, anchor, position, size, color, pivot=None, active=True, corner=0.0, taps=True,
          stretch=False):
    o = rect(parent, name, anchor, position, size, pivot, active, stretch)
    o.comp("Image", color=color, cornerRadius=corner, catchesTaps=taps)
    return o


def label(parent, name, text, size=36, align="center", color=WHITE, anchor=CENTRE, position=(0, 0),
          box=None, active=True, wrap=False):
    """Text over its parent's rectangle, or in a box of its own."""
    if box is None:
        o = rect(parent, name, anchor, position, (0, 0), active=active, stretch=True)
    else:
        o = rect(parent, name, anchor, position, box, active=active)
    o.comp("Text", text=text, fontSize=size, alignment=align, color=color, wrap=wrap, catchesTaps=False)
    return o


def button(parent, name, text, anchor, position, size, listeners, color=BUTTON, active=True, text_size=36):
    o = image(parent, name, anchor, position, size, color, active=active, corner=min(size) * 0.2)
    o.comp("Button", targetGraphic=o, onClick=listeners, interactable=True)
    if text:
        label(o, "Label", text, text_size)
    return o


def slider_bar(parent, name, anchor, position, size, value_range, value, listeners):
    """A horizontal slider: a track with a fill and a round handle, anchored by its top edge."""
    slider = image(parent, name, anchor, position, size, (1, 1, 1, 0.15), pivot=(0.5, anchor[1]), corner=22)
    fill = image(slider, "Fill", CENTRE, (0, 0), (0, 0), ACCENT, corner=22, taps=False, stretch=True)
    area = slider.add(Obj("Area"))
    area.comp("RectTransform", anchorMin=(0, 0), anchorMax=(1, 1), pivot=(0.5, 0.5), anchoredPosition=(0, 0),
              sizeDelta=(-44, 0))
    handle = area.add(Obj("Handle"))
    handle.comp("RectTransform", anchorMin=(0, 0), anchorMax=(0, 1), pivot=(0.5, 0.5), anchoredPosition=(0, 0),
                sizeDelta=(64, 24))
    handle.comp("Image", color=WHITE, cornerRadius=32, catchesTaps=False)
    slider.comp("Slider", minValue=value_range[0], maxValue=value_range[1], wholeNumbers=False, interactable=True,
                fillRect=fill, handleRect=handle, value=value, onValueChanged=listeners)
    return slider


def shortcut(control, key=None, pad=None, order=0):
    """A key and a pad button that click this on-screen control (the canvas's ShortcutKeys picks,
    among the visible ones sharing a key, the one of the highest order)."""
    control.comp("Shortcut", key=key or "", padButton=pad or "", order=order)
    return control


GREY = (0.5, 0.5, 0.5, 1)


def music_icon(parent):
    """A quaver drawn in three parts: the head is the switch's icon, stem and flag follow it."""
    box = rect(parent, "Icon", (0, 0.5), (30, 0), (60, 64), pivot=(0, 0.5))
    head = image(box, "Head", (0, 0), (4, 4), (30, 24), WHITE, corner=12, taps=False)
    stem = image(box, "Stem", (0, 0), (28, 14), (7, 48), WHITE, taps=False)
    flag = image(box, "Flag", (0, 1), (28, -2), (24, 10), WHITE, pivot=(0, 1), corner=4, taps=False)
    return head, [stem, flag]


def speaker_icon(parent):
    """A speaker with two sound waves: the body is the switch's icon, the rest follows it."""
    box = rect(parent, "Icon", (0, 0.5), (30, 0), (64, 64), pivot=(0, 0.5))
    body = image(box, "Body", (0, 0.5), (2, 0), (14, 24), WHITE, pivot=(0, 0.5), taps=False)
    cone = image(box, "Cone", (0, 0.5), (16, 0), (16, 48), WHITE, pivot=(0, 0.5), corner=3, taps=False)
    near = image(box, "Wave1", (0, 0.5), (40, 0), (7, 24), WHITE, pivot=(0, 0.5), corner=3.5, taps=False)
    far = image(box, "Wave2", (0, 0.5), (54, 0), (7, 44), WHITE, pivot=(0, 0.5), corner=3.5, taps=False)
    return body, [cone, near, far]


def captions_icon(parent):
    """A caption box with two lines of text in it: the frame is the switch's icon."""
    box = rect(parent, "Icon", (0, 0.5), (30, 0), (64, 64), pivot=(0, 0.5))
    frame = image(box, "Frame", (0, 0.5), (0, 0), (64, 46), WHITE, pivot=(0, 0.5), corner=8, taps=False)
    frame.get("Image").fields["outlineWidth"] = 5
    top = image(box, "Line1", (0, 0.5), (12, 7), (40, 6), WHITE, pivot=(0, 0.5), corner=3, taps=False)
    bottom = image(box, "Line2", (0, 0.5), (12, -7), (26, 6), WHITE, pivot=(0, 0.5), corner=3, taps=False)
    return frame, [top, bottom]


CONTROLS_CARD = [
    ("Keyboard and mouse", "WASD or arrows: move    Space: jump    Shift: sprint\n"
                           "Hold the right mouse button and move the mouse to look\n"
                           "Esc: settings    H: hint    V: first / third person"),
    ("Touch", "The stick at the bottom left moves, JUMP and RUN are at the bottom right\n"
              "Drag anywhere else to look; tap things to touch them"),
    ("Game pad", "Left stick moves, right stick looks, the lower face button jumps"),
]
# The playground has no hint or view switch, and a camera of its own.
PLAYGROUND_KEYS = ("Esc: settings    H: hint    V: first / third person",
                   "Esc: settings    T: the camera follows the walk, or stays")
assert any(PLAYGROUND_KEYS[0] in lines for _, lines in CONTROLS_CARD), "the card's key line changed"


def switch(parent, name, what, icon, anchor, position, listeners, size=(340, 110)):
    """A music or sound switch: its icon (white on, grey off) and a caption saying which."""
    b = button(parent, name, None, anchor, position, size, listeners)
    head, parts = icon(b)
    caption = label(b, "State", what + " on", 38, "left", anchor=(0, 0.5), position=(110, 0),
                    box=(size[0] - 120, 60))
    head.comp("SwitchLook", parts=parts, caption=caption, onText=what + " on", offText=what + " off")
    return b, head


class Overlay:
    pass


def build(scene, place, level=True):
    """The player's overlay. Without `level` (the playground) it has no level label, hint, keypad,
    restart, view switch or end panel, and a Menu button where the hint button sits."""
    ui = Overlay()
    root = scene.root(Obj("Player UI"))
    ui.root = root
    root.comp("Canvas", renderMode="overlay", referenceResolution=REFERENCE, matchWidthOrHeight=0.5, sortOrder=0)
    root.comp("PlayerUI", _cameraThird=False, _hintUse=False)
    root.comp("UICanvasControllerInput", sprintCheck=False, pelmoraInputs=place.player)
    me = root

    # --- Controls under everything else: the look area, the stick, jump and sprint ----------------
    # The look area fills the screen; the stick and the buttons are later siblings, so they take
    # the presses that land on them and the area gets the rest.
    controls = rect(root, "Controls", CENTRE, (0, 0), (0, 0), stretch=True)
    ui.controls = controls
    look = image(controls, "Look", CENTRE, (0, 0), (0, 0), CLEAR, stretch=True)
    look.comp("ButtonPointer")
    ui.look_area = look
    for driver in (place.player, place.view):
        driver.get("FpsCamera").fields["fixedtouch"] = look

    # The stick measures from its base's centre (its pivot), so the base is placed by its centre,
    # its edge 70 units in from the corner. Its output reaches 1 at 0.4 of its width from the
    # centre; the knob then stops with its edge on the rim (joystickRange).
    # The floating stick's zone, the lower left of the screen: it takes presses only while the
    # "Floating stick" option is on, and hands them to the stick, whose base then jumps there.
    zone = image(controls, "StickZone", BOTTOM_LEFT, (0, 0), (900, 760), CLEAR, taps=False)
    base, knob_size = 340, 150
    stick = image(controls, "Joystick", BOTTOM_LEFT, (70 + base / 2, 70 + base / 2), (base, base), (1, 1, 1, 0.08),
                  pivot=CENTRE, corner=base / 2)
    resting = image(stick, "Resting", CENTRE, (0, 0), (base, base), (1, 1, 1, 0.18), pivot=CENTRE, corner=base / 2,
                    taps=False)
    knob = image(stick, "Knob", CENTRE, (0, 0), (knob_size, knob_size), (1, 1, 1, 0.55), pivot=CENTRE,
                 corner=knob_size / 2, taps=False)
    stick.comp("UIVirtualJoystick", containerRect=stick, handleRect=knob, joystickRange=(base - knob_size) / 2,
               magnitudeMultiplier=1.0, invertXOutputValue=False, invertYOutputValue=False, _joystick=resting,
               _move=True, joystickOutputEvent=[Listener(me, "UICanvasControllerInput", "VirtualMoveInput")])
    ui.joystick, ui.joystick_image = stick, resting
    stick.get("UIVirtualJoystick").fields["floating"] = False
    zone.comp("StickZone", _stick=stick)

    jump = image(controls, "Jump", BOTTOM_RIGHT, (-70, 80), (220, 220), (1, 1, 1, 0.22), corner=110)
    label(jump, "Label", "JUMP", 40)
    jump.comp("UIVirtualButton", _btn=jump,
              buttonStateOutputEvent=[Listener(me, "UICanvasControllerInput", "VirtualJumpInput")])
    sprint = image(controls, "Sprint", BOTTOM_RIGHT, (-330, 70), (160, 160), (1, 1, 1, 0.16), corner=80)
    label(sprint, "Label", "RUN", 34)
    sprint.comp("UIVirtualButton", _btn=sprint,
                buttonStateOutputEvent=[Listener(me, "UICanvasControllerInput", "VirtualSprintInput")])
    # Space (or the pad's south button) presses this jump button; shift holds sprint.
    root.comp("DesktopControls", jumpButton=jump, bridge=root)

    # --- HUD: level label, hint, view, settings ----------------------------------------------------
    hud = rect(root, "HUD", CENTRE, (0, 0), (0, 0), stretch=True)
    labels = rect(hud, "LevelLabels", TOP_LEFT, (40, -30), (520, 80))
    ui.level_labels = [label(labels, "Level%d" % n, "Level %d" % n, 52, "left", active=False)
                       for n in range(1, LEVELS + 1)] if level else []

    # The controls card: open at the first start, closed by its button. Esc still opens the
    # settings (drawn over the card), as the shortcut list says.
    card = image(root, "ControlsCard", CENTRE, (0, 40), (1240, 650), CARD, pivot=CENTRE, corner=30, active=False,
                 taps=False)
    label(card, "Title", "Controls", 56, "top", anchor=(0.5, 1), position=(0, -30), box=(1000, 80))
    top = -120
    for heading, lines in CONTROLS_CARD:
        if not level:
            lines = lines.replace(*PLAYGROUND_KEYS)
        label(card, heading.replace(" ", ""), heading, 40, "left", anchor=(0.5, 1), position=(0, top),
              box=(1140, 56), color=ACCENT)
        rows = lines.count("\n") + 1
        label(card, heading.replace(" ", "") + "Keys", lines, 34, "topLeft", anchor=(0.5, 1), position=(0, top - 56),
              box=(1140, 44 * rows))
        top -= 56 + 44 * rows + 24
    # Beside the title: the lower middle of the screen is where taps on the room's buttons land.
    card_close = button(card, "Close", "Got it", (1, 1), (-30, -24), (240, 90), [Listener(me, "ControlsCard", "Close")],
                        color=ACCENT)
    root.comp("ControlsCard", _card=card)
    ui.controls_card = card

    # --- Feedback, drawn over the card: the death flash, the level banner, the captions; none takes a tap --
    flash = image(root, "Flash", CENTRE, (0, 0), (0, 0), (0.85, 0.05, 0.05, 0.45), active=False, taps=False,
                  stretch=True)
    banner = image(root, "Banner", (0.5, 0.7), (0, 0), (760, 170), (0.05, 0.06, 0.09, 0.8), pivot=CENTRE,
                   corner=40, active=False, taps=False)
    banner_text = label(banner, "Text", "Level 2", 100)
    # Above the stick and the jump button, clear of both at every screen shape.
    captions_box = image(root, "Captions", (0.5, 0), (0, 300), (900, 170), (0, 0, 0, 0.65), pivot=(0.5, 0),
                         corner=20, active=False, taps=False)
    captions_text = label(captions_box, "Text", "", 42, "center")
    root.comp("Feedback", _flash=flash, _flashAlpha=0.45, _flashSeconds=0.4, _banner=banner,
              _bannerText=banner_text, _bannerSeconds=1.5, _chime=Asset("victory"))
    ui.flash, ui.banner, ui.captions = flash, banner, captions_box

    # --- Panels (built before the buttons that open them) ---------------------------------------------
    hint_panel = ask = skip = close_hint = None
    ui.hint_views = []
    if level:
        hint_panel = image(root, "HintPanel", CENTRE, (0, 0), (1100, 620), PANEL, pivot=CENTRE, corner=30,
                           active=False)
        hint_panel.comp("ActiveToggle")
        label(hint_panel, "Title", "Hint", 56, "top", anchor=(0.5, 1), position=(0, -40), box=(900, 80))
        ask = rect(hint_panel, "Ask", CENTRE, (0, 40), (900, 300), pivot=CENTRE)
        label(ask, "Question", "Stuck? Reveal this level's hint.", 44, "center", anchor=(0.5, 1), position=(0, -20),
              box=(880, 120))
        button(ask, "Reveal", "Show hint", (0.5, 0), (-230, 20), (420, 110), [Listener(me, "PlayerUI", "Hint")],
               color=ACCENT)
        # The second way to the hint: a rewarded video, through the run's kept SaveFile.
        watch = button(ask, "WatchVideo", "No video yet", (0.5, 0), (230, 20), (420, 110), [])
        watch.get("Button").fields["onClick"] = [Listener(watch, "WatchVideo", "Watch")]
        watch.comp("WatchVideo", _button=watch, _label=watch.children[0], readyText="Watch a video",
                   waitingText="No video yet")
        hints = rect(hint_panel, "Hints", CENTRE, (0, 40), (960, 300), pivot=CENTRE)
        ui.hint_views = [label(hints, "Hint%d" % n, HINTS[n - 1], 54, "center", active=False, wrap=True)
                         for n in range(1, LEVELS + 1)]
        skip = button(hint_panel, "Skip", "Skip level", (0.5, 0), (-230, 40), (400, 110),
                      [Listener(me, "PlayerUI", "SkipLevel")], active=False)
        close_hint = button(hint_panel, "Close", "Close", (0.5, 0), (230, 40), (400, 110),
                            [Listener(me, "PlayerUI", "HintClose")])

    settings = image(root, "SettingsPanel", CENTRE, (0, 0), (960, 990), PANEL, pivot=CENTRE, corner=30,
                     active=False)
    settings.comp("ActiveToggle")
    label(settings, "Title", "Settings", 56, "top", anchor=(0.5, 1), position=(0, -36), box=(800, 80))
    _, music = switch(settings, "Music", "Music", music_icon, (0.5, 1), (-190, -190),
                      [Listener(me, "PlayerUI", "Music")])
    _, sound = switch(settings, "Sound", "Sound", speaker_icon, (0.5, 1), (190, -190),
                      [Listener(me, "PlayerUI", "Sound")])
    for b in settings.children[-2:]:
        b.get("RectTransform").fields["pivot"] = (0.5, 0.5)
    label(settings, "SensitivityLabel", "Look sensitivity", 38, "left", anchor=(0.5, 1), position=(-80, -300),
          box=(640, 60))
    # The range holds the default 0.3 and every value the slider itself writes.
    slider = slider_bar(settings, "Sensitivity", (0.5, 1), (0, -370), (720, 44), (0.05, 1.0), 0.3,
                        [Listener(me, "PlayerUI", "Sensivity")])
    captions_btn, captions_switch = switch(settings, "Captions", "Captions", captions_icon, (0.5, 1), (-190, -510),
                                           [Listener(me, "Captions", "Toggle")])
    captions_btn.get("RectTransform").fields["pivot"] = (0.5, 0.5)
    # The card opens in place of the panel, as its Close button would leave the screen.
    # One panel at a time: the card and the hint panel would show through each other.
    controls_btn = button(settings, "Controls", "Controls", (0.5, 1), (190, -510), (340, 110),
                          [Listener(settings, "ActiveToggle", "Hide"), Listener(me, "PlayerUI", "Settings", False)]
                          + ([Listener(me, "PlayerUI", "HintClose")] if level else [])
                          + [Listener(me, "ControlsCard", "Show")])
    controls_btn.get("RectTransform").fields["pivot"] = (0.5, 0.5)
    floating = button(settings, "FloatingStick", "Floating stick off", (0.5, 1), (0, -635), (720, 110), [])
    floating.get("RectTransform").fields["pivot"] = (0.5, 0.5)
    # The option lives on the zone, which is always active, so the stored choice applies at start.
    floating.get("Button").fields["onClick"] = [Listener(zone, "FloatingStickOption", "Toggle")]
    zone.comp("FloatingStickOption", _stick=stick, _zone=zone, _label=floating.children[0])
    if level:
        button(settings, "Restart", "Restart", (0.5, 0), (-290, 150), (300, 110), [Listener(me, "PlayerUI", "Restart")])
    button(settings, "Menu", "Menu", (0.5, 0), (0, 150), (240, 110), [Listener(me, "PlayerUI", "Menu")])
    if level:
        button(settings, "View", "1st / 3rd", (0.5, 0), (290, 150), (300, 110),
               [Listener(me, "PlayerUI", "CameraThird")])
    close_settings = button(settings, "Close", "Close", (0.5, 0), (0, 30), (300, 100),
                            [Listener(settings, "ActiveToggle", "Hide"), Listener(me, "PlayerUI", "Settings", False)])

    # Top-right buttons.
    if level:
        hint_btn = button(hud, "Hint", "?", TOP_RIGHT, (-40, -30), (120, 120),
                          [Listener(me, "ControlsCard", "Hide"), Listener(hint_panel, "ActiveToggle", "Show")],
                          color=ACCENT, text_size=64)
        view_btn = button(hud, "View", "VIEW", TOP_RIGHT, (-180, -30), (150, 120),
                          [Listener(me, "PlayerUI", "CameraThird")], text_size=34)
        options_x = -350
    else:
        hint_btn = view_btn = None
        button(hud, "Menu", "MENU", TOP_RIGHT, (-40, -30), (200, 120), [Listener(me, "PlayerUI", "Menu")],
               color=ACCENT, text_size=34)
        options_x = -260
    options = button(hud, "Options", "OPTIONS", TOP_RIGHT, (options_x, -30), (200, 120),
                     [Listener(settings, "ActiveToggle", "Show"), Listener(me, "PlayerUI", "Settings", True)],
                     text_size=34)

    end = None
    if level:
        end = image(root, "EndPanel", CENTRE, (0, 0), (0, 0), (0.02, 0.02, 0.03, 0.9), active=False, stretch=True)
        label(end, "Title", "All 52 doors are open.", 84, "center", anchor=CENTRE, position=(0, 120), box=(1500, 140))
        label(end, "Thanks", "Thank you for playing.", 48, "center", anchor=CENTRE, position=(0, 10), box=(1200, 80))
        end_menu = button(end, "Menu", "Menu", CENTRE, (0, -160), (360, 120), [Listener(me, "PlayerUI", "Menu")],
                          color=ACCENT)

    # Keys and pad: Esc (or Start) closes the topmost open panel, and with none open opens the
    # settings; H opens the hint panel, V switches the view. Each clicks its on-screen control, so
    # the same operations (and level 41's rule) run as for a finger.
    root.comp("ShortcutKeys")
    shortcut(options, "escape", "start", order=0)
    shortcut(close_settings, "escape", "start", order=20)
    if level:
        shortcut(close_hint, "escape", "start", order=10)
        shortcut(end_menu, "escape", "start", order=40)
        shortcut(end_menu, "return", "south", order=40)
        shortcut(hint_btn, "h", "north")
        shortcut(view_btn, "v", "west")
        build_keypad(root, place, ui)
    else:
        ui.keypad_panel = ui.keypad_display = None

    root.get("PlayerUI").fields.update(
        _levelText=ui.level_labels, _music=music, _sound=sound, _settings=settings, _sensivity=slider,
        _hint=hint_btn, _hintList=ui.hint_views, _hintAsk=ask, _hintPanel=hint_panel, _skipBtn=skip, _end=end)
    root.comp("Captions", _label=captions_text, _box=captions_box, _switch=captions_switch, _seconds=1.5)
    return ui


def build_keypad(root, place, ui):
    # Keypad panel (level 29): keys call the keypad component on the prop in the room.
    pad = image(root, "KeypadPanel", (1, 0.5), (-120, 0), (520, 800), PANEL, pivot=(1, 0.5), corner=24, active=False)
    display = image(pad, "Screen", (0.5, 1), (0, -30), (440, 120), (0.02, 0.05, 0.03, 1), pivot=(0.5, 1), corner=10)
    shown = label(display, "Display", "", 72, "center", color=(0.3, 1, 0.4, 1))
    keypad = place.keypad_prop
    keys = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "Q"]
    for i, k in enumerate(keys):
        col, row = i % 3, i // 3
        text = {"C": "CLR", "Q": "X"}.get(k, k)
        button(pad, "Key" + k, text, (0.5, 1), (-140 + col * 140, -190 - row * 145), (120, 120),
               [Listener(keypad, "keypad", "ValueEntered", k)], text_size=54)
    ui.keypad_panel, ui.keypad_display = pad, shown
    # While the panel is open the digit keys type, Backspace clears and Esc closes it, each by
    # clicking its key on the panel.
    pad_keys = {o.name: o for o in pad.children}
    for k in "0123456789":
        shortcut(pad_keys["Key" + k], k)
    shortcut(pad_keys["KeyC"], "backspace")
    shortcut(pad_keys["KeyQ"], "escape", "start", order=30)
