#pragma once

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Math.h"
#include "platform/object/Ref.h"

namespace platform {
class Animation;
class AnimationClip;
class AudioClip;
class AudioSource;
class Camera;
class Material;
class MeshRenderer;
class Rigidbody;
class Text;
}  // namespace platform

class ButtonPointer;
class ButtonTrigger;
class PlayerController;
class PlayerUI;
class UIVirtualJoystick;

/// The hub of the level scene. Every other component reaches the room's props, the player, the
/// overlay and the shared level state (`_currentLevel`, the door flag, `_count`, `_time`) through
/// `I`. Its object survives scene loads until the overlay destroys it before loading a scene.
///
/// Door protocol: to open the door a rule sets `_doorOpen` and plays the door's assigned clip
/// (after every level setup: `_doorOpenClip`); to close it a rule clears the flag, assigns
/// `_doorClose` and plays it.
class Core : public platform::Component {
 public:
  /// The current instance: the last Core created; null once it is destroyed.
  static inline platform::Ref<Core> I;

  /// The player's root object.
  platform::ObjectRef _player;
  platform::Ref<PlayerController> _playerControl;
  /// The camera following a dead body; switched off when control returns.
  platform::Ref<platform::Camera> _cameraRagdoll;
  platform::Ref<PlayerUI> _playerUI;
  /// The joystick's resting picture.
  platform::ObjectRef _joystickImage;
  /// The touch-look area pressed last.
  platform::Ref<ButtonPointer> _btnPointer;
  /// The exit door: clip player, box collider, audio source.
  platform::ObjectRef _door;
  platform::ObjectRef _button;
  /// The door flag of the door protocol.
  bool _doorOpen = false;
  /// The level's spawn point (its transform).
  platform::ObjectRef _startPoint;
  /// The dead-body template.
  platform::ObjectRef _playerPrefab;
  /// The dead bodies now in the room.
  std::vector<platform::ObjectRef> _playerDead;
  platform::Ref<platform::Text> _textLevel;
  /// One-shot effects: clicks, death, knocks, keypad tones.
  platform::Ref<platform::AudioSource> _sounds;
  std::shared_ptr<platform::AudioClip> _btnClick;
  std::shared_ptr<platform::AudioClip> _btnPassword;
  std::shared_ptr<platform::AudioClip> _error;
  /// The level being played, 1 to 52; 0 in a scene that is no level.
  int _currentLevel = 1;
  /// Set in a scene that is no level (the playground): the stored level is neither read nor set
  /// up, no level's rule applies (`_currentLevel` is 0), and this Core goes with its scene.
  bool _playground = false;
  /// The shared level counter; its meaning depends on the level. 0 after every level setup.
  int _count = 0;
  /// Level setups so far; input held back for later can tell it was given before the latest one.
  int _setups = 0;
  /// The room's main button.
  platform::Ref<ButtonTrigger> _btn;
  platform::Ref<platform::Camera> _mainCamera;
  std::shared_ptr<platform::AnimationClip> _doorOpenClip;
  std::shared_ptr<platform::AnimationClip> _doorClose;
  /// The move stick.
  platform::Ref<UIVirtualJoystick> _joystick;
  /// The second finish object, active on level 12 only.
  platform::ObjectRef _finish2;
  /// Spike groups 1 to 3 and the world start positions of their spikes (entry i of a position
  /// list belongs to entry i of its group), captured before the first level setup.
  std::vector<platform::Ref<platform::Rigidbody>> _spikeGroup;
  std::vector<platform::Vec3> _spikePos;
  std::vector<platform::Vec3> _spikePos2;
  std::vector<platform::Vec3> _spikePos3;
  std::vector<platform::Ref<platform::Rigidbody>> _spikeGroup2;
  std::vector<platform::Ref<platform::Rigidbody>> _spikeGroup3;
  /// Extra objects of the room: all off after every setup; the first three on at level 15.
  std::vector<platform::ObjectRef> _triggers;
  /// The wall at the exit; its mesh collider is off on level 17 only.
  platform::ObjectRef _wallExit;
  /// The wall released on level 18.
  platform::Ref<platform::Rigidbody> _wallUp;
  platform::ObjectRef _buttonRed;
  platform::ObjectRef _room;
  platform::Ref<platform::MeshRenderer> _redBtn;
  /// The red button's colours; level 26 cycles through the first three.
  std::vector<std::shared_ptr<platform::Material>> _btnMat;
  /// The keypad panel of the overlay.
  platform::ObjectRef _keypad;
  /// The keypad prop in the room.
  platform::ObjectRef _keypadObj;
  platform::ObjectRef _lever;
  platform::ObjectRef _btn2;
  platform::ObjectRef _btn3;
  /// Seconds counted by the watchers of levels 26 and 37; 0 after every level setup.
  float _time = 0;
  std::shared_ptr<platform::AudioClip> _knock;
  /// The button platform (its transform), spinning on level 36.
  platform::ObjectRef _btnPlatform;
  platform::ObjectRef _platform;
  platform::ObjectRef _platform2;
  platform::ObjectRef _platform3;
  platform::ObjectRef _platform4;
  platform::ObjectRef _miniParkour;
  platform::ObjectRef _bigParkour;
  platform::ObjectRef _invisible;
  platform::ObjectRef _wall;
  platform::ObjectRef _btn4;
  platform::ObjectRef _btn5;
  platform::ObjectRef _sceneObj;
  platform::ObjectRef _fog;
  platform::ObjectRef _fog2;
  platform::ObjectRef _fog3;

  /// Turns the room into the room of `_currentLevel`: the base state, the level's own case, then
  /// the main button's release, the door's opening clip and `_count` = 0.
  void Reset();
  /// Makes every spike kinematic again at its start position (a tumbled spike keeps its rotation).
  void ResetSpikes();

  /// Door protocol: sets the flag and plays the door's assigned clip.
  void openDoor();
  /// Door protocol: clears the flag, assigns the closing clip and plays it.
  void closeDoor();
  /// The door's clip player.
  platform::Animation& doorClips() const;

  /// Becomes `I`, reads the stored level and survives scene loads (a playground's Core does
  /// neither).
  void awake() override;
  /// Captures the spikes' start positions, then sets up the room (a playground has none).
  void start() override;
  /// The per-frame rules of levels 26, 33, 34, 36, 37 and 46.
  void update() override;
  void onDestroy() override;

 private:
  void resetBase();
  void resetLevelCase();
  void resetClosing();
  void captureSpikes();
  void stepRedLight(float dt);
  void openAtCount(int needed);
  void spinPlatform(float dt);
  void closeDoorLater(float dt);
};
