#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Asset.h"

namespace platform {

/// A state of an animator layer: a name and the clip it plays (none: the state holds still).
struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
};

/// The bool parameter `parameter` (index into the controller's parameters) must equal `value`.
struct AnimatorCondition {
  int parameter = 0;
  bool value = true;
};

/// Moves a layer from one state to another once all conditions hold (and, with atEnd, once the
/// state's clip has ended).
struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  /// State index, or kAnyState: from every state but `to` itself.
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool atEnd = false;
};

/// States and transitions of one layer; layers play side by side, a later one's pose written over
/// an earlier one's where both animate the same object.
struct AnimatorLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  /// Checked in order; the first that applies is taken, at most one per layer per frame.
  std::vector<AnimatorTransition> transitions;

  /// Index of a state by name, or -1.
  int stateIndex(const std::string& stateName) const;
};

/// An animator's state machine as data: bool parameters with their defaults and the layers.
/// Defined in the "controllers" section of a scene file.
class AnimatorController final : public Asset {
 public:
  struct Parameter {
    std::string name;
    bool defaultValue = false;
  };
  std::vector<Parameter> parameters;
  std::vector<AnimatorLayer> layers;

  /// Index of a parameter by name, or -1.
  int parameterIndex(const std::string& parameterName) const;
};

}  // namespace platform
