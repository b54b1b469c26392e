#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/Handle.h"
#include "platform/time/Routine.h"

namespace platform {

class Engine;

/// Delayed calls by operation name and timed routines, due on the engine's game clock.
class Scheduler {
 public:
  ~Scheduler();

  void addCall(Handle component, std::string operation, double dueSeconds);
  /// Runs the routine up to its first wait; keeps it if it has more to do.
  void startRoutine(Engine& engine, Handle component, Routine routine, double nowSeconds);
  /// Runs the calls and routines due at `nowSeconds` (those added meanwhile wait for the next pass).
  void runDue(Engine& engine, double nowSeconds);
  /// Ends the routines of a component (its object was deactivated or is being destroyed).
  void endRoutines(Handle component);

  size_t pendingCalls() const { return calls_.size(); }
  size_t runningRoutines() const { return routines_.size(); }

 private:
  struct Call {
    Handle component;
    std::string operation;
    double due;
    uint64_t order;
  };
  struct Running {
    Handle component;
    Routine::Handle coroutine;
    double due;
    uint64_t order;
  };
  /// Resumes once; returns false when the routine finished (or failed) and was destroyed.
  bool resume(Engine& engine, Running& r, double nowSeconds);

  std::vector<Call> calls_;
  std::vector<Running> routines_;
  uint64_t nextOrder_ = 0;
};

}  // namespace platform
