#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class UiImage;
class Slider;
}  // namespace platform

/// The level scene's screen overlay (the object "Player UI"): the level label, the hint panel with
/// its skip control, restart, back to the menu, the settings panel (music, sound, look
/// sensitivity) and the first/third-person switch. Its operations are bound to the overlay's
/// controls. Four level rules live here: level 16 opens when music and sound are both off,
/// level 32 when the view is switched, level 41 lets the player move only while the settings
/// panel is open, and a restart of level 48 starts it with the door open.
class PlayerUI : public platform::Component {
 public:
  /// The third-person view is on; every load of the level scene starts in first person.
  bool _cameraThird = false;
  /// One label per level, index = level - 1; the level setup shows the current one.
  std::vector<platform::ObjectRef> _levelText;
  /// The switches' icons: white while on, grey while off (a SwitchLook beside them says it in words).
  platform::Ref<platform::UiImage> _music;
  platform::Ref<platform::UiImage> _sound;
  /// The settings panel's image; the level setup closes it and sets whether it catches taps.
  platform::Ref<platform::UiImage> _settings;
  /// The look-sensitivity slider; the look driver gives it the stored value, its changes call
  /// Sensivity.
  platform::Ref<platform::Slider> _sensivity;
  /// The hint control, hidden on level 52.
  platform::ObjectRef _hint;
  /// The hint views, index = level - 1.
  std::vector<platform::ObjectRef> _hintList;
  /// The offer to reveal the hint, shown while it is not revealed.
  platform::ObjectRef _hintAsk;
  platform::ObjectRef _hintPanel;
  /// Shown once the level's hint is revealed.
  platform::ObjectRef _skipBtn;
  /// The hint of the current level has been revealed.
  bool _hintUse = false;
  /// The end-of-game screen.
  platform::ObjectRef _end;

  /// Starts the level music if it is not playing and applies the stored music and sound switches.
  void start() override;

  /// The hint panel's reveal control.
  void Hint();
  /// Reveals the current level's hint and offers the skip.
  void HintShow();
  /// Closes the hint panel; an unrevealed hint also hides its views and the skip control.
  void HintClose();
  /// Sets and stores the look sensitivity.
  void Sensivity(float value);
  /// The settings panel opened (true) or closed (false): on level 41 the player may move only
  /// while it is open.
  void Settings(bool open);
  void Music();
  void Sound();
  /// Goes on to the next level: stores it as the current one (not as reached) and reloads.
  void SkipLevel();
  /// Plays the level again: the scene is loaded afresh (a restart on level 48 arms its door).
  void Restart();
  /// Back to the menu scene.
  void Menu();
  /// Gives the movement controller back to the player.
  void ControllerEnable();
  /// Switches between the first- and the third-person view.
  void CameraThird();

 private:
  void openDoorOnLevel16();
  void setSoundVolumes(float volume);
};
