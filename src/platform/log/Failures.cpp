/*
 * Decides whether a contained failure lets the process go on. report() checks whether it was
 * expected, by a name given to expect() or a living Provoked, then hands it to the observer or, in
 * strict mode without one, aborts if it was not. Everything shares one State behind a mutex, so
 * settings apply to all threads.
 */
#include "platform/log/Failures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace platform::failures {
namespace {

bool strictByEnvironment() {
  const char* env = std::getenv("DOORS_STRICT_FAILURES");
  // Any text other than the two compared here turns strict mode on, even "false".
  return env && std::strcmp(env, "") != 0 && std::strcmp(env, "0") != 0;
}

struct State {
  std::mutex mutex;
  // Read once, when state() first runs; later changes need setStrict().
  bool strict = strictByEnvironment();
  std::set<std::string, std::less<>> expected;
  std::function<void(const std::string&, bool)> observer;
  // A count rather than a flag, so Provoked objects can nest or overlap.
  int provoked = 0;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

bool strict() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.strict;
}

void setStrict(bool on) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.strict = on;
}

void expect(std::string typeAndCallback) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.expected.insert(std::move(typeAndCallback));
}

bool expected(std::string_view typeName, std::string_view callback) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::string name(typeName);
  name += '.';
  name += callback;
  return s.provoked > 0 || s.expected.count(name) > 0;
}

void setObserver(std::function<void(const std::string& line, bool expected)> observer) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.observer = std::move(observer);
}

void report(std::string_view typeName, std::string_view callback, const std::string& line) {
  // Must come before the lock below: expected() takes the same mutex, which is not recursive.
  const bool isExpected = expected(typeName, callback);
  State& s = state();
  std::function<void(const std::string&, bool)> observer;
  bool end = false;
  {
    std::lock_guard lock(s.mutex);
    observer = s.observer;
    end = s.strict && !isExpected && !observer;
  }
  // Called on a copy with the mutex released, so an observer may call these functions itself.
  if (observer) observer(line, isExpected);
  if (!end) return;
  // Straight to stderr: tests often mute the log's echo.
  std::fprintf(stderr, "contained failure in strict mode (DOORS_STRICT_FAILURES): %s\n", line.c_str());
  std::fflush(stderr);
  std::abort();
}

Provoked::Provoked() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  ++s.provoked;
}

Provoked::~Provoked() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  --s.provoked;
}

}  // namespace platform::failures
