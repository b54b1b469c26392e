#include "state/LevelRoom.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "game/GameTypes.h"
#include "overlay/PlayerUI.h"
#include "platform/app/PlatformSetup.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "player/PlayerController.h"
#include "state/Core.h"
#include "state/SaveFile.h"

namespace level_room {
namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

/// `count` plain children named prefix1..prefixN, all inactive.
std::string numbered(const std::string& prefix, int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) out += ", ";
    out += "{ \"name\": " + quoted(prefix + std::to_string(i)) + ", \"active\": false }";
  }
  return out;
}

/// Paths of those children, as a list.
std::string numberedPaths(const std::string& parent, const std::string& prefix, int count) {
  std::string out = "[";
  for (int i = 1; i <= count; ++i) out += (i > 1 ? ", " : "") + quoted(parent + "/" + prefix + std::to_string(i));
  return out + "]";
}

std::string spike(const std::string& name, float x, float z) {
  return "{ \"name\": " + quoted(name) + ", \"position\": [" + std::to_string(x) + ", 3, " + std::to_string(z) +
         "], \"components\": [ { \"type\": \"Rigidbody\", \"isKinematic\": true }, "
         "{ \"type\": \"BoxCollider\", \"size\": [0.2, 0.6, 0.2] } ] }";
}

const char* const kAssets = R"(
  "materials": {
    "RedLight0": { "color": [0.9, 0.1, 0.1] },
    "RedLight1": { "color": [0.9, 0.6, 0.1] },
    "RedLight2": { "color": [0.1, 0.9, 0.1] }
  },
  "clips": {
    "DoorOpen": { "length": 1, "tracks": [ { "path": "Leaf", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]] } ] },
    "DoorClose": { "length": 1, "tracks": [ { "path": "Leaf", "rotation": [[0, 0, 90, 0], [1, 0, 0, 0]] } ] }
  },
  "controllers": {
    "Hero": { "parameters": { "run": false, "jump": false, "jumpStart": false },
              "layers": [ { "default": "idle", "states": { "idle": { "clip": null } } } ] }
  },)";

}  // namespace

std::string placeScene() {
  std::string s = "{";
  s += kAssets;
  s += R"(
  "objects": [
    { "name": "Core", "components": [ { "type": "Core",
        "_player": "Player", "_playerControl": "Player", "_cameraRagdoll": "RagdollCamera",
        "_playerUI": "Player UI", "_joystickImage": "Player UI/JoystickImage", "_btnPointer": "Player UI/Look",
        "_door": "Room/Door", "_button": "Room/MainButton", "_startPoint": "Room/StartPoint",
        "_playerPrefab": "@Body", "_textLevel": "Player UI/LevelText", "_sounds": "Sounds",
        "_btnClick": "button_click", "_btnPassword": "keypad_tone", "_error": "error_tone",
        "_btn": "Room/MainButton", "_mainCamera": "MainCamera",
        "_doorOpenClip": "DoorOpen", "_doorClose": "DoorClose", "_joystick": "Player UI/Joystick",
        "_finish2": "Room/Finish2",
        "_spikeGroup": ["Room/Spikes/A1", "Room/Spikes/A2"], "_spikeGroup2": ["Room/Spikes/B1"],
        "_spikeGroup3": ["Room/Spikes/C1"],
        "_triggers": )" + numberedPaths("Room/Triggers", "T", 4) + R"(,
        "_wallExit": "Room/WallExit", "_wallUp": "Room/WallUp", "_buttonRed": "Room/RedButton",
        "_room": "Room", "_redBtn": "Room/RedButton", "_btnMat": ["RedLight0", "RedLight1", "RedLight2"],
        "_keypad": "Player UI/Keypad", "_keypadObj": "Room/KeypadProp", "_lever": "Room/Lever",
        "_btn2": "Room/Button2", "_btn3": "Room/Button3", "_knock": "knock",
        "_btnPlatform": "Room/ButtonPlatform", "_platform": "Room/Platform1", "_platform2": "Room/Platform2",
        "_platform3": "Room/Platform3", "_platform4": "Room/Platform4", "_miniParkour": "Room/MiniParkour",
        "_bigParkour": "Room/BigParkour", "_invisible": "Room/Invisible", "_wall": "Room/Wall",
        "_btn4": "Room/Button4", "_btn5": "Room/Button5", "_sceneObj": "Room/SceneObj",
        "_fog": "Room/Fog", "_fog2": "Room/Fog2", "_fog3": "Room/Fog3" } ] },
    { "name": "Lighting", "components": [ { "type": "RenderSettings" } ] },
    { "name": "Sounds", "components": [ { "type": "AudioSource", "playOnAwake": false } ] },
    { "name": "MainCamera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
    { "name": "RagdollCamera", "components": [ { "type": "Camera" } ] },
    { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
    { "name": "Room", "rotation": [0, -90, 0], "children": [
      { "name": "Door", "position": [4.41, 2.599, 0.01], "tag": "Door", "components": [
          { "type": "Animation" }, { "type": "BoxCollider", "size": [0.2, 3, 1.6] },
          { "type": "AudioSource", "playOnAwake": false } ],
        "children": [ { "name": "Leaf" } ] },
      { "name": "StartPoint", "position": [-6, 0.1, 0] },
      { "name": "MainButton", "tag": "Pickup", "position": [0, 0, 0], "components": [
          { "type": "ButtonTrigger", "_button": "Room/MainButton/Cap" },
          { "type": "BoxCollider", "size": [1, 0.3, 1], "isTrigger": true } ],
        "children": [ { "name": "Cap", "position": [0, 0.1, 0] } ] },
      { "name": "RedButton", "position": [-0.2677342, -0.8033937, -8.345613], "components": [
          { "type": "MeshRenderer", "mesh": "Cylinder", "material": "RedLight0" } ] },
      { "name": "ButtonPlatform", "children": [ { "name": "Top", "position": [0, 0.5, 1] } ] },
      { "name": "Platform1" }, { "name": "Platform2" }, { "name": "Platform3" }, { "name": "Platform4" },
      { "name": "MiniParkour", "active": false }, { "name": "BigParkour", "active": false },
      { "name": "Invisible", "active": false }, { "name": "Wall", "active": false },
      { "name": "Button2", "active": false }, { "name": "Button3", "active": false },
      { "name": "Button4", "active": false }, { "name": "Button5", "active": false },
      { "name": "KeypadProp", "active": false }, { "name": "Lever", "active": false },
      { "name": "Finish2", "active": false }, { "name": "SceneObj", "scale": [3.922226, 3.922226, 3.922226] },
      { "name": "Fog" }, { "name": "Fog2", "active": false }, { "name": "Fog3", "active": false },
      { "name": "Triggers", "children": [ )" + numbered("T", 4) + R"( ] },
      { "name": "WallExit", "components": [ { "type": "MeshCollider" } ] },
      { "name": "WallUp", "position": [0.078, 0, 0], "components": [
          { "type": "Rigidbody", "isKinematic": true }, { "type": "BoxCollider" } ] },
      { "name": "Spikes", "children": [ )" +
       spike("A1", 2, 1) + ", " + spike("A2", 2, 2) + ", " + spike("B1", 3, 1) + ", " + spike("C1", 4, 1) + R"( ] }
    ] },
    { "name": "Player", "tag": "Player", "position": [-6, 0.1, 0], "components": [
        { "type": "PlayerController", "_death": "death", "_runAudio": "Player/RunAudio", "_rigidbody": "Player",
          "_camera": "Player/View", "_inputs": "Player", "_startPoint": "Room/StartPoint", "_anim": "Player/Model",
          "_charCfg": "Player", "_firstPerson": "Player", "player_setup_head": "Player/View" },
        { "type": "FirstPersonController" }, { "type": "PelmoraInputs" },
        { "type": "CharacterController", "height": 1.8 },
        { "type": "CapsuleCollider", "radius": 0.55, "height": 1.9, "isTrigger": true },
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
        { "type": "r_CharacterConfig", "_ragdoll": ["Player/Model/Hips"], "_cameraVirtual": "Player/Rig" },
        { "type": "FpsCamera" } ],
      "children": [
        { "name": "Model", "rotation": [0, 30, 0], "components": [ { "type": "Animator", "controller": "Hero" } ],
          "children": [ { "name": "Hips", "components": [ { "type": "Rigidbody", "isKinematic": true },
                                                         { "type": "SphereCollider", "radius": 0.2 } ] } ] },
        { "name": "View", "position": [0, 1.375, 0], "tag": "LensmoorTarget", "components": [ { "type": "FpsCamera" } ] },
        { "name": "Rig", "components": [ { "type": "VirtualCamera", "follow": "Player/View" } ] },
        { "name": "RunAudio", "components": [ { "type": "AudioSource", "playOnAwake": false } ] } ] },
    { "name": "Player UI", "components": [ { "type": "PlayerUI",
        "_levelText": )" + numberedPaths("Player UI/Labels", "L", 52) + R"(,
        "_hintList": )" + numberedPaths("Player UI/Hints", "H", 52) + R"(,
        "_music": "Player UI/Music", "_sound": "Player UI/Sound", "_settings": "Player UI/Settings",
        "_sensivity": "Player UI/Sensitivity", "_hint": "Player UI/Hint", "_hintAsk": "Player UI/HintAsk",
        "_hintPanel": "Player UI/HintPanel", "_skipBtn": "Player UI/Skip", "_end": "Player UI/End" } ],
      "children": [
        { "name": "Labels", "children": [ )" + numbered("L", 52) + R"( ] },
        { "name": "Hints", "children": [ )" + numbered("H", 52) + R"( ] },
        { "name": "LevelText", "components": [ { "type": "Text" } ] },
        { "name": "Music", "components": [ { "type": "Image" } ] },
        { "name": "Sound", "components": [ { "type": "Image" } ] },
        { "name": "Settings", "active": false, "components": [ { "type": "Image" } ] },
        { "name": "Sensitivity", "components": [ { "type": "Slider" } ] },
        { "name": "Hint" }, { "name": "HintAsk" }, { "name": "HintPanel", "active": false },
        { "name": "Skip", "active": false }, { "name": "End", "active": false },
        { "name": "Keypad", "active": false }, { "name": "JoystickImage" },
        { "name": "Look", "components": [ { "type": "ButtonPointer" } ] },
        { "name": "Joystick", "components": [ { "type": "UIVirtualJoystick" } ] } ] }
  ],
  "templates": [
    { "name": "Body", "layer": 22, "components": [
        { "type": "Rigidbody", "mass": 60 }, { "type": "BoxCollider", "size": [0.5, 1.8, 0.3] },
        { "type": "SphereCollider", "radius": 0.6, "isTrigger": true }, { "type": "PlayerDead" } ] }
  ]
})";
  return s;
}

std::string menuScene() {
  return R"({ "objects": [
    { "name": "Save", "components": [ { "type": "SaveFile", "_music": "Save/Music" } ],
      "children": [ { "name": "Music", "components": [ { "type": "AudioSource", "clip": "music_calm",
                                                         "loop": true, "volume": 0.5 } ] } ] } ] })";
}

Room::Room(const Options& options) {
  platform::setLogEcho(false);
  platform::EngineConfig config;
  if (options.scenes == Scenes::TestRoom) {
    std::filesystem::create_directories(dir_.path() / "assets" / "scenes");
    auto write = [&](const char* name, const std::string& text) {
      std::ofstream(dir_.path() / "assets" / "scenes" / name) << text;
    };
    write("scenes.json", R"({ "scenes": [ { "name": "Menu", "file": "menu.json" },
                                          { "name": "Place", "file": "place.json" } ] })");
    write("menu.json", menuScene());
    write("place.json", placeScene());
    config.assetDir = dir_.path() / "assets";
  }
  config.dataDir = dir_.path() / "data";
  config.seed = options.seed;
  engine_ = std::make_unique<platform::Engine>(config);
  platform::installPlatform(*engine_);
  registerGameTypes(engine_->types());
  platform::clearRecentLog();
  for (const auto& [key, value] : options.stored) engine_->settings().setInt(key, value);
  engine_->loadSceneList();
  // As in the game: SaveFile comes with the menu and stays; the level scene is loaded from there.
  if (options.fromMenu) {
    engine_->loadSceneNow("Menu");
    engine_->frame(1.0 / 60);
    engine_->loadScene("Place");
    engine_->frame(1.0 / 60);  // the load happens at the end of this frame
  } else {
    engine_->loadSceneNow("Place");
  }
  engine_->frame(1.0 / 60);  // the start steps: spikes captured, room set up, player placed
}

Room::~Room() {
  engine_.reset();
  platform::setLogEcho(true);
}

Core& Room::core() { return *Core::I; }
PlayerController& Room::player() { return *Core::I->_playerControl; }
PlayerUI& Room::overlay() { return *Core::I->_playerUI; }
SaveFile& Room::save() { return *SaveFile::I; }

void Room::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine_->frame(dt);
}

void Room::run(double seconds, double dt) {
  const double end = engine_->time().time() + seconds - 1e-9;
  while (engine_->time().time() < end) engine_->frame(dt);
}

void Room::enter(int level) {
  core()._currentLevel = level;
  core()._doorOpen = false;
  core().Reset();
}

int Room::stored(const char* key) const { return engine_->settings().getInt(key); }
bool Room::hasStored(const char* key) const { return engine_->settings().hasKey(key); }

}  // namespace level_room
