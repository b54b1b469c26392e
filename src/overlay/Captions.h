#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class AudioClip;
class Graphic;
class Text;
}  // namespace platform

/// Writes the sounds a trick or the game's feedback depends on as short captions near the bottom
/// of the screen, so the game can be played on mute: every clip any source starts is looked up,
/// heard or not (muted, switched off, no sound card). A caption stays `_seconds`; a few different
/// ones at once stand one under the other, the newest last. Switched by the settings panel and
/// stored under "Captions" (on unless stored 0).
class Captions : public platform::Component {
 public:
  /// The label the captions are written into, and the box behind it (shown while any is up).
  platform::Ref<platform::Text> _label;
  platform::ObjectRef _box;
  /// The settings panel's switch icon (white on, grey off).
  platform::Ref<platform::Graphic> _switch;
  /// How long a caption stays up (s).
  float _seconds = 1.5f;

  /// The caption of a built-in clip ("[door opens]"); empty for clips that need none (music,
  /// steps, jumps).
  static std::string_view captionFor(std::string_view clipName);

  void start() override;
  void update() override;
  void onDestroy() override;

  /// The settings panel's switch: captions on or off, stored at once.
  void Toggle();
  bool on() const { return on_; }
  /// The captions up now, oldest first.
  std::vector<std::string> shown() const;

 private:
  struct Line {
    std::string text;
    double until = 0;
  };
  void heard(const platform::AudioClip& clip);
  void redraw();

  std::vector<Line> lines_;
  int listener_ = 0;
  bool on_ = true;
};
