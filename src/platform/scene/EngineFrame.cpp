// The engine's frame: the stages in the order Engine.h lists them.

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"

namespace platform {

void Engine::forEachSystem(const std::function<void(System&)>& fn) {
  for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].system);
}

void Engine::runPendingStarts() {
  // Waiting components (inactive panels, disabled parts) are only worth a look after a change.
  if (pendingStart_.empty() || !startsMayRun_) return;
  startsMayRun_ = false;
  std::vector<Handle> waiting = std::move(pendingStart_);
  pendingStart_.clear();
  std::vector<Handle> keep;
  for (Handle h : waiting) {
    Component* c = store_.components.get(h);
    if (!c || c->started_) continue;
    if (!c->awoken_ || !c->isActiveAndEnabled() || c->destroying_) {
      keep.push_back(h);  // starts when first active and enabled
      continue;
    }
    c->started_ = true;
    call(*c, "start", [&] { c->start(); });
  }
  // Components created by start steps were appended meanwhile; they keep their place after these.
  keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_ = std::move(keep);
}

void Engine::runPhysicsStep() {
  time_.inFixedStep_ = true;
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && !c->destroying_ && c->isActiveAndEnabled()) call(*c, "fixedUpdate", [&] { c->fixedUpdate(); });
  }
  forEachSystem([&](System& s) { s.physicsStep(*this, time_.fixedDeltaTime_); });
  time_.inFixedStep_ = false;
}

void Engine::frame(double seconds) {
  FrameClock::Frame f = stepClock_.advance(seconds);
  frame(f.seconds, f.physicsSteps);
}

void Engine::frame(double seconds, int physicsSteps) {
  ++time_.frames_;
  time_.frameSeconds_ = float(seconds);
  time_.now_ += seconds;

  forEachSystem([&](System& s) { s.input(*this); });
  forEachSystem([&](System& s) { s.pointer(*this); });

  runPendingStarts();
  for (int i = 0; i < physicsSteps; ++i) {
    runPhysicsStep();
    runPendingStarts();
  }
  runPendingStarts();

  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && !c->destroying_ && c->isActiveAndEnabled()) call(*c, "update", [&] { c->update(); });
  }

  scheduler_.runDue(*this, time_.now_);

  for (int pass = 0; pass < 2; ++pass) {
    n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c->started_ && !c->destroying_ && c->isActiveAndEnabled()) call(*c, "onGui", [&] { c->onGui(); });
    }
  }

  float dt = float(seconds);
  forEachSystem([&](System& s) { s.animate(*this, dt); });
  forEachSystem([&](System& s) { s.cameraRig(*this, dt); });
  forEachSystem([&](System& s) { s.render(*this); });

  destroyPending();
  forEachSystem([&](System& s) { s.endFrame(*this); });
  if (settings_) settings_->tick(time_.now_);

  if (pendingScene_) {
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    try {
      loadSceneNow(name);
    } catch (const std::exception& e) {
      logLine(e.what());
    }
  }
}

}  // namespace platform
