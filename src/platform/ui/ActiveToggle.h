#pragma once

#include <vector>

#include "platform/object/Component.h"

namespace platform {

/// Switches objects on and off from bound events (a panel's open and close buttons).
class ActiveToggle : public Component {
 public:
  /// The objects switched; the toggle's own object when empty.
  std::vector<ObjectRef> targets;

  void SetActive(bool on);
  /// Flips each target's own active flag.
  void Toggle();
  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }

 private:
  std::vector<ObjectRef> chosen() const;
};

}  // namespace platform
