"""The playground "Playground", one of the menu's extras, grown from the engine's demo room: a walled
floor with crates to move with the gravity gun (attract holds the nearest crate in front of the
camera, shoot launches it), the player walking there with the level's overlay (move stick, jump,
settings, a Menu button), a camera turned by a fixed stick with a zoom slider that flies with the
player's walk while free flight is on (T), and a sign tilted by a second stick. It has a Core (the
player needs one) marked as no level: nothing of the level progress is read or written."""

from scenelib import Asset, Listener, Obj

import overlay
import place
from overlay import BOTTOM_LEFT, BOTTOM_RIGHT, CENTRE, TOP_LEFT, TOP_RIGHT, image, label
from place import game_scene, lights, save_file

PALETTE = {
    "PlayFloor": {"color": [0.35, 0.37, 0.42], "checker": {"color": [0.28, 0.3, 0.34], "tiles": 10}},
    "PlayWall": {"color": [0.55, 0.6, 0.7]},
    "PlayCrate": {"color": [0.7, 0.5, 0.25]},
    "PlayCrateRed": {"color": [0.8, 0.25, 0.2]},
    "PlaySign": {"color": [0.2, 0.6, 0.6]},
}
# The player's own colours.
PALETTE.update({name: place.PALETTE[name] for name in ("Player", "PlayerSkin", "Body")})
START = (-3, 0, 1)


def block(parent, name, position, scale, material, body=False):
    o = parent.add(Obj(name, position=position, scale=scale))
    o.comp("MeshRenderer", mesh="Cube", material=Asset(material))
    o.comp("BoxCollider", size=(1, 1, 1))
    if body:
        o.comp("Rigidbody", mass=1.0)
    return o


def stick(parent, name, anchor, position, size=300):
    base = image(parent, name, anchor, position, (size, size), (1, 1, 1, 0.12), pivot=CENTRE, corner=size / 2)
    back = image(base, "Base", CENTRE, (0, 0), (size, size), (1, 1, 1, 0.12), pivot=CENTRE, corner=size / 2,
                 taps=False)
    knob = image(back, "Knob", CENTRE, (0, 0), (size * 0.4, size * 0.4), (1, 1, 1, 0.6), pivot=CENTRE,
                 corner=size * 0.2, taps=False)
    base.comp("FixedJoystick", handleRange=1.0, deadZone=0.1, axisOptions=0, snapX=False, snapY=False,
              background=back, handle=knob)
    return base


def build_player(s, sounds):
    """The level's player, its dead-body template and clips, standing at START; its body shows, as
    the playground camera sees it from outside."""
    walker = place.Place()
    walker.scene = s
    s.sections["physics"] = {"gravity": [0, -9.81, 0],
                             "ignoreLayerCollisions": [[place.PLAYER_LAYER, place.BODY_LAYER]]}
    walker.start_point = s.root(Obj("StartPoint", position=START))
    walker.rig_start = walker.start_point
    walker.sounds = sounds
    walker.build_player()
    walker.player.position = START
    for part in walker.model.children[:2]:
        part.active = True
    walker.build_body_template()
    walker.build_clips()
    return walker


def build():
    s = game_scene(PALETTE)
    core = s.root(Obj("Core"))
    save_file(s)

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
    sounds = s.root(Obj("Sounds"))
    sounds.comp("AudioSource", playOnAwake=False, spatialBlend=0.0)

    # The player's rig drives this camera, which is not drawn: the playground camera (drawn, as
    # its depth is higher) shows the room.
    main_camera = s.root(Obj("Main Camera", tag="MainCamera", position=(START[0], place.HEAD_HEIGHT, START[2])))
    main_camera.comp("Camera", fieldOfView=60.0, nearClipPlane=0.1, farClipPlane=100.0, depth=-1.0)
    ragdoll_camera = s.root(Obj("Ragdoll Camera", active=False))
    ragdoll_camera.comp("Camera", fieldOfView=60.0, depth=-2.0)
    walker = build_player(s, sounds)

    camera = s.root(Obj("Playground Camera", position=(0, 0.7, -7)))
    camera.comp("Camera", fieldOfView=60.0, nearClipPlane=0.1, farClipPlane=100.0, depth=1.0,
                backgroundColor=(0.08, 0.09, 0.12, 1))
    camera.comp("AudioListener")
    camera.comp("sliderZoom", zoomAMT=60.0)
    camera.comp("GravityGunGrab", cam=camera, holdDistance=3.0, reach=15.0, shootSpeed=14.0)
    camera.comp("FreelookCamera", Speed=4.0, EnableBoostSpeed=True, BoostSpeed=8.0, BoostKey="left shift",
                IsEnabled=True, LockCursor=False, ToggleKey="t")

    ui = overlay.build(s, walker, level=False)
    # The playground's controls join the overlay's own, over the look area and under the card and
    # the panels.
    canvas = ui.controls
    label(canvas, "Title", "Walk with the left stick; the right stick turns the camera, T lets it follow the walk", 34,
          "topLeft", anchor=TOP_LEFT, position=(60, -40), box=(1300, 60))
    # Right side, bottom up: jump and run, the camera stick, the tilt stick under the top buttons.
    look = stick(canvas, "LookStick", BOTTOM_RIGHT, (-240, 500))
    label(look, "Caption", "camera", 30, anchor=(0.5, 0), position=(0, -30), box=(300, 40))
    tilt = stick(canvas, "TiltStick", TOP_RIGHT, (-170, -300), size=200)
    label(tilt, "Caption", "tilt the sign", 30, anchor=(0.5, 0), position=(0, -30), box=(300, 40))

    # Zoom: 20 to 80 degrees of view.
    slider = overlay.slider_bar(canvas, "Zoom", (0.5, 0), (0, 60), (600, 44), (20.0, 80.0), 60.0,
                                [Listener(camera, "sliderZoom", "sliderZoomInOut")])
    label(slider, "Caption", "zoom", 30, anchor=(0.5, 1), position=(0, 40), box=(300, 40))

    # Above the move stick, clear of the floating stick's zone only while that option is off.
    attract = image(canvas, "Attract", BOTTOM_LEFT, (60, 470), (200, 200), (0.72, 0.72, 0.72, 1), corner=100)
    label(attract, "Label", "ATTRACT", 32, color=(0.1, 0.1, 0.1, 1))
    shoot = image(canvas, "Shoot", BOTTOM_LEFT, (290, 470), (180, 180), (0.72, 0.72, 0.72, 1), corner=90)
    label(shoot, "Label", "SHOOT", 32, color=(0.1, 0.1, 0.1, 1))
    attract.comp("UIVirtualButtonGravityGun", Attract=True, Shoot=False, _enable=False, _btn=attract, _time=0.0,
                 buttonStateOutputEvent=[Listener(camera, "GravityGunGrab", "SetAttract")])
    shoot.comp("UIVirtualButtonGravityGun", Attract=False, Shoot=True, _enable=False, _btn=shoot, _time=0.0,
               _attract=attract, buttonClickOutputEvent=[Listener(camera, "GravityGunGrab", "Shoot")])

    rig = s.root(Obj("Camera Rig"))
    rig.comp("CameraScript", variableJoystick=look, cam=camera)
    rig.comp("rotateCamera", cam=sign, variableJoystick=tilt, rotSpeed=30.0)

    core.comp("Core", _playground=True, _player=walker.player, _playerControl=walker.player,
              _cameraRagdoll=ragdoll_camera, _playerUI=ui.root, _joystickImage=ui.joystick_image,
              _btnPointer=ui.look_area, _startPoint=walker.start_point, _playerPrefab=walker.body_template,
              _playerDead=[], _sounds=sounds, _btnClick=Asset("button_click"), _mainCamera=main_camera,
              _joystick=ui.joystick)
    walker.player.get("PlayerController").fields["_inputControl"] = ui.root
    return s
