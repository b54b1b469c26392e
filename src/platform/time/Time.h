#pragma once

namespace platform {

/// Game time as components read it. Inside a physics step deltaTime() is the fixed step.
class Time {
 public:
  /// Duration of this frame (or the fixed step during physics steps), in seconds.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : frameSeconds_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  /// Seconds of game time since the engine started.
  double time() const { return now_; }
  /// Seconds of game time since the current scene was loaded.
  double timeSinceLevelLoad() const { return now_ - sceneStart_; }
  /// Seconds of frames run since the engine started, paused ones too: what a driver of the loop
  /// (a script's wait, a test) counts. Equal to time() until the game is first paused.
  double runTime() const { return run_; }
  long long frameCount() const { return frames_; }

 private:
  friend class Engine;
  float frameSeconds_ = 0;
  float fixedDeltaTime_ = 0.02f;
  bool inFixedStep_ = false;
  double now_ = 0;
  double run_ = 0;
  double sceneStart_ = 0;
  long long frames_ = 0;
};

}  // namespace platform
