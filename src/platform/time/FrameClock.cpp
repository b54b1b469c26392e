#include "platform/time/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace platform {

FrameClock::FrameClock(std::function<double()> now, double fixedStep, int maxStepsPerFrame)
    : now_(std::move(now)), fixedStep_(fixedStep), maxSteps_(maxStepsPerFrame) {}

FrameClock::Frame FrameClock::tick() {
  double t = now_ ? now_() : 0;
  double elapsed = last_ < 0 ? 0 : t - last_;
  last_ = t;
  return advance(elapsed);
}

FrameClock::Frame FrameClock::advance(double elapsedSeconds) {
  // A long frame (a stall, a breakpoint) is cut so it cannot start a burst of catch-up steps.
  double seconds = std::clamp(elapsedSeconds, 0.0, maxSteps_ * fixedStep_);
  accumulator_ += seconds;
  // The tolerance keeps 3 frames of 1/150 s from missing a 0.02 s step to rounding.
  int steps = int(std::floor((accumulator_ + 1e-9) / fixedStep_));
  steps = std::min(steps, maxSteps_);
  accumulator_ = std::max(0.0, accumulator_ - steps * fixedStep_);
  if (accumulator_ >= fixedStep_) accumulator_ = std::fmod(accumulator_, fixedStep_);
  return {seconds, steps};
}

}  // namespace platform
