#include "platform/app/FrameDriver.h"

#include "platform/app/Application.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/scene/Engine.h"

namespace platform {

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleepSeconds(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

FrameTime FrameTime::fixed(int fps) { return {{}, 1.0 / double(fps > 0 ? fps : 60)}; }

FrameTime FrameTime::realTime(std::function<double()> clock) { return {std::move(clock), 1.0 / 60}; }

FrameDriver::FrameDriver(Engine& engine, FrameTime time, FrameLimits limits, Pacing pacing)
    : engine_(engine), time_(std::move(time)), limits_(limits), pacing_(std::move(pacing)), clock_(time_.clock) {
  if (!time_.clock && limits_.seconds >= 0) {
    // Fixed frames: a whole number of them, the nearest to the time asked for.
    long long bySeconds = std::llround(limits_.seconds / time_.fixedSeconds);
    limits_.frames = limits_.frames < 0 ? bySeconds : std::min(limits_.frames, bySeconds);
    limits_.seconds = -1;
  }
  // The first frame lasts from here, as every later one lasts from the one before.
  if (time_.clock) clock_.tick();
}

bool FrameDriver::limitReached() const {
  if (limits_.frames >= 0 && summary_.frames >= limits_.frames) return true;
  return limits_.seconds >= 0 && summary_.simulatedSeconds + 1e-9 >= limits_.seconds;
}

FrameClock::Frame FrameDriver::nextFrame(const FramePlan& plan) {
  if (plan.seconds) return clock_.advance(*plan.seconds);
  return time_.clock ? clock_.tick() : clock_.advance(time_.fixedSeconds);
}

bool FrameDriver::step() {
  if (ended_) return false;
  // A quit asked for by the game (the menu's Quit) ends the run as a limit does.
  const Application* app = engine_.system<Application>();
  if (limitReached() || (app && app->quitRequested())) {
    end();
    return false;
  }
  // Headless runs read no clock at all.
  const bool mayPace = pacing_.minFrameSeconds > 0 || pacing_.recordedInRealTime;
  const double wallStart = mayPace ? pacing_.clock() : 0;
  FramePlan plan;
  for (FrameClient* client : clients_) {
    FrameVerdict verdict = client->beforeFrame(plan);
    if (verdict == FrameVerdict::Stop) {
      end();
      return false;
    }
    if (verdict == FrameVerdict::Wait) {
      pacing_.sleep(pacing_.idleSeconds);
      // The idle stretch is no game time: the next frame counts from the pause's end.
      clock_.rebase();
      return true;
    }
  }

  FrameClock::Frame f = nextFrame(plan);
  engine_.frame(f.seconds, f.physicsSteps);
  ++summary_.frames;
  summary_.simulatedSeconds += f.seconds;
  FrameDone done{f.seconds, f.physicsSteps, summary_.frames, limitReached()};
  for (FrameClient* client : clients_) client->afterFrame(done);
  if (done.last) {
    end();
    return false;
  }

  if (mayPace) {
    const double wallFrame = plan.seconds && pacing_.recordedInRealTime ? *plan.seconds : pacing_.minFrameSeconds;
    const double spare = wallFrame - (pacing_.clock() - wallStart);
    if (spare > 0) pacing_.sleep(spare);
  }
  // A recorded frame's real time was its own; the clock counts on from here.
  if (plan.seconds && time_.clock) clock_.rebase();
  return true;
}

RunSummary FrameDriver::run() {
  const double wallStart = steadySeconds();
  while (step()) {
  }
  summary_.wallSeconds = steadySeconds() - wallStart;
  return summary_;
}

void FrameDriver::end() {
  ended_ = true;
  for (FrameClient* client : clients_) client->endRun();
}

}  // namespace platform
