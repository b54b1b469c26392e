#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/time/FrameClock.h"

namespace platform {

class Engine;

/// Seconds on the steady clock, from an arbitrary origin.
double steadySeconds();
/// Sleeps the calling thread for `seconds` (nothing when it is not positive).
void sleepSeconds(double seconds);

/// Where a frame's duration comes from when no client records one for it.
struct FrameTime {
  /// Set: each frame lasts the real time since the one before (a window, a browser's frame
  /// callback); the first one since the driver was made. Empty: every frame lasts `fixedSeconds`.
  std::function<double()> clock;
  /// Duration of every frame without a clock (s).
  double fixedSeconds = 1.0 / 60;

  /// Frames of 1/fps s (fps below 1 reads as 60).
  static FrameTime fixed(int fps);
  /// Frames as long as the real time between them, read from `clock`.
  static FrameTime realTime(std::function<double()> clock = steadySeconds);
};

/// Where a run stops; -1: no limit.
struct FrameLimits {
  long long frames = -1;
  /// Game time (s). With fixed frames it is rounded to the nearest whole frame, so "5 s at
  /// 60 fps" is exactly 300 frames despite binary fractions; otherwise the run stops after the
  /// frame that reaches it.
  double seconds = -1;
};

/// How long a frame takes on the wall clock.
struct Pacing {
  /// Shortest wall time of a frame (s); 0 runs as fast as the frames allow.
  double minFrameSeconds = 0;
  /// A frame whose duration a client recorded lasts that long on the wall clock (a replay shown
  /// at its own speed).
  bool recordedInRealTime = false;
  /// How long a client's Wait idles before the next try (s).
  double idleSeconds = 0.016;
  /// The wall clock and the sleep pacing uses; tests inject their own.
  std::function<double()> clock = steadySeconds;
  std::function<void(double)> sleep = sleepSeconds;
};

/// What a client asks of the frame about to run.
struct FramePlan {
  /// This frame's duration (s), instead of the one FrameTime gives: a replay's recorded step.
  std::optional<double> seconds;
};

/// The frame that just ran.
struct FrameDone {
  double seconds = 0;        ///< its duration after a long frame was cut (s)
  int physicsSteps = 0;      ///< the fixed steps it ran
  long long frames = 0;      ///< frames run so far, this one included
  bool last = false;         ///< a limit was reached: no frame follows
};

/// A client's answer before a frame.
enum class FrameVerdict {
  Run,   ///< run the frame
  Wait,  ///< no frame now (paused); the time until the next frame is not game time
  Stop,  ///< the run ends without this frame
};

/// Something the driver consults around each frame: the window (events in, picture out), the
/// console, a recorder. Hooks run in the order the clients were added.
class FrameClient {
 public:
  virtual ~FrameClient() = default;
  /// Before each frame. The first client that does not answer Run decides; the later ones are
  /// not asked.
  virtual FrameVerdict beforeFrame(FramePlan& plan) {
    (void)plan;
    return FrameVerdict::Run;
  }
  /// After each frame, before the pacing wait.
  virtual void afterFrame(const FrameDone& frame) { (void)frame; }
  /// Once, when the run has ended for whatever reason.
  virtual void endRun() {}
};

/// A client made of a function called before each frame: false stops the run.
class BeforeFrameCheck : public FrameClient {
 public:
  explicit BeforeFrameCheck(std::function<bool()> keepGoing) : keepGoing_(std::move(keepGoing)) {}
  FrameVerdict beforeFrame(FramePlan&) override { return keepGoing_() ? FrameVerdict::Run : FrameVerdict::Stop; }

 private:
  std::function<bool()> keepGoing_;
};

struct RunSummary {
  long long frames = 0;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
};

/// The one frame loop of every run: desktop, headless, scripted, replayed, benchmarked. Each
/// frame: the limits, then the clients' beforeFrame, then one engine frame of the chosen
/// duration (physics in fixed 0.02 s steps, a frame longer than five steps cut), then the
/// clients' afterFrame, then the pacing wait. A loop calls run(); a host that calls back once
/// per frame (a browser) calls step() from its callback instead.
class FrameDriver {
 public:
  FrameDriver(Engine& engine, FrameTime time, FrameLimits limits = {}, Pacing pacing = {});
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  /// Adds a client (not owned; it must outlive the run).
  void add(FrameClient& client) { clients_.push_back(&client); }

  /// One turn of the loop: a frame, or an idle wait when a client said Wait. False once the run
  /// has ended (the clients' endRun has run then).
  bool step();
  /// Steps until the run ends.
  RunSummary run();

  bool ended() const { return ended_; }
  long long frames() const { return summary_.frames; }
  /// Game time the frames of this run added up to (s).
  double gameSeconds() const { return summary_.simulatedSeconds; }

 private:
  bool limitReached() const;
  FrameClock::Frame nextFrame(const FramePlan& plan);
  void end();

  Engine& engine_;
  FrameTime time_;
  FrameLimits limits_;
  Pacing pacing_;
  FrameClock clock_;
  std::vector<FrameClient*> clients_;
  RunSummary summary_;
  bool ended_ = false;
};

}  // namespace platform
