#pragma once

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class UiImage;
class Slider;
}  // namespace platform

/// The level scene's screen overlay: level labels, hint, skip, restart, menu and settings.
/// Only the operations the player's finish uses are here; the overlay's own controls (hints,
/// settings, music and sound, view switch) come with the in-level screen issue.
class PlayerUI : public platform::Component {
 public:
  /// The third-person view is on.
  bool _cameraThird = false;
  /// One label per level, index = level - 1.
  std::vector<platform::ObjectRef> _levelText;
  platform::Ref<platform::UiImage> _music;
  platform::Ref<platform::UiImage> _sound;
  /// The settings panel's image; the level setup closes it and sets whether it catches taps.
  platform::Ref<platform::UiImage> _settings;
  platform::Ref<platform::Slider> _sensivity;
  /// The hint control, hidden on level 52.
  platform::ObjectRef _hint;
  /// The hint views, index = level - 1.
  std::vector<platform::ObjectRef> _hintList;
  platform::ObjectRef _hintAsk;
  platform::ObjectRef _hintPanel;
  platform::ObjectRef _skipBtn;
  /// The hint of the current level has been revealed.
  bool _hintUse = false;
  /// The end-of-game screen.
  platform::ObjectRef _end;

  /// Closes the hint panel; an unrevealed hint also hides its views and the skip control.
  void HintClose();
  /// Plays the level again: the scene is loaded afresh (a restart on level 48 arms its door).
  void Restart();
};
