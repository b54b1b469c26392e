#pragma once

#include <functional>

namespace platform {

class Engine;

struct HeadlessOptions {
  int fps = 60;               ///< fixed frame rate (frames per simulated second)
  long long frames = -1;      ///< stop after this many frames (-1: no limit)
  double seconds = -1;        ///< stop after this much simulated time (-1: no limit)
};

struct RunSummary {
  long long frames = 0;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
};

/// Runs frames of a fixed duration as fast as the CPU allows, until the limits are reached or
/// `keepGoing` (checked before each frame) returns false.
RunSummary runHeadless(Engine& engine, const HeadlessOptions& options, const std::function<bool()>& keepGoing = {});

}  // namespace platform
