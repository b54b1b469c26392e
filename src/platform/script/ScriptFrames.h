#pragma once

#include "platform/app/FrameDriver.h"

namespace platform {

class Engine;
class ScriptRunner;

/// A script's part of the frame loop: its commands run before each frame, a `step` (every frame
/// of a replay) gives that frame its duration, and the run stops when the script has ended.
class ScriptFrames : public FrameClient {
 public:
  ScriptFrames(Engine& engine, ScriptRunner& runner) : engine_(engine), runner_(runner) {}
  FrameVerdict beforeFrame(FramePlan& plan) override;

 private:
  Engine& engine_;
  ScriptRunner& runner_;
};

}  // namespace platform
