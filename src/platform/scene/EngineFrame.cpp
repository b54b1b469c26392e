// The engine's frame: the stages in the order Engine.h lists them.

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"

namespace platform {

void Engine::forEachSystem(const std::function<void(System&)>& fn) {
  for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].system);
}

void Engine::runHook(const ComponentList& list, const char* callback, void (Component::*hook)()) {
  // Components added during the walk have not started, so they wait for the next frame.
  const uint64_t last = nextOrder_;
  list.forEach([&](Component& c) {
    if (c.order_ <= last && c.started_ && !c.destroying_ && c.isActiveAndEnabled())
      call(c, callback, [&] { (c.*hook)(); });
  });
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
  runHook(*lists_[0], "fixedUpdate", &Component::fixedUpdate);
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
  time_.run_ += seconds;
  if (!paused_) time_.now_ += seconds;

  forEachSystem([&](System& s) { s.input(*this); });
  // A finger already down presses on this frame's pointer stage: whatever came in since the last
  // start steps (a scene loaded, a panel opened late in the frame) starts before it is pressed.
  runPendingStarts();
  forEachSystem([&](System& s) { s.pointer(*this); });

  // A pause may begin or end in the pointer stage (a control of the screen over the game); the
  // rest of the frame follows it.
  runPendingStarts();
  if (!paused_) {
    for (int i = 0; i < physicsSteps; ++i) {
      runPhysicsStep();
      runPendingStarts();
    }
    runPendingStarts();

    runHook(*lists_[1], "update", &Component::update);

    scheduler_.runDue(*this, time_.now_);

    for (int pass = 0; pass < 2; ++pass) runHook(*lists_[2], "onGui", &Component::onGui);

    float dt = float(seconds);
    forEachSystem([&](System& s) { s.animate(*this, dt); });
    forEachSystem([&](System& s) { s.cameraRig(*this, dt); });
  }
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
