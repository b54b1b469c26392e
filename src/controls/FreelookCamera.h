#pragma once

#include <string>

#include "platform/object/Component.h"

/// A free-flying camera moved by the player's move input, switched on and off with a key.
class FreelookCamera : public platform::Component {
 public:
  /// Units per second.
  float Speed = 10;
  bool EnableBoostSpeed = true;
  float BoostSpeed = 20;
  /// Key names as scripts write them ("lshift", "t").
  std::string BoostKey = "lshift";
  bool IsEnabled = true;
  bool LockCursor = false;
  std::string ToggleKey = "t";

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void EnableNoClip();
  void DisableNoClip();

  /// The speed this frame: the boost while its key is held and boosting is allowed.
  float currentSpeed() const;
};
