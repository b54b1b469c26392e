#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

/// A scene's countdown: shows the time left and, when it runs out, plays its sound and loads the
/// first scene of the list five seconds later.
class timer : public platform::Component {
 public:
  platform::Ref<platform::Text> textArea;
  /// Length of the countdown (s).
  float timerTotal = 305;
  /// The countdown has run out; the display keeps its last text.
  bool stopTimer = false;
  /// The end routine has been started.
  bool playDieAudio = false;
  platform::Ref<platform::AudioSource> dieSound;

  void start() override;
  void update() override;
  /// Plays the sound, waits 5 s and loads scene 0.
  void LoadMainScreen();
};
