/*
 * Runs whole engine frames and logs what a component sees of the input in each of them. Posted
 * events wait in Input until the next frame applies them, and the update and both GUI passes of
 * that frame then read the same state. The log is compared as a whole, so the order and number of
 * callbacks are checked too.
 */
#include "platform/input/Input.h"

#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// What the game sees of the space key and the primary pointer in each update and GUI pass.
class Watcher : public Component {
 public:
  std::vector<std::string> seen;

  void update() override { seen.push_back("update " + facts()); }
  void onGui() override { seen.push_back("gui " + facts()); }

 private:
  // Gives one fixed place each to pressed, held and released, so "P-R" is a key that went down and
  // up again within the frame. Input must have been added to the engine before the first frame, as
  // the pointer is used unchecked.
  std::string facts() const {
    const Input& in = *engine().system<Input>();
    std::string s;
    s += in.keyPressed(Key::Space) ? "P" : "-";
    s += in.keyHeld(Key::Space) ? "H" : "-";
    s += in.keyReleased(Key::Space) ? "R" : "-";
    s += in.pointerPressed() ? " down" : "";
    return s;
  }
};

}  // namespace

TEST(EngineInput, EventsPostedBetweenFramesCountInExactlyTheNextFrame) {
  Engine engine;
  Input& input = engine.addSystem<Input>();
  input.setScreenSize({800, 600});
  Ref<Watcher> w = engine.createObject("Watcher")->addComponent<Watcher>();

  engine.frame(1.0 / 60);
  input.post(InputEvent::keyDown(Key::Space));
  input.post(InputEvent::mouseButtonDown(MouseButton::Left, {10, 10}));
  EXPECT_FALSE(input.keyHeld(Key::Space)) << "posted, not yet applied";
  engine.frame(1.0 / 60);
  // No events are posted here, so the press must fade while the key stays held.
  engine.frame(1.0 / 60);
  input.post(InputEvent::keyUp(Key::Space));
  engine.frame(1.0 / 60);
  // A tap inside one frame is still seen.
  input.post(InputEvent::keyDown(Key::Space));
  input.post(InputEvent::keyUp(Key::Space));
  engine.frame(1.0 / 60);

  const std::vector<std::string> expected = {
      "update ---",     "gui ---",      "gui ---",       //
      "update PH- down", "gui PH- down", "gui PH- down",  // both GUI passes see the press
      "update -H-",     "gui -H-",      "gui -H-",       //
      "update --R",     "gui --R",      "gui --R",       //
      "update P-R",     "gui P-R",      "gui P-R",
  };
  EXPECT_EQ(w->seen, expected);
}
