#pragma once

namespace platform {

class Engine;
class Object;

/// An engine service with per-frame stages. Hooks run in the order systems were added, at the
/// frame stages the engine's loop documents.
class System {
 public:
  virtual ~System() = default;
  virtual void input(Engine&) {}
  virtual void pointer(Engine&) {}
  /// After the components' fixedUpdate of one step: simulate `dt` seconds, then dispatch events.
  virtual void physicsStep(Engine&, float /*dt*/) {}
  virtual void animate(Engine&, float /*dt*/) {}
  virtual void cameraRig(Engine&, float /*dt*/) {}
  virtual void render(Engine&) {}
  virtual void endFrame(Engine&) {}
  /// The current scene is about to be unloaded (its objects are still alive).
  virtual void sceneUnloading(Engine&) {}
  /// A new scene finished loading (creation steps done).
  virtual void sceneLoaded(Engine&) {}
};

}  // namespace platform
