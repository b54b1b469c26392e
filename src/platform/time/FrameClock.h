#pragma once

#include <functional>

namespace platform {

/// Turns elapsed time into a frame duration and a number of fixed physics steps. Pure: the clock
/// it reads is injected, so tests drive it by hand.
class FrameClock {
 public:
  struct Frame {
    double seconds = 0;    ///< frame duration after clamping (s)
    int physicsSteps = 0;  ///< fixed steps to run this frame
  };

  /// `now` returns seconds from any origin (a steady clock on the desktop, nothing when stepped).
  explicit FrameClock(std::function<double()> now = {}, double fixedStep = 0.02, int maxStepsPerFrame = 5);

  /// Reads the clock and returns the frame since the last tick.
  Frame tick();
  /// Forgets the last reading: the next tick counts no time (a paused stretch is not game time).
  void restart() { last_ = -1; }
  /// The next tick counts from this moment: the time until now is not counted (a pause, or a
  /// frame that had a duration of its own, such as a replay's step).
  void rebase() { last_ = now_ ? now_() : 0; }
  /// Advances by a given duration: the fixed-frame path of headless runs and tests.
  Frame advance(double elapsedSeconds);

  double fixedStep() const { return fixedStep_; }
  /// Physics time not yet stepped, in [0, fixedStep).
  double accumulator() const { return accumulator_; }

 private:
  std::function<double()> now_;
  double fixedStep_;
  int maxSteps_;
  double last_ = -1;
  double accumulator_ = 0;
};

}  // namespace platform
