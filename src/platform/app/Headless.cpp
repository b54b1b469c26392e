/*
 * Steps the engine in fixed-length frames without pacing; with neither limit set, it continues
 * until a client stops it or the game quits.
 */
#include "platform/app/Headless.h"

namespace platform {

RunSummary runHeadless(Engine& engine, const HeadlessOptions& options, std::initializer_list<FrameClient*> clients) {
  FrameDriver driver(engine, FrameTime::fixed(options.fps), {options.frames, options.seconds});
  for (FrameClient* client : clients) driver.add(*client);
  return driver.run();
}

}  // namespace platform
