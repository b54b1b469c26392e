#pragma once

// An engine with the animation types, sections and system, plus the recording test components.

#include <string>
#include <utility>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimationTypes.h"
#include "platform/anim/Animator.h"
#include "support/Recorder.h"

namespace anim_testing {

/// The animation tests step time in ticks of this many seconds.
inline constexpr double kTick = 1.0 / 64;

/// Calls back into the clip player or animator of its object from an animation event.
class Replayer : public platform::Component {
 public:
  void Again() { getComponent<platform::Animation>()->play(); }
  void Halt() { getComponent<platform::Animation>()->stop(); }
  void SwitchOff() { object().setActive(false); }
  void Unload() { engine().loadSceneText("Other.json", R"({ "objects": [ { "name": "Other" } ] })", "Other"); }
  void Restart(std::string state) { getComponent<platform::Animator>()->play(state); }
};

struct AnimEngine : testing_support::TestEngine {
  AnimEngine() {
    platform::registerAnimationTypes(engine.types());
    platform::addAnimationSections(engine);
    engine.types()
        .add<Replayer>("Replayer")
        .op("Again", &Replayer::Again)
        .op("Halt", &Replayer::Halt)
        .op("SwitchOff", &Replayer::SwitchOff)
        .op("Unload", &Replayer::Unload)
        .op("Restart", &Replayer::Restart);
    engine.addSystem<platform::AnimationSystem>();
  }
  /// The journal's Ping and Say entries (what animation events call) so far, then forgets all.
  testing_support::Journal takeEvents() {
    testing_support::Journal out;
    for (std::string& e : take())
      if (e.find(".Ping") != std::string::npos || e.find(".Say") != std::string::npos) out.push_back(std::move(e));
    return out;
  }
  /// One frame of `dt` seconds without physics steps.
  void step(double dt) { engine.frame(dt, 0); }
  template <class T>
  platform::Ref<T> component(const std::string& path) {
    return engine.find(path)->getComponent<T>();
  }
};

}  // namespace anim_testing
