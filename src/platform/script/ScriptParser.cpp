#include "platform/script/ScriptParser.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "platform/input/Input.h"
#include "platform/script/InputText.h"

namespace platform {
namespace {

using Token = ScriptParser::Token;

// Screen points are window fractions; a window's width of slack either side lets a drag leave
// the window, and still catches pixels written by mistake.
constexpr double kPointMin = -1.0, kPointMax = 2.0;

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

const char* kExpressions =
    "PATH COMPONENT.FIELD OP VALUE, active PATH, inactive PATH, pref KEY OP VALUE, scene == NAME, "
    "log contains TEXT, level OP N, door open|closed, player dead|alive";

std::string joined(const std::vector<Token>& tokens, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < tokens.size(); ++i)
    s += (s.empty() ? "" : " ") + (tokens[i].quoted ? ScriptParser::quote(tokens[i].text) : tokens[i].text);
  return s;
}

class LineParser {
 public:
  LineParser(const std::string& file, int line, std::vector<Token> tokens)
      : file_(file), line_(line), t_(std::move(tokens)) {}

  ScriptCommand parse() {
    const std::string& name = t_[0].text;
    name_ = name;
    c_.line = line_;
    if (t_[0].quoted || !kUsage.count(name)) fail("unknown command '" + name + "'");
    if (name == "wait") timeCommand(CommandKind::Wait, false);
    else if (name == "step") timeCommand(CommandKind::Step, true);
    else if (name == "frames") {
      args(1, 1);
      c_.kind = CommandKind::Frames;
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
      if (expression(1) != t_.size()) fail("unexpected '" + t_[expression(1)].text + "' after the expression");
    } else if (name == "wait-until") waitUntil();
    else if (name == "screenshot") pathCommand(CommandKind::Screenshot);
    else if (name == "echo") {
      c_.kind = CommandKind::Echo;
      for (size_t i = 1; i < t_.size(); ++i) c_.path += (i > 1 ? " " : "") + t_[i].text;
    } else if (name == "seed") {
      args(1, 1);
      c_.kind = CommandKind::Seed;
      // Seeds use all 64 bits, as --seed does.
      const std::string& text = t_[1].text;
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
  [[noreturn]] void fail(const std::string& message) const { throw ScriptError(file_, line_, message); }
  [[noreturn]] void usage() const { fail("usage: " + kUsage.at(name_)); }

  void args(size_t min, size_t max) const {
    if (t_.size() - 1 < min || t_.size() - 1 > max) usage();
  }
  const std::string& word(size_t i) const {
    if (i >= t_.size()) usage();
    return t_[i].text;
  }

  double number(size_t i, const char* what) const {
    auto v = FieldText::toNumber(word(i));
    if (!v) fail("'" + word(i) + "' is not " + what);
    return *v;
  }
  long long whole(size_t i, long long min, long long max, const char* what) const {
    auto v = FieldText::toWhole(word(i));
    if (!v || *v < min || *v > max) fail("'" + word(i) + "' is not " + what);
    return *v;
  }
  double seconds(size_t i) const {
    double s = number(i, "a number of seconds");
    if (s < 0) fail("'" + word(i) + "' is not a number of seconds (0 or more)");
    return s;
  }
  glm::dvec2 fraction(size_t i) const {
    glm::dvec2 p{number(i, "a screen fraction (0 to 1)"), number(i + 1, "a screen fraction (0 to 1)")};
    for (int k = 0; k < 2; ++k)
      if (p[k] < kPointMin || p[k] > kPointMax)
        fail("'" + word(i + size_t(k)) + "' is not a screen fraction: points are 0 to 1 from the top-left corner");
    return p;
  }
  bool upDown(size_t i) const {
    if (word(i) == "down") return true;
    if (word(i) == "up") return false;
    fail("expected down or up, got '" + word(i) + "'");
  }

  void timeCommand(CommandKind kind, bool positive) {
    args(1, 1);
    c_.kind = kind;
    c_.seconds = seconds(1);
    if (positive && c_.seconds <= 0) fail("a frame lasts more than 0 seconds");
  }

  void input(size_t argCount, InputEvent e) {
    args(argCount, argCount);
    c_.kind = CommandKind::Input;
    c_.event = std::move(e);
  }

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

  void axis() {
    if (t_.size() < 3) usage();
    // "Mouse X" may be written with or without quotes.
    std::string axisName = joined(t_, 1, t_.size() - 1);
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

  void mouse() {
    const std::string& how = word(1);
    c_.kind = CommandKind::Input;
    c_.atPoint = true;
    if (how == "move") {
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
    if (end >= 2 && t_[end - 2].text == "device") {
      deviceId = whole(end - 1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), "a device id");
      end -= 2;
    }
    int64_t id = whole(2, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), "a finger id");
    c_.kind = CommandKind::Input;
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
    c_.point = fraction(2);
    c_.to = fraction(4);
    c_.seconds = seconds(6);
  }

  void stick() {
    if (t_.size() == 2 && word(1) == "release") {
      c_.kind = CommandKind::StickRelease;
      return;
    }
    args(2, 3);
    c_.kind = CommandKind::Stick;
    c_.point = {number(1, "a stick deflection"), number(2, "a stick deflection")};
    if (t_.size() == 4) {
      c_.seconds = seconds(3);
      c_.hasSeconds = true;
    }
  }

  void look() {
    args(2, 3);
    c_.kind = CommandKind::Look;
    c_.point = {number(1, "a distance in pixels"), number(2, "a distance in pixels")};
    if (t_.size() == 4) {
      c_.seconds = seconds(3);
      c_.hasSeconds = true;
    }
  }

  void pathCommand(CommandKind kind) {
    args(1, 1);
    c_.kind = kind;
    c_.path = word(1);
    if (c_.path.empty()) fail("the name is empty");
  }

  void teleport() {
    if (t_.size() != 2 && t_.size() != 5) usage();
    c_.kind = CommandKind::Teleport;
    c_.path = word(1);
    if (t_.size() == 5)
      c_.offset = {float(number(2, "an offset")), float(number(3, "an offset")), float(number(4, "an offset"))};
  }

  void componentField(size_t i, std::string& component, std::string& field) const {
    const std::string& s = word(i);
    size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
      fail("expected COMPONENT.FIELD, got '" + s + "'");
    component = s.substr(0, dot);
    field = s.substr(dot + 1);
  }

  void set() {
    args(3, 3);
    c_.kind = CommandKind::Set;
    c_.path = word(1);
    componentField(2, c_.component, c_.field);
    c_.value = word(3);
  }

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
    size_t end = expression(1);
    c_.seconds = 10;
    if (end + 1 == t_.size()) c_.seconds = seconds(end);
    else if (end != t_.size()) fail("unexpected '" + t_[end + 1].text + "' after the timeout");
  }

  // Reads an expression starting at token i; returns the index after it.
  size_t expression(size_t i) {
    ScriptExpression& e = c_.expr;
    auto need = [&](size_t n) {
      if (i + n > t_.size()) fail("incomplete expression; expressions are " + std::string(kExpressions));
    };
    auto op = [&](size_t k) {
      auto o = compareOpFromText(word(k));
      if (!o) fail("expected one of == != < <= > >=, got '" + word(k) + "'");
      return *o;
    };
    auto choice = [&](size_t k, const char* yes, const char* no, ScriptExpression::Kind y, ScriptExpression::Kind n) {
      if (word(k) == yes) e.kind = y;
      else if (word(k) == no) e.kind = n;
      else fail("expected " + std::string(yes) + " or " + no + ", got '" + word(k) + "'");
    };
    need(1);
    const std::string head = t_[i].quoted ? "" : t_[i].text;
    size_t end;
    if (head == "active" || head == "inactive") {
      need(2);
      e.kind = head == "active" ? ScriptExpression::Kind::Active : ScriptExpression::Kind::Inactive;
      e.path = word(i + 1);
      end = i + 2;
    } else if (head == "pref") {
      need(4);
      e.kind = ScriptExpression::Kind::Pref;
      e.path = word(i + 1);
      e.op = op(i + 2);
      e.value = word(i + 3);
      if (!FieldText::toNumber(e.value)) fail("'" + e.value + "' is not a number");
      end = i + 4;
    } else if (head == "scene") {
      need(3);
      e.kind = ScriptExpression::Kind::Scene;
      e.op = op(i + 1);
      if (e.op != CompareOp::Eq && e.op != CompareOp::Ne) fail("a scene is compared with == or !=");
      e.value = word(i + 2);
      end = i + 3;
    } else if (head == "log") {
      need(3);
      if (word(i + 1) != "contains") fail("expected log contains TEXT");
      e.kind = ScriptExpression::Kind::LogContains;
      e.value = word(i + 2);
      end = i + 3;
    } else if (head == "level") {
      need(3);
      e.kind = ScriptExpression::Kind::Level;
      e.op = op(i + 1);
      e.value = word(i + 2);
      if (!FieldText::toWhole(e.value)) fail("'" + e.value + "' is not a level number");
      end = i + 3;
    } else if (head == "door") {
      need(2);
      choice(i + 1, "open", "closed", ScriptExpression::Kind::DoorOpen, ScriptExpression::Kind::DoorClosed);
      end = i + 2;
    } else if (head == "player") {
      need(2);
      choice(i + 1, "dead", "alive", ScriptExpression::Kind::PlayerDead, ScriptExpression::Kind::PlayerAlive);
      end = i + 2;
    } else {
      need(4);
      e.kind = ScriptExpression::Kind::Field;
      e.path = word(i);
      componentField(i + 1, e.component, e.field);
      e.op = op(i + 2);
      e.value = word(i + 3);
      end = i + 4;
    }
    e.text = joined(t_, i, end);
    return end;
  }

  const std::string& file_;
  int line_;
  std::vector<Token> t_;
  std::string name_;
  ScriptCommand c_;
};

}  // namespace

std::string scriptLocation(const std::string& file, int line) {
  std::string s = file;
  if (line > 0) {
    s += ':';
    s += std::to_string(line);
  }
  return s;
}

ScriptError::ScriptError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(scriptLocation(file, line) + ": " + message),
      file_(file),
      line_(line),
      message_(message) {}

bool advancesTime(CommandKind kind) {
  switch (kind) {
    case CommandKind::Wait:
    case CommandKind::Frames:
    case CommandKind::Step:
    case CommandKind::WaitUntil:
    case CommandKind::KeyTap:
    case CommandKind::Tap:
    case CommandKind::Drag:
    case CommandKind::TapObject:
    case CommandKind::ClickUi:
    case CommandKind::Stick:
    case CommandKind::StickRelease:
    case CommandKind::Look:
      return true;
    default:
      return false;
  }
}

std::vector<Token> ScriptParser::tokenize(std::string_view line, const std::string& file, int lineNumber) {
  std::vector<Token> tokens;
  size_t i = 0;
  auto blank = [&](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < line.size()) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        t.text += c;
      }
      if (!closed) throw ScriptError(file, lineNumber, "the quote is not closed");
      if (i < line.size() && !blank(line[i]) && line[i] != '#')
        throw ScriptError(file, lineNumber, "a blank must follow a closing quote");
    } else {
      while (i < line.size() && !blank(line[i]) && line[i] != '#') {
        if (line[i] == '"') throw ScriptError(file, lineNumber, "a quote inside a word; quote the whole argument");
        t.text += line[i++];
      }
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

std::string ScriptParser::quote(std::string_view text) {
  bool plain = !text.empty();
  for (char c : text)
    if (c == ' ' || c == '\t' || c == '"' || c == '#' || c == '\\' || c == '\r') plain = false;
  if (plain) return std::string(text);
  std::string s = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s + "\"";
}

Script ScriptParser::parse(std::string_view text, const std::string& file) {
  Script script;
  script.file = file;
  int lineNumber = 0;
  bool timePassed = false;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++lineNumber;
    auto tokens = tokenize(line, file, lineNumber);
    if (tokens.empty()) continue;
    ScriptCommand c = LineParser(file, lineNumber, std::move(tokens)).parse();
    if ((c.kind == CommandKind::Seed || c.kind == CommandKind::Window) && timePassed)
      throw ScriptError(file, lineNumber, std::string(c.kind == CommandKind::Seed ? "seed" : "window") +
                                              " must come before the first command that lets time pass");
    timePassed = timePassed || advancesTime(c.kind);
    script.commands.push_back(std::move(c));
  }
  return script;
}

Script ScriptParser::load(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw ScriptError(file.string(), 0, "is a folder, not a script");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScriptError(file.string(), 0, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ScriptError(file.string(), 0, "cannot be read");
  return parse(text.str(), file.string());
}

}  // namespace platform
