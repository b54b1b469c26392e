/*
 * Runs a controller's state machine on one object. Each layer pairs a state index with a clip
 * playback, and enter() changes both together for default states, play() and transitions alike.
 * Each frame advance() takes the layers in order: at most one transition, then the pose, then the
 * events, whose handlers may call back into this animator.
 */
#include "platform/anim/Animator.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace platform {

void Animator::setController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  // Tells an advance() still on the stack that layers_ was rebuilt, even if the same controller
  // was set again.
  ++resets_;
  values_.clear();
  layers_.clear();
  if (!controller_) return;
  // values_ runs parallel to the controller's parameters, so one index serves both.
  for (const auto& p : controller_->parameters) values_.push_back(p.defaultValue);
  layers_.resize(controller_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i) enter(i, controller_->layers[i].defaultState);
}

int Animator::parameter(const std::string& name) const {
  int index = controller_ ? controller_->parameterIndex(name) : -1;
  // Read every frame by some callers: one line per name is enough to spot the typo.
  if (index < 0 && warned_.insert(name).second)
    logLine("Animator on " + Engine::pathOf(object()) + ": no bool parameter '" + name + "'" +
            (controller_ ? "" : " (no controller)"));
  return index;
}

void Animator::setBool(const std::string& name, bool value) {
  int i = parameter(name);
  if (i >= 0) values_[size_t(i)] = value;
}

bool Animator::getBool(const std::string& name) const {
  int i = parameter(name);
  return i >= 0 && values_[size_t(i)];
}

void Animator::play(const std::string& stateName) {
  if (controller_)
    for (size_t i = 0; i < controller_->layers.size(); ++i)
      if (int s = controller_->layers[i].stateIndex(stateName); s >= 0) {
        enter(i, s);
        return;
      }
  logLine("Animator.play on " + Engine::pathOf(object()) + ": no state '" + stateName + "'");
}

std::string Animator::currentState(int layer) const {
  if (!controller_ || layer < 0 || size_t(layer) >= layers_.size()) return "";
  return controller_->layers[size_t(layer)].states[size_t(layers_[size_t(layer)].state)].name;
}

float Animator::stateTime(int layer) const {
  if (layer < 0 || size_t(layer) >= layers_.size()) return 0;
  return float(layers_[size_t(layer)].playback.time());
}

void Animator::enter(size_t layer, int state) {
  layers_[layer].state = state;
  layers_[layer].playback.start(controller_->layers[layer].states[size_t(state)].clip);
}

bool Animator::takeTransition(size_t layer) {
  const AnimatorLayer& data = controller_->layers[layer];
  const LayerRun& run = layers_[layer];
  for (const AnimatorTransition& t : data.transitions) {
    // An any-state transition is skipped while the layer is already in its target; otherwise a
    // parameter that stays true would restart that state every frame.
    if (t.from == AnimatorTransition::kAnyState ? t.to == run.state : t.from != run.state) continue;
    // A state without a clip counts as ended at once; a looping clip never ends by itself.
    if (t.atEnd && !run.playback.ended()) continue;
    bool hold = true;
    for (const AnimatorCondition& c : t.conditions) hold = hold && bool(values_[size_t(c.parameter)]) == c.value;
    if (!hold) continue;
    enter(layer, t.to);
    return true;
  }
  return false;
}

void Animator::advance(float dt) {
  if (!controller_) return;
  Ref<Animator> self = selfRef<Animator>();
  Object& target = object();
  uint64_t resets = resets_;
  // Held here: an event may swap the controller, and the events collected point into its clips.
  std::shared_ptr<AnimatorController> controller = controller_;
  for (size_t i = 0; i < controller->layers.size(); ++i) {
    // Before the playback moves, so a newly entered state writes its pose at time 0 this frame. A
    // clip that ends below is seen by atEnd in the next frame.
    takeTransition(i);
    ClipPlayback& playback = layers_[i].playback;
    // A copy, as a handler's play() may put another clip into this playback. Null without a clip,
    // but then no events are collected.
    std::shared_ptr<const AnimationClip> clip = playback.clip();
    std::vector<const AnimationEvent*> passed;
    playback.advance(dt, target, passed);
    uint64_t generation = playback.generation();
    for (const AnimationEvent* event : passed) {
      ClipPlayback::fire(target, *clip, *event);
      // Gone with a scene load, a new controller, the state restarted, or switched off: the
      // rest of this layer's events belong to a run that is over.
      if (!self || resets_ != resets) return;
      // A handler's play() restarted this layer: drop its remaining events, but let later layers
      // have their frame.
      if (layers_[i].playback.generation() != generation) break;
      if (!isActiveAndEnabled()) return;
    }
  }
}

}  // namespace platform
