#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

/// The hint panel's "watch a video" control: usable, and saying so, only while a rewarded video
/// is ready. A click asks the run's kept SaveFile's Ads to show it.
class WatchVideo : public platform::Component {
 public:
  platform::Ref<platform::Button> _button;
  platform::Ref<platform::Text> _label;
  std::string readyText = "Watch a video";
  std::string waitingText = "No video yet";
  /// Shown when ads are off (no valid key), so nobody waits for a video that never comes.
  std::string offText = "No videos";

  void onEnable() override { refresh(); }
  void update() override { refresh(); }
  /// Bound to the control's click.
  void Watch();

 private:
  void refresh();
};
