// Every label of the overlay and the menu fits its box at the window sizes a desktop player is
// likely to use, so no text runs over a button's edge or into its neighbour.

#include <gtest/gtest.h>

#include <string>

#include "overlay/PlayerUI.h"
#include "platform/object/Object.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "state/LevelRoom.h"

using namespace platform;

namespace {

/// The labels that overflow their boxes, one line each; `checked` counts the labels measured.
std::string overflowing(Engine& engine, int& checked) {
  UiSystem& ui = *engine.system<UiSystem>();
  const Font* font = ui.font();
  if (!font) return "no font";
  ui.syncCanvases(engine);
  std::string out;
  for (Component* c : engine.components()) {
    auto* text = c->as<Text>();
    if (!text || text->text.empty()) continue;
    auto rect = text->object().getComponent<RectTransform>();
    if (!rect || !rect->canvas()) continue;
    const UiRect box = rect->screenRect();
    const float pixels = text->fontSize * rect->canvas()->scaleFactor();
    ++checked;
    const TextLayout layout = TextLayout::make(*font, text->text, pixels, box, text->alignment, text->wrap);
    // What the renderer draws: every glyph inside the box (a pixel of rounding allowed).
    UiRect inked{box.center(), box.center()};
    for (const TextLayout::PlacedGlyph& g : layout.glyphs) {
      inked.min = glm::min(inked.min, g.box.min);
      inked.max = glm::max(inked.max, g.box.max);
    }
    if (glm::any(glm::lessThan(inked.min, box.min - Vec2(1))) || glm::any(glm::greaterThan(inked.max, box.max + Vec2(1))))
      out += Engine::pathOf(text->object()) + " \"" + text->text + "\": ink " + std::to_string(int(inked.size().x)) +
             "x" + std::to_string(int(inked.size().y)) + " in " + std::to_string(int(box.size().x)) + "x" +
             std::to_string(int(box.size().y)) + "\n";
  }
  return out;
}

}  // namespace

TEST(TextFit, EveryLabelOfTheOverlayAndTheMenuFitsItsBox) {
  level_room::Room room;
  room.frames(2);
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(800, 600), glm::ivec2(2340, 1080)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    room.engine().system<UiSystem>()->setScreenSize(screen);
    int checked = 0;
    EXPECT_EQ(overflowing(room.engine(), checked), "") << "in the level scene";
    EXPECT_GT(checked, 2 * 51) << "every level label and hint";
  }
  room.overlay().Menu();
  room.frames(2);
  ASSERT_EQ(room.engine().sceneName(), "Menu");
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(800, 600), glm::ivec2(2340, 1080)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    room.engine().system<UiSystem>()->setScreenSize(screen);
    int checked = 0;
    EXPECT_EQ(overflowing(room.engine(), checked), "") << "in the menu";
    EXPECT_GT(checked, 52) << "every level button";
  }
}
