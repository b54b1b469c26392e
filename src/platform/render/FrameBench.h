#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

/// Summary of measured frame times (milliseconds).
struct FrameTimeStats {
  int frames = 0;
  double medianMs = 0.0;
  double p95Ms = 0.0;  ///< nearest-rank 95th percentile
  double minMs = 0.0;
  double maxMs = 0.0;
};

/// The frame-time benchmark behind `--bench-frames N`: runs frames and reports their times.
class FrameBench {
 public:
  /// Summary of a set of frame times in milliseconds (all zero for an empty set).
  static FrameTimeStats summarize(std::vector<double> frameMs);

  /// Calls `frame` `warmupFrames` times unmeasured, then `frames` times, timing each call with
  /// the steady clock. `frame` must include whatever waits for the GPU (a swap or a finish),
  /// or only the command submission is measured.
  static FrameTimeStats run(int frames, const std::function<void()>& frame, int warmupFrames = 10);

  /// One line for the log: "frames 300: median 8.10 ms, p95 9.32 ms (min 7.9, max 12.0)".
  static std::string describe(const FrameTimeStats& stats);
};

}  // namespace platform
