#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// Contained failures: the "Type.callback on Path: failure" lines the engine writes when a
/// callback fails and the game goes on. Players never see them end anything; in strict mode
/// (DOORS_STRICT_FAILURES=1 in the environment, as the tests run) each one that is not expected
/// ends the process, so a test or a script run that meets one fails.
namespace failures {

/// Whether an unexpected contained failure ends the process.
bool strict();
void setStrict(bool on);

/// Marks a callback, named "Type.callback", whose failure the game's design makes on purpose;
/// strict mode lets it pass.
void expect(std::string typeAndCallback);
bool expected(std::string_view typeName, std::string_view callback);

/// Called with every contained failure, after it was logged, while set (an empty one stops).
/// With an observer, strict mode leaves ending the run to it (the monkey counts them).
void setObserver(std::function<void(const std::string& line, bool expected)> observer);

/// For the engine: one contained failure of `typeName`'s `callback`, written as `line`.
void report(std::string_view typeName, std::string_view callback, const std::string& line);

/// While alive, contained failures are expected: for tests that provoke them on purpose.
class Provoked {
 public:
  Provoked();
  ~Provoked();
  Provoked(const Provoked&) = delete;
  Provoked& operator=(const Provoked&) = delete;
};

}  // namespace failures
}  // namespace platform
