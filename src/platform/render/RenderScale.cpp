#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace platform {

float AutoRenderScale::update(double frameSeconds) {
  // A stall (a scene load, the window dragged) says nothing about the drawing.
  // A hitch counts as no worse than two frames late, so only a run of slow frames moves it.
  if (std::isfinite(frameSeconds) && frameSeconds > 0.0 && frameSeconds < 0.25)
    average_ += (std::min(frameSeconds, 2.0 * kGoalSeconds) - average_) * 0.05;
  if (++sinceChange_ < kSettleFrames) return scale_;
  if (average_ > kGoalSeconds * 1.05 && scale_ > kFloor) {
    scale_ = std::max(kFloor, scale_ - kStep);
    sinceChange_ = 0;
  } else if (average_ < kGoalSeconds * 0.7 && scale_ < 1.0f) {
    scale_ = std::min(1.0f, scale_ + kStep);
    sinceChange_ = 0;
  }
  return scale_;
}

}  // namespace platform
