#include "platform/app/Headless.h"

#include <chrono>
#include <cmath>

#include "platform/scene/Engine.h"

namespace platform {

RunSummary runHeadless(Engine& engine, const HeadlessOptions& options, const std::function<bool()>& keepGoing) {
  const double dt = 1.0 / double(options.fps > 0 ? options.fps : 60);
  long long limit = options.frames;
  if (options.seconds >= 0) {
    // Rounded so "5 s at 60 fps" is exactly 300 frames despite binary fractions.
    long long bySeconds = std::llround(options.seconds / dt);
    limit = limit < 0 ? bySeconds : std::min(limit, bySeconds);
  }
  auto start = std::chrono::steady_clock::now();
  RunSummary summary;
  while (limit < 0 || summary.frames < limit) {
    if (keepGoing && !keepGoing()) break;
    engine.frame(dt);
    ++summary.frames;
    summary.simulatedSeconds += dt;
  }
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return summary;
}

}  // namespace platform
