#pragma once

namespace platform {

/// The stored setting of the 3D render scale (a float): the fraction of the window's width and
/// height the scene is drawn at, 0.25..1; 0 lets the game choose ("auto"). Missing: 1.
inline constexpr const char* kRenderScaleKey = "RenderScale";

/// The "auto" render scale: lowered a step while frames come slower than the 60 fps goal, raised
/// a step while they come well faster, never below kFloor. Fed the time between frames.
class AutoRenderScale {
 public:
  static constexpr float kFloor = 0.5f;
  static constexpr float kStep = 0.1f;
  /// Frames between two changes, so one change shows in the average before the next.
  static constexpr int kSettleFrames = 30;
  static constexpr double kGoalSeconds = 1.0 / 60.0;

  /// Takes one frame's duration (seconds); returns the scale to draw the next frame at.
  float update(double frameSeconds);
  float scale() const { return scale_; }

 private:
  float scale_ = 1.0f;
  double average_ = kGoalSeconds;
  int sinceChange_ = 0;
};

}  // namespace platform
