#pragma once

// Small components for engine tests: they write every callback they get into a shared journal.

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"

namespace testing_support {

using Journal = std::vector<std::string>;

/// Logs "<name>.<callback>" for each lifecycle step into `journal`.
class Recorder : public platform::Component {
 public:
  /// Where every Recorder writes; set by the test.
  static inline Journal* journal = nullptr;
  int updates = 0;
  int fixedUpdates = 0;

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    note("update");
  }
  void fixedUpdate() override { ++fixedUpdates; }
  void onDestroy() override { note("destroy"); }
  void Ping() { note("Ping"); }
  void Say(std::string text) { note("Say " + text); }

  void note(const std::string& what) const {
    if (journal) journal->push_back(object().name + "." + what);
  }
};

/// Holds references of each kind so copies and scene files can be checked.
class Linker : public platform::Component {
 public:
  platform::ObjectRef target;
  platform::Ref<Recorder> recorder;
  std::vector<platform::ObjectRef> targets;
  int count = 0;
  float speed = 1.5f;
  bool flag = false;
  std::string text;
  platform::Vec3 point{0};
  platform::BindableEvent onFire;
  void Fire() { onFire.invoke(); }
  void SetCount(int n) { count = n; }
  void SetSpeed(float s) { speed = s; }
};

inline void registerTestTypes(platform::TypeRegistry& types) {
  types.add<Recorder>("Recorder").op("Ping", &Recorder::Ping).op("Say", &Recorder::Say);
  types.add<Linker>("Linker")
      .field("target", &Linker::target)
      .field("recorder", &Linker::recorder)
      .field("targets", &Linker::targets)
      .field("count", &Linker::count)
      .field("speed", &Linker::speed)
      .field("flag", &Linker::flag)
      .field("text", &Linker::text)
      .field("point", &Linker::point)
      .field("onFire", &Linker::onFire)
      .op("Fire", &Linker::Fire)
      .op("SetCount", &Linker::SetCount)
      .op("SetSpeed", &Linker::SetSpeed);
}

/// An engine with the test types registered and the log kept off stderr.
struct TestEngine {
  platform::Engine engine;
  Journal journal;
  TestEngine() {
    Recorder::journal = &journal;
    platform::setLogEcho(false);
    platform::clearRecentLog();
    registerTestTypes(engine.types());
  }
  ~TestEngine() {
    Recorder::journal = nullptr;
    platform::setLogEcho(true);
  }
  void load(const std::string& text, const std::string& name = "Test") {
    engine.loadSceneText(name + ".json", text, name);
  }
  /// The journal entries so far, then forgets them.
  Journal take() { return std::exchange(journal, {}); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
};

}  // namespace testing_support
