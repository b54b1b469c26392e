/*
 * Turns script commands that span frames into small state machines, each stepped once before a
 * frame until it returns false. An activity acts by posting input events, setting the coming
 * frame's duration or calling the engine, and returning true asks for the frame in which that
 * takes effect. Timed ones take their start from the first step, not from construction, so they
 * can be built early and queued in a sequence. Failures leave as exceptions out of step().
 */
#include "platform/script/ScriptActivity.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/script/FieldText.h"
#include "platform/script/ScriptChecks.h"

namespace platform {
namespace {

using Ptr = ScriptActivities::Ptr;

// Game time is a sum of frame durations; sixty frames of 1/60 s may fall a hair short of 1 s.
constexpr double kTimeSlack = 1e-7;

// Run time: a wait goes on while the game is paused under a video.
double now(const ActivityContext& c) { return c.engine.time().runTime(); }

class Wait final : public ScriptRunner::Activity {
 public:
  explicit Wait(double seconds) : seconds_(seconds) {}
  bool step(ActivityContext& c) override {
    if (!start_) start_ = now(c);
    // With 0.5 s and a start at 2.0, this asks for frames until run time reaches 2.5, less the
    // slack.
    return now(c) < *start_ + seconds_ - kTimeSlack;
  }

 private:
  double seconds_;
  std::optional<double> start_;
};

class Frames final : public ScriptRunner::Activity {
 public:
  explicit Frames(long long count) : left_(count) {}
  // The count is tested before it drops: 2 gives true, true, false, so two frames run. Zero or a
  // negative count ends without a frame.
  bool step(ActivityContext&) override { return left_-- > 0; }

 private:
  long long left_;
};

class Step final : public ScriptRunner::Activity {
 public:
  explicit Step(double seconds) : seconds_(seconds) {}
  bool step(ActivityContext& c) override {
    if (done_) return false;
    done_ = true;
    // frameSeconds is a reference to the caller's optional, so the duration must be set before
    // returning true for it to apply to the coming frame.
    c.frameSeconds = seconds_;
    return true;
  }

 private:
  double seconds_;
  bool done_ = false;
};

class WaitUntil final : public ScriptRunner::Activity {
 public:
  WaitUntil(ScriptExpression e, double timeout) : e_(std::move(e)), timeout_(timeout) {}
  // The check comes before the clock, so an expression that already holds costs no frame, and one
  // that comes true on the last frame still passes. Errors other than MissingTarget end the wait
  // at once.
  bool step(ActivityContext& c) override {
    if (!start_) start_ = now(c);
    std::string got;
    std::optional<std::string> missing;
    try {
      auto outcome = ScriptChecks::evaluate(e_, c.engine, c.environment.settings, c.environment.vocabulary);
      if (outcome.holds) return false;
      got = outcome.got;
    } catch (const MissingTarget& m) {
      // Whatever it names may still appear (a scene loading, an object being created).
      missing = m.what();
    }
    if (now(c) < *start_ + timeout_ - kTimeSlack) return true;
    // A target still absent at the end is a script error, while a present one with the wrong value
    // is a CheckFailure; the two must stay distinct because CheckFailure selects the exit code.
    if (missing) throw std::runtime_error(*missing + " (waited " + FieldText::number(timeout_) + " s)");
    throw CheckFailure("expected " + e_.text + " within " + FieldText::number(timeout_) + " s, got " + got);
  }

 private:
  ScriptExpression e_;
  double timeout_;
  std::optional<double> start_;
};

class Beats final : public ScriptRunner::Activity {
 public:
  explicit Beats(std::vector<std::vector<InputEvent>> beats) : beats_(std::move(beats)) {}
  bool step(ActivityContext& c) override {
    if (next_ == beats_.size()) return false;
    // An empty beat posts nothing but still takes its frame, which makes it usable as a pause
    // between events.
    for (const InputEvent& e : beats_[next_]) c.input.post(e);
    ++next_;
    return true;
  }

 private:
  std::vector<std::vector<InputEvent>> beats_;
  size_t next_ = 0;
};

class Drag final : public ScriptRunner::Activity {
 public:
  Drag(int64_t device, int64_t finger, glm::vec2 from, glm::vec2 to, double seconds, bool lift)
      : device_(device), finger_(finger), from_(from), to_(to), seconds_(seconds), lift_(lift) {}

  bool step(ActivityContext& c) override {
    switch (state_) {
      case State::Press:
        c.input.post(InputEvent::fingerDown(finger_, from_, device_));
        start_ = now(c);
        state_ = State::Moving;
        return true;
      case State::Moving: {
        // Positions follow game time, so the drag lasts its seconds at any frame rate.
        double t = seconds_ > 0 ? (now(c) - start_) / seconds_ : 1.0;
        // For a 0.5 s drag, 0.25 s after the press t is 0.5 and the finger is halfway. A duration
        // of zero gives t = 1, so the drag finishes one step after the press.
        if (t < 1.0 - kTimeSlack) {
          c.input.post(InputEvent::fingerMove(finger_, from_ + (to_ - from_) * float(t), device_));
          return true;
        }
        // Posts the exact end point even when the last frame overshoots the duration, and does so
        // before the lift so that the finger goes up at the target.
        c.input.post(InputEvent::fingerMove(finger_, to_, device_));
        if (lift_) c.input.post(InputEvent::fingerUp(finger_, device_));
        state_ = State::Done;
        // Still true, so that a frame runs with these last events; the next step reports the end.
        return true;
      }
      case State::Done: break;
    }
    return false;
  }

 private:
  enum class State { Press, Moving, Done };
  int64_t device_, finger_;
  glm::vec2 from_, to_;
  double seconds_;
  bool lift_;
  State state_ = State::Press;
  double start_ = 0;
};

class Sequence final : public ScriptRunner::Activity {
 public:
  explicit Sequence(std::vector<Ptr> parts) : parts_(std::move(parts)) {}
  bool step(ActivityContext& c) override {
    // A part that finishes without needing a frame hands over to the next within the same call, so
    // no idle frame falls between parts. The index stays on a part for as long as it returns true.
    for (; next_ < parts_.size(); ++next_)
      if (parts_[next_]->step(c)) return true;
    return false;
  }

 private:
  std::vector<Ptr> parts_;
  size_t next_ = 0;
};

class Check final : public ScriptRunner::Activity {
 public:
  explicit Check(std::function<void(Engine&)> fn) : fn_(std::move(fn)) {}
  bool step(ActivityContext& c) override {
    fn_(c.engine);
    return false;
  }

 private:
  std::function<void(Engine&)> fn_;
};

class LoadScene final : public ScriptRunner::Activity {
 public:
  explicit LoadScene(std::string name) : name_(std::move(name)) {}
  bool step(ActivityContext& c) override {
    if (!requested_) {
      requested_ = true;
      // Despite its name this holds the previous scene's name, kept for the failure message.
      loadsBefore_ = c.engine.sceneName();
      c.engine.loadScene(name_);
      return true;
    }
    if (c.engine.sceneLoadPending()) return true;
    // The outcome is judged by name once nothing is pending: a current scene other than the
    // requested one means the load failed.
    if (c.engine.sceneName() != name_)
      throw std::runtime_error("scene '" + name_ + "' did not load (see the log); still in '" + loadsBefore_ + "'");
    return false;
  }

 private:
  std::string name_;
  std::string loadsBefore_;
  bool requested_ = false;
};

}  // namespace

Ptr ScriptActivities::wait(double seconds) { return std::make_unique<Wait>(seconds); }
Ptr ScriptActivities::frames(long long count) { return std::make_unique<Frames>(count); }
Ptr ScriptActivities::step(double seconds) { return std::make_unique<Step>(seconds); }
Ptr ScriptActivities::waitUntil(const ScriptExpression& e, double timeout) {
  // The activity keeps its own copy of the expression, so the caller's may go away while the wait
  // lasts.
  return std::make_unique<WaitUntil>(e, timeout);
}
Ptr ScriptActivities::beats(std::vector<std::vector<InputEvent>> beats) {
  return std::make_unique<Beats>(std::move(beats));
}
Ptr ScriptActivities::drag(int64_t device, int64_t finger, glm::vec2 from, glm::vec2 to, double seconds, bool lift) {
  return std::make_unique<Drag>(device, finger, from, to, seconds, lift);
}
Ptr ScriptActivities::sequence(std::vector<Ptr> parts) { return std::make_unique<Sequence>(std::move(parts)); }
Ptr ScriptActivities::check(std::function<void(Engine&)> fn) { return std::make_unique<Check>(std::move(fn)); }
Ptr ScriptActivities::loadScene(std::string name) { return std::make_unique<LoadScene>(std::move(name)); }

}  // namespace platform
