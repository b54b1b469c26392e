/*
 * Gives UI tests an engine in which scene text can name the probe components and finger samples
 * can be fed in by hand. A test builds its scene from box() strings, loads it, then passes press,
 * hold, lift or tap samples to step(). PointerProbe and ValueProbe turn the calls they get into
 * lines of one shared journal, which the test compares with the lines it expects.
 */
#pragma once

// A test engine with the UI system and types, a pointer-event recorder and finger helpers.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/Recorder.h"

namespace ui_testing {

/// Writes "<name>.<event> <pointer id>" into the shared journal for the kinds in `handles`.
class PointerProbe : public platform::Component {
 public:
  // Bit mask, settable from scene text as "handles"; the default asks for all six kinds.
  int handles = platform::kPointerDown | platform::kPointerUp | platform::kPointerClick | platform::kBeginDrag |
                platform::kDrag | platform::kEndDrag;
  bool throwOnDown = false;
  // Copies in order of arrival, kept even when no journal is set.
  std::vector<platform::PointerEvent> events;

  uint32_t pointerHandlers() const override { return uint32_t(handles); }
  void onPointerDown(platform::PointerEvent& e) override {
    note("down", e);
    // Thrown after note(), so the failed call is still on record.
    if (throwOnDown) throw std::runtime_error("probe failed on purpose");
  }
  void onPointerUp(platform::PointerEvent& e) override { note("up", e); }
  void onPointerClick(platform::PointerEvent& e) override { note("click", e); }
  void onBeginDrag(platform::PointerEvent& e) override { note("beginDrag", e); }
  void onDrag(platform::PointerEvent& e) override { note("drag", e); }
  void onEndDrag(platform::PointerEvent& e) override { note("endDrag", e); }

 private:
  void note(const char* what, const platform::PointerEvent& e) {
    events.push_back(e);
    if (testing_support::Recorder::journal)
      testing_support::Recorder::journal->push_back(object().name + "." + what + " " + std::to_string(e.pointerId));
  }
};

/// Receives bound events: writes "<name>.<op> <argument>" into the journal.
class ValueProbe : public platform::Component {
 public:
  platform::BindableEvent out;
  void Got(float v) { note("Got " + fmt(v)); }
  void Flag(bool on) { note(std::string("Flag ") + (on ? "true" : "false")); }
  void Vec(platform::Vec2 v) { note("Vec " + fmt(v.x) + "," + fmt(v.y)); }
  void Bare() { note("Bare"); }

 private:
  static std::string fmt(float v) {
    char b[32];
    // %g drops trailing zeros, so 3 reads "3" and 0.5 reads "0.5"; even the longest float fits in
    // 32 bytes.
    std::snprintf(b, sizeof b, "%g", v);
    return b;
  }
  void note(const std::string& what) {
    if (testing_support::Recorder::journal) testing_support::Recorder::journal->push_back(object().name + "." + what);
  }
};

/// Records the GUI facts each time the GUI pass runs.
class GuiProbe : public platform::Component {
 public:
  std::vector<platform::GuiFacts> seen;
  void onGui() override { seen.push_back(platform::UiSystem::guiOf(engine())); }
};

// The flags after the position say that the finger is down, went down in this frame, and came up
// in this frame; the last one stays false in these helpers.
inline platform::PointerSample press(int id, platform::Vec2 p) { return {id, p, true, true, false, false}; }
inline platform::PointerSample hold(int id, platform::Vec2 p) { return {id, p, true, false, false, false}; }
inline platform::PointerSample lift(int id, platform::Vec2 p) { return {id, p, false, false, true, false}; }
// Down and up in one sample: a whole tap, with its click, in a single step.
inline platform::PointerSample tap(int id, platform::Vec2 p) { return {id, p, false, true, true, false}; }

struct UiTest : testing_support::TestEngine {
  platform::UiSystem& ui;

  explicit UiTest(glm::ivec2 screen = {1920, 1080}) : ui(engine.addSystem<platform::UiSystem>()) {
    // Types must be registered before a scene that names them is loaded, so it happens in the
    // constructor.
    platform::registerUiTypes(engine.types());
    engine.types().add<PointerProbe>("PointerProbe").field("handles", &PointerProbe::handles);
    engine.types()
        .add<ValueProbe>("ValueProbe")
        .field("out", &ValueProbe::out)
        .op("Got", &ValueProbe::Got)
        .op("Flag", &ValueProbe::Flag)
        .op("Vec", &ValueProbe::Vec)
        .op("Bare", &ValueProbe::Bare);
    engine.types().add<GuiProbe>("GuiProbe");
    ui.setScreenSize(screen);
    // Zero lets the first movement start a drag; a test that needs a threshold sets it after
    // construction.
    ui.dragThresholdPixels = 0;
  }
  /// Runs one frame with these pointers.
  void step(std::vector<platform::PointerSample> samples) {
    // The list is the full state: a finger that was down and is missing from it is ended. To let
    // time pass with fingers held, call frames() instead.
    ui.setPointers(std::move(samples));
    frames(1);
  }
  template <class T = platform::RectTransform>
  platform::Ref<T> get(const std::string& path) {
    return engine.find(path)->getComponent<T>();
  }
};

/// A scene-file object with a rectangle: anchors and pivot at the lower left, so `position` is
/// the lower-left corner in canvas units.
inline std::string box(const std::string& name, platform::Vec2 position, platform::Vec2 size,
                       const std::string& moreComponents = "", const std::string& children = "") {
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, R"("anchoredPosition": [%g, %g], "sizeDelta": [%g, %g])", position.x,
                position.y, size.x, size.y);
  std::string s = R"({ "name": ")";
  s.append(name).append(R"(", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],)");
  s.append(R"( "pivot": [0, 0], )").append(numbers).append(" }");
  // The caller passes finished objects joined by commas, without a leading one; an empty string
  // adds nothing, which keeps the JSON valid.
  if (!moreComponents.empty()) s.append(", ").append(moreComponents);
  s.append(" ]");
  if (!children.empty()) s.append(R"(, "children": [ )").append(children).append(" ]");
  return s.append(" }");
}

}  // namespace ui_testing
