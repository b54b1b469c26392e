/*
 * Feeds script text to the parser and checks the tokens, commands and expressions that come out,
 * or the ScriptError that refuses it. Tokenizing is tested by itself first; the later tests parse
 * whole texts, often a single line through a helper that insists on exactly one command. No engine
 * is involved, so what is pinned down here is syntax, value ranges and the rules on command order.
 * Mistakes are checked by message and by the file and line they name, since that is what a
 * script's writer gets to see.
 */
#include "platform/script/ScriptParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Keeps just the text of each token, so the tables can list plain strings.
std::vector<std::string> texts(const std::vector<ScriptParser::Token>& tokens) {
  std::vector<std::string> out;
  for (const auto& t : tokens) out.push_back(t.text);
  return out;
}

// Parses a line that must give exactly one command. A blank or comment line would give none, and
// front() on an empty list is undefined, so another count throws and fails the calling test.
ScriptCommand one(const std::string& line) {
  Script s = ScriptParser::parse(line, "t.script");
  if (s.commands.size() != 1) throw std::runtime_error("expected one command from: " + line);
  return s.commands.front();
}

}  // namespace

TEST(ScriptParser, TokenizesBlanksQuotesAndComments) {
  struct Case {
    const char* line;
    std::vector<std::string> tokens;
  };
  // The trailing \r counts as a blank, so files with Windows line ends read the same. Inside
  // quotes # is plain text, and a backslash escapes a quote or another backslash but stays as it
  // is before other letters, as in "a\b". An empty pair of quotes is still a token.
  const Case cases[] = {
      {"wait 1", {"wait", "1"}},
      {"  set\tA  B.c\t 2 \r", {"set", "A", "B.c", "2"}},
      {"tap 0.5 0.5 # the middle", {"tap", "0.5", "0.5"}},
      {"#only a comment", {}},
      {"click-ui \"Player UI/Settings\"", {"click-ui", "Player UI/Settings"}},
      {"echo \"a # not a comment\" # but this is", {"echo", "a # not a comment"}},
      {R"(echo "say \"hi\"" "back\\slash")", {"echo", "say \"hi\"", "back\\slash"}},
      {R"(echo "" x)", {"echo", "", "x"}},
      {R"(echo "a\b")", {"echo", "a\\b"}},
      {"key down w#comment right after", {"key", "down", "w"}},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(ScriptParser::tokenize(c.line, "t.script", 1)), c.tokens) << c.line;
}

TEST(ScriptParser, RefusesBrokenQuotes) {
  struct Case {
    const char* line;
    const char* message;
  };
  // In the second case the backslash escapes the last quote, so nothing closes the text. Quotes
  // may only stand around a whole word, not start or end in its middle.
  const Case cases[] = {
      {"echo \"abc", "t.script:4: the quote is not closed"},
      {"echo \"a\\\"", "t.script:4: the quote is not closed"},
      {"echo ab\"c d\"", "t.script:4: a quote inside a word"},
      {"echo \"ab\"c", "t.script:4: a blank must follow a closing quote"},
  };
  for (const Case& c : cases) {
    try {
      // The tokenizer sees one line and cannot know its place in the file; the 4 handed in has to
      // come back in both the message and line().
      ScriptParser::tokenize(c.line, "t.script", 4);
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(e.line(), 4);
    }
  }
}

TEST(ScriptParser, QuotedArgumentsReadBackAsWritten) {
  // Each string holds something that would split, end or alter an unquoted word: a blank, a tab, a
  // quote, a backslash, a leading # or nothing at all.
  for (std::string s : {"plain", "two words", "", "tab\there", "quote\"inside", "back\\slash", "#hash", "a\\\"b"}) {
    auto tokens = ScriptParser::tokenize("echo " + ScriptParser::quote(s), "t.script", 1);
    // Exactly echo and one argument. The empty string counts too, so quote must write a pair of
    // quotes for it rather than nothing.
    ASSERT_EQ(tokens.size(), 2u) << s;
    EXPECT_EQ(tokens[1].text, s);
  }
}

TEST(ScriptParser, ReadsEachCommandsArguments) {
  // An axis name may hold a blank without quotes: the last word is the value and the words between
  // make up the name.
  ScriptCommand c = one("axis Mouse X -0.5");
  EXPECT_EQ(c.kind, CommandKind::Input);
  EXPECT_EQ(c.event.type, InputEventType::AxisHold);
  EXPECT_EQ(c.event.name, "Mouse X");
  EXPECT_FLOAT_EQ(c.event.value, -0.5f);
  EXPECT_EQ(one("axis \"Mouse Y\" 1").event.name, "Mouse Y");

  // The point keeps the screen fractions as written; the optional last two numbers become the
  // event's own delta.
  c = one("mouse move 0.25 0.5 3 -4");
  EXPECT_TRUE(c.atPoint);
  EXPECT_EQ(c.point, glm::dvec2(0.25, 0.5));
  EXPECT_TRUE(c.event.hasDelta);
  EXPECT_EQ(c.event.delta, glm::vec2(3, -4));
  EXPECT_FALSE(one("mouse move 0.25 0.5").event.hasDelta) << "plain moves take their motion from the last position";
  EXPECT_EQ(one("mouse down 0 1 right").event.mouseButton, MouseButton::Right);

  // A finger can be lifted without naming a place, and then hasPosition stays false. The device
  // may be negative.
  c = one("touch up 3 device -2");
  EXPECT_EQ(c.event.type, InputEventType::FingerUp);
  EXPECT_FALSE(c.event.hasPosition);
  EXPECT_EQ(c.event.finger, 3);
  EXPECT_EQ(c.event.touchDevice, -2);
  c = one("touch up 3 0.5 0.25");
  EXPECT_TRUE(c.event.hasPosition);
  EXPECT_TRUE(c.atPoint);
  EXPECT_EQ(c.point, glm::dvec2(0.5, 0.25));

  // One leading plus is accepted in a number, though "+-1" is refused further down.
  c = one("teleport \"Marks/Far Corner\" 1 -2 +3");
  EXPECT_EQ(c.path, "Marks/Far Corner");
  EXPECT_EQ(c.offset, glm::vec3(1, -2, 3));

  c = one("pref set \"Two Words\" float 0.5");
  EXPECT_EQ(c.path, "Two Words");
  EXPECT_TRUE(c.prefFloat);
  EXPECT_FLOAT_EQ(c.prefFloatValue, 0.5f);
  c = one("pref set Level int -2147483648");
  EXPECT_FALSE(c.prefFloat);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  EXPECT_EQ(c.prefInt, -2147483647 - 1);

  c = one("set Hub Holder.label \"front door\"");
  EXPECT_EQ(c.component, "Holder");
  EXPECT_EQ(c.field, "label");
  EXPECT_EQ(c.value, "front door");

  // For stick the point holds the deflection, which may be negative, not a place on the screen.
  // hasSeconds tells a timed deflection from one that is held.
  c = one("stick 0.5 -1 2");
  EXPECT_EQ(c.point, glm::dvec2(0.5, -1));
  EXPECT_TRUE(c.hasSeconds);
  EXPECT_FALSE(one("stick 1 0").hasSeconds);
  EXPECT_EQ(one("stick release").kind, CommandKind::StickRelease);

  // Words are joined with one blank each, so the run of blanks outside the quotes shrinks while
  // the two inside them survive. The joined text is kept in path.
  c = one("echo  several   words \"and  a quote\"");
  EXPECT_EQ(c.path, "several words and  a quote");
}

TEST(ScriptParser, ReadsExpressionsAndTimeouts) {
  using K = ScriptExpression::Kind;
  struct Case {
    const char* line;
    K kind;
    const char* text;
    double timeout;
  };
  // A number after a complete expression is the timeout, else it is 10 seconds: in "pref Level > 3
  // 0" the 3 is compared and the 0 is the timeout. The text leaves the timeout out and quotes a
  // path again only where it needs it, so "active" comes back bare.
  const Case cases[] = {
      {"wait-until Room/Door Door.open == true", K::Field, "Room/Door Door.open == true", 10},
      {"wait-until Room/Door Door.angle >= 90 2.5", K::Field, "Room/Door Door.angle >= 90", 2.5},
      {"wait-until active \"Player UI/Hint\" 1", K::Active, "active \"Player UI/Hint\"", 1},
      {"wait-until inactive Player", K::Inactive, "inactive Player", 10},
      {"wait-until pref Level > 3 0", K::Pref, "pref Level > 3", 0},
      {"wait-until scene != Menu", K::Scene, "scene != Menu", 10},
      {"wait-until log contains \"door open\" 4", K::LogContains, "log contains \"door open\"", 4},
      {"wait-until level == 2", K::Level, "level == 2", 10},
      {"wait-until door closed 3", K::DoorClosed, "door closed", 3},
      {"wait-until player dead", K::PlayerDead, "player dead", 10},
      {"wait-until player alive 1", K::PlayerAlive, "player alive", 1},
      // A quoted first word is a path, even one spelled like a keyword.
      {"wait-until \"active\" Holder.flag != false", K::Field, "active Holder.flag != false", 10},
  };
  for (const Case& c : cases) {
    ScriptCommand cmd = one(c.line);
    EXPECT_EQ(cmd.kind, CommandKind::WaitUntil) << c.line;
    EXPECT_EQ(cmd.expr.kind, c.kind) << c.line;
    EXPECT_EQ(cmd.expr.text, c.text) << c.line;
    EXPECT_DOUBLE_EQ(cmd.seconds, c.timeout) << c.line;
  }
  ScriptCommand e = one("expect Hub Holder.count <= -3");
  EXPECT_EQ(e.expr.path, "Hub");
  EXPECT_EQ(e.expr.component, "Holder");
  EXPECT_EQ(e.expr.field, "count");
  EXPECT_EQ(e.expr.op, CompareOp::Le);
  // The value stays text at this stage, even when it looks like a number.
  EXPECT_EQ(e.expr.value, "-3");
}

TEST(ScriptParser, NamesTheLineOfEachMistake) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Several cases sit just past a limit: 2147483648 is one above the largest 32-bit int, and 1e39
  // is beyond the largest float, about 3.4e38. Others are numbers in form but not in meaning, such
  // as nan or inf for seconds. A quoted "wait" is not taken as a command. Some messages are only
  // the start of the full text, since they are searched for, not compared whole.
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"\"wait\" 1", "unknown command 'wait'"},
      {"wait", "usage: wait SECONDS"},
      {"wait 1 2", "usage: wait SECONDS"},
      {"wait soon", "'soon' is not a number of seconds"},
      {"wait -0.5", "'-0.5' is not a number of seconds (0 or more)"},
      {"wait nan", "'nan' is not a number of seconds"},
      {"wait inf", "'inf' is not a number of seconds"},
      {"wait +-1", "'+-1' is not a number of seconds"},
      {"frames 2.5", "'2.5' is not a number of frames"},
      {"frames -1", "'-1' is not a number of frames"},
      {"step 0", "a frame lasts more than 0 seconds"},
      {"key press w", "expected down, up or tap, got 'press'"},
      {"key down banana", "unknown key 'banana'"},
      {"key down", "usage: key down|up|tap NAME"},
      {"axis Sideways 1", "unknown axis 'Sideways'"},
      {"axis Horizontal full", "'full' is not an axis value"},
      {"button Fire down", "unknown button 'Fire'"},
      {"button Jump pressed", "expected down or up, got 'pressed'"},
      {"mouse click 0.5 0.5", "expected down, up or move, got 'click'"},
      {"mouse down 0.5 0.5 side", "unknown mouse button 'side'"},
      {"mouse move 0.5", "usage: mouse"},
      {"tap 640 360", "'640' is not a screen fraction"},
      {"tap 0.5 -1.5", "'-1.5' is not a screen fraction"},
      {"touch down 1 0.5", "usage: touch"},
      {"touch tap 1 0.5 0.5", "expected down, move or up, got 'tap'"},
      {"touch down one 0.5 0.5", "'one' is not a finger id"},
      {"touch down 1 0.5 0.5 device x", "'x' is not a device id"},
      {"pad axis leftz 1", "unknown pad axis 'leftz'"},
      {"pad button select down", "unknown pad button 'select'"},
      {"pad wiggle", "usage: pad"},
      {"drag 1 0 0 1 1", "usage: drag ID X0 Y0 X1 Y1 SECONDS"},
      {"drag 1 0 0 1 1 -2", "'-2' is not a number of seconds"},
      {"stick 1", "usage: stick"},
      {"look 10 up", "'up' is not a distance in pixels"},
      {"teleport A 1 2", "usage: teleport PATH [DX DY DZ]"},
      {"set Hub count 1", "expected COMPONENT.FIELD, got 'count'"},
      {"set Hub .count 1", "expected COMPONENT.FIELD, got '.count'"},
      {"set Hub Holder. 1", "expected COMPONENT.FIELD, got 'Holder.'"},
      {"set Hub Holder.label two words", "usage: set PATH COMPONENT.FIELD VALUE"},
      {"pref set Level long 3", "expected int or float, got 'long'"},
      {"pref set Level int 2147483648", "'2147483648' is not a 32-bit whole number"},
      {"pref set Level int 2.5", "'2.5' is not a 32-bit whole number"},
      {"pref set Level float 1e39", "'1e39' is too large for a float"},
      {"pref remove Level", "usage: pref"},
      {"load-scene \"\"", "the name is empty"},
      {"expect", "usage: expect EXPRESSION"},
      {"expect Hub Holder.count = 3", "expected one of == != < <= > >=, got '='"},
      {"expect Hub Holder.count == 3 4", "unexpected '4' after the expression"},
      {"expect Hub Holder.count", "incomplete expression"},
      {"expect scene < Menu", "a scene is compared with == or !="},
      {"expect log has \"x\"", "expected log contains TEXT"},
      {"expect level == two", "'two' is not a level number"},
      {"expect door ajar", "expected open or closed, got 'ajar'"},
      {"expect player sleeping", "expected dead or alive, got 'sleeping'"},
      {"expect pref Level == high", "'high' is not a number"},
      {"wait-until door open soon", "'soon' is not a number of seconds"},
      {"wait-until door open 1 2", "unexpected '2' after the timeout"},
      {"seed -1", "'-1' is not a seed"},
      {"window 0 720", "'0' is not a width in pixels"},
      {"window 1280 x", "'x' is not a height in pixels"},
  };
  for (const Case& c : cases) {
    // Two lines of comment and a blank line before: the number counts every line.
    std::string text = std::string("# header\n\n   # indented comment\n") + c.line + "\nwait 1\n";
    try {
      ScriptParser::parse(text, "dir/t.script");
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      std::string what = e.what();
      EXPECT_EQ(what.rfind("dir/t.script:4: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.line << " -> " << what;
    }
  }
}

TEST(ScriptParser, SeedAndWindowOnlyBeforeTimePasses) {
  // Setting a pref and loading a scene take no time, so seed and window may still follow them.
  EXPECT_NO_THROW(ScriptParser::parse("pref set A int 1\nload-scene X\nseed 4\nwindow 800 600\nkey down w\nwait 1\n", "t"));
  // What counts is the kind of command, not how long it lasts: even "wait 0" and a drag of 0
  // seconds close the door to a later seed.
  for (const char* passing : {"wait 0", "frames 1", "step 0.1", "key tap w", "tap 0.5 0.5", "wait-until door open",
                              "drag 1 0 0 1 1 0", "stick 1 0", "look 1 1"}) {
    std::string text = std::string(passing) + "\nseed 3\n";
    EXPECT_THROW(ScriptParser::parse(text, "t"), ScriptError) << passing;
  }
  // The largest unsigned 64-bit number is still a valid seed, and seed is kept as a command of its
  // own.
  EXPECT_EQ(ScriptParser::parse("seed 18446744073709551615\n", "t").commands.size(), 0u + 1);
}

TEST(ScriptParser, LoadNamesAFileItCannotRead) {
  try {
    // With no text read there is no line to blame, so the message has the path alone and no line
    // number.
    ScriptParser::load("/nonexistent/folder/walk.script");
    FAIL() << "loaded a missing file";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/folder/walk.script: cannot be read");
  }
}
