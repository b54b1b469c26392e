#pragma once

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class AudioClip;
class AudioSource;
class Camera;
class UiImage;
}  // namespace platform

class Level;

/// The main menu: the play button (continue or new game, as "CurrentLevel" says), the start-over
/// entry, the level select up to the highest level reached, music and sound, the finished look
/// once "End" is 1, and two level tricks: the 3D push button (level 28) and the extra button
/// (level 35), which only set SaveFile's flags for the level scene to read.
class Menu : public platform::Component {
 public:
  /// The level-select buttons, entry i for level i + 1.
  std::vector<platform::Ref<Level>> _lvlBtn;
  platform::ObjectRef _textContinue;
  platform::ObjectRef _textNewGame;
  /// The click sound; the sound switch mutes it.
  platform::Ref<platform::AudioSource> _audioClick;
  /// The menu music; the music switch mutes it.
  platform::Ref<platform::AudioSource> _background;
  /// The push button of the 3D set.
  platform::ObjectRef _btn;
  /// Taps are cast into the 3D set through this camera.
  platform::Ref<platform::Camera> _camera;
  platform::Ref<platform::UiImage> _music;
  platform::Ref<platform::UiImage> _sound;
  /// The extra button, shown while the stored level is 35.
  platform::ObjectRef _btn2;
  /// The set piece of an unfinished game, and of a finished one.
  platform::ObjectRef _player;
  platform::ObjectRef _player2;
  /// The victory tune, the menu music once the game is finished.
  std::shared_ptr<platform::AudioClip> _win;
  /// The start-over entry, shown while a stored level exists (the play button then continues).
  platform::ObjectRef _newGame;
  /// One line on the first menu of a run whose settings file was unusable: moved aside (the
  /// store starts empty), or left in place because it could not be moved (nothing is saved).
  platform::ObjectRef _noticeSetAside;
  platform::ObjectRef _noticeBlocked;

  /// Sets the menu up from the stored keys and the store's load.
  void start() override;
  /// The 3D push button's tap.
  void onGui() override;

  /// Enters the level scene, which plays the stored level (level 1 without one).
  void Continue();
  /// Starts over after the player said yes: forgets "CurrentLevel" only, so the levels reached,
  /// "End" and the options stay, then enters level 1.
  void NewGame();
  void Music();
  void Sound();
  /// The extra button: records the press for level 35.
  void BtnClick();
  /// The push button back at rest.
  void BtnReset();

 private:
  void showStoreNotice();

  /// The frame whose press the tap handled; the GUI pass runs more than once a frame.
  long long tappedFrame_ = -1;
};
