/*
 * Puts the runner ahead of each frame, then copies the duration it set into the plan.
 */
#include "platform/script/ScriptFrames.h"

#include "platform/script/ScriptRunner.h"

namespace platform {

FrameVerdict ScriptFrames::beforeFrame(FramePlan& plan) {
  if (!runner_.beforeFrame(engine_)) return FrameVerdict::Stop;
  plan.seconds = runner_.frameSeconds();
  return FrameVerdict::Run;
}

}  // namespace platform
