#pragma once

#include <initializer_list>

#include "platform/app/FrameDriver.h"

namespace platform {

class Engine;

struct HeadlessOptions {
  int fps = 60;               ///< fixed frame rate (frames per simulated second)
  long long frames = -1;      ///< stop after this many frames (-1: no limit)
  double seconds = -1;        ///< stop after this much simulated time (-1: no limit)
};

/// Runs frames of a fixed duration as fast as the CPU allows, until the limits are reached or a
/// client stops the run (clients are asked before each frame, in the order given).
RunSummary runHeadless(Engine& engine, const HeadlessOptions& options, std::initializer_list<FrameClient*> clients = {});

}  // namespace platform
