/*
 * Turns the tokens of one script line into a ScriptCommand, or fails with a message for that line.
 * The first token picks a usage text and then a reader method, which checks the argument count,
 * converts the words and fills the one command being built. Values that depend on the running
 * game, such as pixel positions and field types, are left as fractions or text for the code that
 * runs the command. Positions in the token list count the command name as 0, while the counts
 * given to args leave it out, so args(3, 4) allows four or five tokens.
 */
#include "platform/script/ScriptCommandParser.h"

#include <charconv>
#include <limits>
#include <map>

#include "platform/input/Input.h"
#include "platform/script/InputText.h"
#include "platform/script/ScriptExpressionParser.h"
#include "platform/script/ScriptLineReader.h"

namespace platform {
namespace {

using Token = ScriptParser::Token;

// Also the list of known commands: read refuses a name that has no entry here. A new command needs
// both an entry and a branch in read, since an entry alone would return a command with its default
// kind.
const std::map<std::string, std::string, std::less<>> kUsage = {
    {"wait", "wait SECONDS"},
    {"frames", "frames N"},
    {"step", "step SECONDS"},
    {"key", "key down|up|tap NAME"},
    {"axis", "axis NAME VALUE"},
    {"button", "button NAME down|up"},
    {"mouse", "mouse down|up X Y [left|right|middle], mouse move X Y [DX DY]"},
    {"touch", "touch down|move ID X Y [device D], touch up ID [X Y] [device D]"},
    {"pad", "pad axis NAME VALUE, pad button NAME down|up, pad removed"},
    {"focus-lost", "focus-lost"},
    {"background", "background"},
    {"tap", "tap X Y"},
    {"drag", "drag ID X0 Y0 X1 Y1 SECONDS"},
    {"tap-object", "tap-object PATH"},
    {"click-ui", "click-ui PATH"},
    {"stick", "stick X Y [SECONDS], stick release"},
    {"look", "look DX DY [SECONDS]"},
    {"teleport", "teleport PATH [DX DY DZ]"},
    {"set", "set PATH COMPONENT.FIELD VALUE"},
    {"pref", "pref set KEY int|float VALUE, pref delete KEY, pref clear"},
    {"load-scene", "load-scene NAME"},
    {"expect", "expect EXPRESSION"},
    {"wait-until", "wait-until EXPRESSION [TIMEOUT]"},
    {"screenshot", "screenshot FILE"},
    {"echo", "echo TEXT"},
    {"seed", "seed N"},
    {"window", "window WIDTH HEIGHT"},
};

// Serves one line only, because the command it fills is never reset. The base is private, yet the
// methods can still pass *this to ScriptExpressionParser as a ScriptLineReader.
class CommandReader : private ScriptLineReader {
 public:
  CommandReader(const std::string& file, int line, std::vector<Token> tokens)
      : ScriptLineReader(file, line, std::move(tokens)) {}

  // Needs at least one token, as the first is read without a test.
  ScriptCommand read() {
    const std::string& name = t_[0].text;
    c_.line = line();
    auto usageText = kUsage.find(name);
    // A quoted first word is refused even if it spells a command.
    if (t_[0].quoted || usageText == kUsage.end()) fail("unknown command '" + name + "'");
    setUsage(usageText->second);
    if (name == "wait") timeCommand(CommandKind::Wait, false);
    else if (name == "step") timeCommand(CommandKind::Step, true);
    else if (name == "frames") {
      args(1, 1);
      c_.kind = CommandKind::Frames;
      // Zero frames is accepted, and the upper bound keeps the count within an int.
      c_.count = whole(1, 0, std::numeric_limits<int>::max(), "a number of frames");
    } else if (name == "key") key();
    else if (name == "axis") axis();
    else if (name == "button") button();
    else if (name == "mouse") mouse();
    else if (name == "touch") touch();
    else if (name == "pad") pad();
    else if (name == "focus-lost") input(0, InputEvent::focusLost());
    else if (name == "background") input(0, InputEvent::background());
    else if (name == "tap") {
      args(2, 2);
      c_.kind = CommandKind::Tap;
      c_.point = fraction(1);
    } else if (name == "drag") drag();
    else if (name == "tap-object") pathCommand(CommandKind::TapObject);
    else if (name == "click-ui") pathCommand(CommandKind::ClickUi);
    else if (name == "stick") stick();
    else if (name == "look") look();
    else if (name == "teleport") teleport();
    else if (name == "set") set();
    else if (name == "pref") pref();
    else if (name == "load-scene") pathCommand(CommandKind::LoadScene);
    else if (name == "expect") {
      if (t_.size() < 2) usage();
      c_.kind = CommandKind::Expect;
      // The expression reader returns the index of the first token it did not use. For expect that
      // must be the end of the line, so leftover words are an error.
      size_t end = ScriptExpressionParser::read(*this, 1, c_.expr);
      if (end != t_.size()) fail("unexpected '" + t_[end].text + "' after the expression");
    } else if (name == "wait-until") waitUntil();
    else if (name == "screenshot") pathCommand(CommandKind::Screenshot);
    else if (name == "echo") {
      c_.kind = CommandKind::Echo;
      // Words are joined with single spaces, and the text travels in the path field. A bare echo
      // gives an empty text.
      for (size_t i = 1; i < t_.size(); ++i) c_.path += (i > 1 ? " " : "") + t_[i].text;
    } else if (name == "seed") {
      args(1, 1);
      c_.kind = CommandKind::Seed;
      // Seeds use all 64 bits, as --seed does.
      const std::string& text = t_[1].text;
      // The parse stops at the first character it cannot use, so the end pointer has to be checked
      // as well: "12x" stops after two characters and is refused. A number too large for the seed
      // is caught through ec.
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), c_.seed);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        fail("'" + text + "' is not a seed (a whole number, 0 or more)");
    } else if (name == "window") {
      args(2, 2);
      c_.kind = CommandKind::Window;
      c_.size = {int(whole(1, 1, 16384, "a width in pixels")), int(whole(2, 1, 16384, "a height in pixels"))};
    }
    return c_;
  }

 private:
  // Step passes true because a frame of no length is refused, while wait passes false and lets 0
  // through this test.
  void timeCommand(CommandKind kind, bool positive) {
    args(1, 1);
    c_.kind = kind;
    c_.seconds = seconds(1);
    if (positive && c_.seconds <= 0) fail("a frame lasts more than 0 seconds");
  }

  // For commands whose event is complete without reading any argument; only the count is left to
  // check.
  void input(size_t argCount, InputEvent e) {
    args(argCount, argCount);
    c_.kind = CommandKind::Input;
    c_.event = std::move(e);
  }

  // Down and up become a single ready event. A tap needs two events at different times, so it gets
  // its own kind and only the key is stored for it.
  void key() {
    args(2, 2);
    auto k = keyFromName(word(2));
    if (!k) fail("unknown key '" + word(2) + "'");
    const std::string& how = word(1);
    c_.key = *k;
    c_.kind = CommandKind::Input;
    if (how == "down") c_.event = InputEvent::keyDown(*k);
    else if (how == "up") c_.event = InputEvent::keyUp(*k);
    else if (how == "tap") c_.kind = CommandKind::KeyTap;
    else fail("expected down, up or tap, got '" + how + "'");
  }

  // The last token is the value and everything between is the name. In axis Mouse X 0.5 there are
  // four tokens, so tokens 1 and 2 form "Mouse X" and token 3 is the value; with the name in
  // quotes there are only three.
  void axis() {
    if (t_.size() < 3) usage();
    // "Mouse X" may be written with or without quotes.
    std::string axisName = joined(1, t_.size() - 1);
    if (t_.size() == 3) axisName = t_[1].text;
    if (!Input::axisFromName(axisName)) fail("unknown axis '" + axisName + "' (Horizontal, Vertical, Mouse X, Mouse Y)");
    c_.kind = CommandKind::Input;
    c_.event = InputEvent::axisHold(axisName, float(number(t_.size() - 1, "an axis value")));
  }

  void button() {
    args(2, 2);
    if (!Input::buttonFromName(word(1))) fail("unknown button '" + word(1) + "' (LeftTrigger, RightTrigger, Jump)");
    c_.kind = CommandKind::Input;
    c_.event = InputEvent::buttonHold(word(1), upDown(2));
  }

  // The events are built with an empty position. The point is kept as a fraction and atPoint is
  // set, so the position can be worked out from the screen size at the time the command runs.
  void mouse() {
    const std::string& how = word(1);
    c_.kind = CommandKind::Input;
    c_.atPoint = true;
    if (how == "move") {
      // Either X Y alone or X Y DX DY; a lone DX is a usage error. The point is a fraction of the
      // screen, but the motion is in pixels.
      if (t_.size() != 4 && t_.size() != 6) usage();
      c_.point = fraction(2);
      c_.event = InputEvent::mouseMove({});
      if (t_.size() == 6)
        c_.event = InputEvent::mouseMotion({}, {float(number(4, "a motion in pixels")), float(number(5, "a motion in pixels"))});
      return;
    }
    if (how != "down" && how != "up") fail("expected down, up or move, got '" + how + "'");
    args(3, 4);
    c_.point = fraction(2);
    // The left button stands unless a fifth token names another.
    MouseButton b = MouseButton::Left;
    if (t_.size() == 5) {
      auto named = InputText::mouseButtonFromName(word(4));
      if (!named) fail("unknown mouse button '" + word(4) + "' (left, right, middle)");
      b = *named;
    }
    c_.event = how == "down" ? InputEvent::mouseButtonDown(b, {}) : InputEvent::mouseButtonUp(b, {});
  }

  void touch() {
    const std::string& how = word(1);
    if (how != "down" && how != "move" && how != "up") fail("expected down, move or up, got '" + how + "'");
    size_t end = t_.size();
    int64_t deviceId = 0;
    // The device pair is taken off the end first, so the checks below see the same count with or
    // without it. In touch up 1 device 5 the five tokens shrink to an end of 3, which is the form
    // without a position. Without the pair the device is 0.
    if (end >= 2 && t_[end - 2].text == "device") {
      deviceId = whole(end - 1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), "a device id");
      end -= 2;
    }
    int64_t id = whole(2, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), "a finger id");
    c_.kind = CommandKind::Input;
    // Only up may leave out the position; down and move fall through to the test for exactly X and
    // Y.
    if (how == "up" && end == 3) {
      c_.event = InputEvent::fingerUp(id, deviceId);
      return;
    }
    if (end != 5) usage();
    c_.atPoint = true;
    c_.point = fraction(3);
    if (how == "down") c_.event = InputEvent::fingerDown(id, {}, deviceId);
    else if (how == "move") c_.event = InputEvent::fingerMove(id, {}, deviceId);
    else c_.event = InputEvent::fingerUpAt(id, {}, deviceId);
  }

  // The count is checked in each branch because the three forms differ in length.
  void pad() {
    const std::string& what = word(1);
    c_.kind = CommandKind::Input;
    if (what == "removed") {
      args(1, 1);
      c_.event = InputEvent::controllerRemoved();
    } else if (what == "axis") {
      args(3, 3);
      auto a = InputText::padAxisFromName(word(2));
      if (!a) fail("unknown pad axis '" + word(2) + "'");
      c_.event = InputEvent::controllerAxisMotion(*a, float(number(3, "an axis value")));
    } else if (what == "button") {
      args(3, 3);
      auto b = InputText::padButtonFromName(word(2));
      if (!b) fail("unknown pad button '" + word(2) + "'");
      c_.event = upDown(3) ? InputEvent::controllerButtonDown(*b) : InputEvent::controllerButtonUp(*b);
    } else {
      usage();
    }
  }

  void drag() {
    args(6, 6);
    c_.kind = CommandKind::Drag;
    c_.finger = whole(1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), "a finger id");
    // Each point takes two tokens, so the start is read from 2 and 3, the end from 4 and 5, and
    // the duration from 6.
    c_.point = fraction(2);
    c_.to = fraction(4);
    c_.seconds = seconds(6);
  }

  void stick() {
    // Tested before the count, since release has one argument and the check below asks for at
    // least two.
    if (t_.size() == 2 && word(1) == "release") {
      c_.kind = CommandKind::StickRelease;
      return;
    }
    args(2, 3);
    c_.kind = CommandKind::Stick;
    // These are deflections of the stick, not fractions of the screen, although they share the
    // point field with commands that use fractions.
    c_.point = {number(1, "a stick deflection"), number(2, "a stick deflection")};
    if (t_.size() == 4) {
      c_.seconds = seconds(3);
      // Tells a timed push from one that stays held. Without it, a missing duration could not be
      // told from a duration of 0.
      c_.hasSeconds = true;
    }
  }

  void look() {
    args(2, 3);
    c_.kind = CommandKind::Look;
    // A distance to move from the starting point, in pixels, which is why fraction is not used.
    c_.point = {number(1, "a distance in pixels"), number(2, "a distance in pixels")};
    if (t_.size() == 4) {
      c_.seconds = seconds(3);
      c_.hasSeconds = true;
    }
  }

  // Shared by commands with a single name, whether an object path, a scene or a file. The empty
  // test catches an argument written as a pair of quotes with nothing inside.
  void pathCommand(CommandKind kind) {
    args(1, 1);
    c_.kind = kind;
    c_.path = word(1);
    if (c_.path.empty()) fail("the name is empty");
  }

  void teleport() {
    // The offset is all or nothing: two tokens for none, five for all three parts. Without it the
    // command keeps its default offset.
    if (t_.size() != 2 && t_.size() != 5) usage();
    c_.kind = CommandKind::Teleport;
    c_.path = word(1);
    if (t_.size() == 5)
      c_.offset = {float(number(2, "an offset")), float(number(3, "an offset")), float(number(4, "an offset"))};
  }

  void set() {
    args(3, 3);
    c_.kind = CommandKind::Set;
    c_.path = word(1);
    componentField(2, c_.component, c_.field);
    // Stays as text, because the type it must have is known only from the registry, which is not
    // at hand here.
    c_.value = word(3);
  }

  // The value is converted here, so a number out of range is reported with its line. Only the
  // float form sets prefFloat, which later decides which of the two stored values is written.
  void pref() {
    const std::string& what = word(1);
    if (what == "clear") {
      args(1, 1);
      c_.kind = CommandKind::PrefClear;
    } else if (what == "delete") {
      args(2, 2);
      c_.kind = CommandKind::PrefDelete;
      c_.path = word(2);
    } else if (what == "set") {
      args(4, 4);
      c_.kind = CommandKind::PrefSet;
      c_.path = word(2);
      if (word(3) == "int") {
        c_.prefInt = int32_t(whole(4, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                   "a 32-bit whole number"));
      } else if (word(3) == "float") {
        double v = number(4, "a number");
        // Tested while still a double, as a float could not hold the value: 1e39 is refused here.
        if (std::abs(v) > std::numeric_limits<float>::max()) fail("'" + word(4) + "' is too large for a float");
        c_.prefFloat = true;
        c_.prefFloatValue = float(v);
      } else {
        fail("expected int or float, got '" + word(3) + "'");
      }
    } else {
      usage();
    }
  }

  void waitUntil() {
    if (t_.size() < 2) usage();
    c_.kind = CommandKind::WaitUntil;
    size_t end = ScriptExpressionParser::read(*this, 1, c_.expr);
    // The default timeout in seconds, replaced when exactly one token follows the expression. With
    // six tokens and an expression that ends before index 5, token 5 is the timeout; if it ends
    // before index 4, token 4 is taken as the timeout and token 5 is reported.
    c_.seconds = 10;
    if (end + 1 == t_.size()) c_.seconds = seconds(end);
    else if (end != t_.size()) fail("unexpected '" + t_[end + 1].text + "' after the timeout");
  }

  // Filled step by step by the methods above; fields a command does not use keep their defaults.
  ScriptCommand c_;
};

}  // namespace

// A new reader for each line, so nothing carries over from the line before.
ScriptCommand ScriptCommandParser::read(const std::string& file, int line, std::vector<ScriptParser::Token> tokens) {
  return CommandReader(file, line, std::move(tokens)).read();
}

}  // namespace platform
