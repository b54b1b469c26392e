// The page's question to the game answers as the console's expect would, and a question that
// is no single check says why instead of failing the page.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "platform/script/PageQuery.h"

using namespace platform;
using script_testing::Game;

TEST(PageQuery, AnswersAsExpectDoes) {
  Game game;
  game.engine.loadSceneNow("Yard");
  game.engine.frame(1.0 / 60, 0);
  game.settings.setInt("CurrentLevel", 3);
  struct Case {
    const char* check;
    const char* answer;
  };
  const Case cases[] = {
      {"scene == Yard", "holds Yard"},
      {"scene == Shed", "fails Yard"},
      {"pref CurrentLevel == 3", "holds 3"},
      {"pref CurrentLevel >= 4", "fails 3"},
      {"active Player", "holds active"},
  };
  for (const Case& c : cases) EXPECT_EQ(answerPageQuery(game.engine, {}, c.check), c.answer) << c.check;

  const char* wrong[] = {"", "scene ==", "Nobody Transform.position == 0,0,0", "wait 1", "scene == Yard\nwait 1"};
  for (const char* check : wrong) EXPECT_EQ(answerPageQuery(game.engine, {}, check).rfind("error ", 0), 0u) << check;
}
