#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/object/Component.h"

namespace platform {

/// Plays the states of a controller on its object: bool parameters drive the transitions, each
/// state's clip writes its pose and fires its events on this object's components. Advanced by
/// AnimationSystem each frame while active and enabled; a disabled animator holds its state and
/// writes nothing.
class Animator : public Component {
 public:
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  /// Parameters take the controller's defaults and every layer enters its default state, from
  /// its start.
  void setController(std::shared_ptr<AnimatorController> controller);

  /// Sets a bool parameter; transitions look at it in the next animation update. An unknown name
  /// is logged (once per name) and ignored.
  void setBool(const std::string& name, bool value);
  /// An unknown name is logged (once per name) and reads false.
  bool getBool(const std::string& name) const;

  /// Plays the state from its start, on the first layer that has a state of that name. An unknown
  /// name is one log line.
  void play(const std::string& stateName);

  /// Name of the current state of a layer ("" without a controller or such a layer).
  std::string currentState(int layer = 0) const;
  /// Seconds into the current state's clip of a layer.
  float stateTime(int layer = 0) const;

  /// One frame of `dt` seconds for each layer: a transition, the pose, then the events passed.
  /// Called by AnimationSystem.
  void advance(float dt);

 private:
  struct LayerRun {
    int state = 0;
    ClipPlayback playback;
  };

  void enter(size_t layer, int state);
  bool takeTransition(size_t layer);
  int parameter(const std::string& name) const;

  std::shared_ptr<AnimatorController> controller_;
  std::vector<char> values_;
  std::vector<LayerRun> layers_;
  /// Counts controller changes, so an event that swaps the controller ends the frame's events.
  uint64_t resets_ = 0;
  mutable std::set<std::string> warned_;
};

}  // namespace platform
