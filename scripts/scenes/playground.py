"""The playground "Playground", one of the menu's extras, grown from the engine's demo room: a walled
floor with crates to move with the gravity gun (attract holds the nearest crate in front of the
camera, shoot launches it), the camera turned by a fixed stick with a zoom slider, a sign tilted by
a second stick, and a way back to the menu. It has no level and no player, so its sticks are the
family's own (fixed ones) rather than the level's floating stick."""

from scenelib import Asset, Listener, Obj

import overlay
from overlay import ACCENT, BOTTOM_LEFT, BOTTOM_RIGHT, CENTRE, TOP_LEFT, button, image, label
from place import game_scene, lights

PALETTE = {
    "PlayFloor": {"color": [0.35, 0.37, 0.42], "checker": {"color": [0.28, 0.3, 0.34], "tiles": 10}},
    "PlayWall": {"color": [0.55, 0.6, 0.7]},
    "PlayCrate": {"color": [0.7, 0.5, 0.25]},
    "PlayCrateRed": {"color": [0.8, 0.25, 0.2]},
    "PlaySign": {"color": [0.2, 0.6, 0.6]},
}


def block(parent, name, position, scale, material, body=False):
    o = parent.add(Obj(name, position=position, scale=scale))
    o.comp("MeshRenderer", mesh="Cube", material=Asset(material))
    o.comp("BoxCollider", size=(1, 1, 1))
    if body:
        o.comp("Rigidbody", mass=1.0)
    return o


def stick(parent, name, anchor, position):
    base = image(parent, name, anchor, position, (300, 300), (1, 1, 1, 0.12), pivot=CENTRE, corner=150)
    back = image(base, "Base", CENTRE, (0, 0), (300, 300), (1, 1, 1, 0.12), pivot=CENTRE, corner=150, taps=False)
    knob = image(back, "Knob", CENTRE, (0, 0), (120, 120), (1, 1, 1, 0.6), pivot=CENTRE, corner=60, taps=False)
    base.comp("FixedJoystick", handleRange=1.0, deadZone=0.1, axisOptions=0, snapX=False, snapY=False,
              background=back, handle=knob)
    return base


def build():
    s = game_scene(PALETTE)

    lights(s, (0.4, 0.4, 0.45, 1), (50, 30, 0), 0.9, shadows=True)

    room = s.root(Obj("Room"))
    block(room, "Floor", (0, -0.1, 0), (20, 0.2, 20), "PlayFloor")
    for name, pos, scale in (("WallNorth", (0, 2, 10.1), (20.4, 4, 0.2)), ("WallSouth", (0, 2, -10.1), (20.4, 4, 0.2)),
                             ("WallEast", (10.1, 2, 0), (0.2, 4, 20)), ("WallWest", (-10.1, 2, 0), (0.2, 4, 20))):
        block(room, name, pos, scale, "PlayWall")
    crates = s.root(Obj("Crates"))
    for i, (x, z) in enumerate(((-2, 5), (0, 6), (2, 5), (-1, 8), (1, 8), (0, 4))):
        block(crates, "Crate%d" % i, (x, 0.4, z), (0.8, 0.8, 0.8), "PlayCrateRed" if i == 5 else "PlayCrate", body=True)
    sign = block(room, "Sign", (4, 2.2, 9.8), (2.4, 1.2, 0.1), "PlaySign")

    camera = s.root(Obj("Playground Camera", tag="MainCamera", position=(0, 0.6, -2)))
    camera.comp("Camera", fieldOfView=60.0, nearClipPlane=0.1, farClipPlane=100.0, backgroundColor=(0.08, 0.09, 0.12, 1))
    camera.comp("AudioListener")
    camera.comp("sliderZoom", zoomAMT=60.0)
    camera.comp("GravityGunGrab", cam=camera, holdDistance=3.0, reach=15.0, shootSpeed=14.0)

    canvas = s.root(Obj("Playground UI"))
    canvas.comp("Canvas", renderMode="overlay", referenceResolution=overlay.REFERENCE, matchWidthOrHeight=0.5)
    canvas.comp("ShortcutKeys")
    label(canvas, "Title", "Playground: turn with the left stick, grab with ATTRACT, throw with SHOOT", 40,
          "topLeft", anchor=TOP_LEFT, position=(60, -40), box=(1700, 60))
    look = stick(canvas, "LookStick", BOTTOM_LEFT, (240, 240))
    tilt = stick(canvas, "TiltStick", BOTTOM_RIGHT, (-240, 560))
    label(tilt, "Caption", "tilt the sign", 30, anchor=(0.5, 0), position=(0, -40), box=(300, 40))

    # Zoom: 20 to 80 degrees of view.
    slider = overlay.slider_bar(canvas, "Zoom", (0.5, 0), (0, 60), (700, 44), (20.0, 80.0), 60.0,
                                [Listener(camera, "sliderZoom", "sliderZoomInOut")])
    label(slider, "Caption", "zoom", 30, anchor=(0.5, 1), position=(0, 40), box=(300, 40))

    attract = image(canvas, "Attract", BOTTOM_RIGHT, (-60, 60), (220, 220), (0.72, 0.72, 0.72, 1), corner=110)
    label(attract, "Label", "ATTRACT", 34, color=(0.1, 0.1, 0.1, 1))
    shoot = image(canvas, "Shoot", BOTTOM_RIGHT, (-300, 60), (200, 200), (0.72, 0.72, 0.72, 1), corner=100)
    label(shoot, "Label", "SHOOT", 34, color=(0.1, 0.1, 0.1, 1))
    attract.comp("UIVirtualButtonGravityGun", Attract=True, Shoot=False, _enable=False, _btn=attract, _time=0.0,
                 buttonStateOutputEvent=[Listener(camera, "GravityGunGrab", "SetAttract")])
    shoot.comp("UIVirtualButtonGravityGun", Attract=False, Shoot=True, _enable=False, _btn=shoot, _time=0.0,
               _attract=attract, buttonClickOutputEvent=[Listener(camera, "GravityGunGrab", "Shoot")])

    back = button(canvas, "Back", "Back", (1, 1), (-60, -40), (240, 100), [], color=ACCENT)
    back.comp("SceneLink", scene="Menu")
    back.get("Button").fields["onClick"] = [Listener(back, "SceneLink", "Load")]
    overlay.shortcut(back, "escape", "east")

    rig = s.root(Obj("Camera Rig"))
    rig.comp("CameraScript", variableJoystick=look, cam=camera)
    rig.comp("rotateCamera", cam=sign, variableJoystick=tilt, rotSpeed=30.0)
    return s
