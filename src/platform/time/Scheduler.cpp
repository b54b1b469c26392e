/*
 * Holds delayed calls and suspended coroutines until the game clock reaches their due time, then
 * runs them for the component they belong to. A pass of runDue moves the due entries into local
 * lists before running them, so the code they run can add entries without disturbing the loops.
 * Both startRoutine and runDue run a coroutine through resume, which either destroys it or returns
 * true so that the caller stores it.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {
// Tolerance for "the clock reached the due time": sums of 1/60 s frames land a hair early and
// delays arrive as floats (0.2f is 0.2000000030 s).
constexpr double kDueTolerance = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  // A coroutine handle does not free its frame, so those still waiting are destroyed here.
  for (auto& r : routines_) r.coroutine.destroy();
}

void Scheduler::addCall(Handle component, std::string operation, double dueSeconds) {
  calls_.push_back({component, std::move(operation), dueSeconds, nextOrder_++});
}

void Scheduler::startRoutine(Engine& engine, Handle component, Routine routine, double nowSeconds) {
  // release() empties the Routine, so from here on the scheduler must destroy the coroutine.
  Running r{component, routine.release(), nowSeconds, nextOrder_++};
  if (!r.coroutine) return;
  if (resume(engine, r, nowSeconds)) routines_.push_back(r);
}

bool Scheduler::resume(Engine& engine, Running& r, double nowSeconds) {
  auto alive = [&] {
    Component* c = engine.store().components.get(r.component);
    return c && c->object().activeInHierarchy() && !c->object().isBeingDestroyed() ? c : nullptr;
  };
  Component* owner = alive();
  if (!owner) {
    r.coroutine.destroy();
    return false;
  }
  auto& promise = r.coroutine.promise();
  // Cleared so that a suspension which sets no wait does not reuse the previous one.
  promise.waitSeconds = 0;
  engine.call(*owner, "routine", [&] { r.coroutine.resume(); });
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      engine.reportFailure(*owner, "routine", e.what());
    } catch (...) {
      engine.reportFailure(*owner, "routine", "unknown failure");
    }
  }
  // A routine ends with its object, also when it switched that object off itself.
  if (r.coroutine.done() || !alive()) {
    r.coroutine.destroy();
    return false;
  }
  // The wait counts from this pass, not from the old due time: a routine due at 1.00 but resumed
  // at 1.01 that waits 0.5 is next due at 1.51.
  r.due = nowSeconds + promise.waitSeconds;
  return true;
}

void Scheduler::runDue(Engine& engine, double nowSeconds) {
  std::vector<Call> due;
  std::erase_if(calls_, [&](Call& c) {
    if (c.due > nowSeconds + kDueTolerance) return false;
    due.push_back(std::move(c));
    return true;
  });
  std::sort(due.begin(), due.end(),
            [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (const Call& c : due) {
    Component* component = engine.store().components.get(c.component);
    if (!component) continue;  // its component was destroyed: dropped
    const TypeInfo* type = component->typeInfo();
    const OperationInfo* op = type ? type->operation(c.operation) : nullptr;
    if (!op) {
      engine.reportFailure(*component, "delayed call", ("no operation named " + c.operation).c_str());
      continue;
    }
    engine.call(*component, c.operation.c_str(), [&] { op->call(*component, std::monostate{}); });
  }

  // Routines started or resumed during this pass wait for the next one.
  std::vector<Running> ready;
  std::erase_if(routines_, [&](Running& r) {
    if (r.due > nowSeconds + kDueTolerance) return false;
    ready.push_back(r);
    return true;
  });
  // Routines run in the order they were started, which they keep across waits, whatever their due
  // times.
  std::sort(ready.begin(), ready.end(), [](const Running& a, const Running& b) { return a.order < b.order; });
  for (Running& r : ready)
    if (resume(engine, r, nowSeconds)) routines_.push_back(r);
}

void Scheduler::endRoutines(Handle component) {
  std::erase_if(routines_, [&](Running& r) {
    if (!(r.component == component)) return false;
    r.coroutine.destroy();
    return true;
  });
}

}  // namespace platform
