/*
 * Checks what becomes of a failure the engine contains during a frame: in strict mode it ends the
 * process unless strictness is off, the failure is announced or an observer is set. A component
 * with a null reference supplies the failure, and child processes let the run die without taking
 * the test program along.
 */
#include "platform/log/Failures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "support/Recorder.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

class Broken : public Component {
 public:
  ObjectRef missing;
  // The reference is never set, so each update fails with a null reference, which the engine
  // catches.
  void update() override { missing->setActive(false); }
};

// One frame of a component whose update fails, in an engine of its own.
void runBrokenFrame() {
  TestEngine t;
  t.engine.types().add<Broken>("Broken");
  t.engine.createObject("B")->addComponent<Broken>();
  t.frames(1);
}

}  // namespace

TEST(StrictFailures, AnUnexpectedContainedFailureEndsTheRunOthersPass) {
  // Starts the child by running the test program anew instead of carrying on from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        failures::setStrict(true);
        runBrokenFrame();
      },
      "contained failure in strict mode \\(DOORS_STRICT_FAILURES\\): Broken.update on B: null reference");

  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool provoke = false;
  };
  const Case passing[] = {
      {"strict mode off", [] { failures::setStrict(false); }},
      {"provoked on purpose", [] {}, true},
      {"listed by name", [] { failures::expect("Broken.update"); }},
  };
  for (const Case& c : passing) {
    SCOPED_TRACE(c.what);
    // Status 7 is reached only if the frame returns, so it proves that the failure did not end the
    // run.
    EXPECT_EXIT(
        {
          failures::setStrict(true);
          c.arrange();
          std::optional<failures::Provoked> provoked;
          if (c.provoke) provoked.emplace();
          runBrokenFrame();
          std::exit(7);
        },
        testing::ExitedWithCode(7), "");
  }
}

TEST(StrictFailures, AnObserverSeesEveryFailureAndLeavesTheVerdictToItsRun) {
  failures::setStrict(true);
  std::vector<std::pair<std::string, bool>> seen;
  failures::setObserver([&](const std::string& line, bool expected) { seen.emplace_back(line, expected); });
  runBrokenFrame();
  // The observer captures a local by reference and must be removed before that local goes.
  failures::setObserver(nullptr);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Broken.update on B: null reference to a scene object", false}}));
}
