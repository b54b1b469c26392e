/*
 * Turns the tokens of one line into checked values for the parsers. The readers that take a token
 * index go through word, so a missing token ends in the usage message and a malformed one in a
 * message that quotes it. Both leave as a ScriptError thrown by fail, so a reader that returns has
 * a usable value.
 */
#include "platform/script/ScriptLineReader.h"

#include "platform/script/FieldText.h"

namespace platform {
namespace {

// Screen points are window fractions; a window's width of slack either side lets a drag leave
// the window, and still catches pixels written by mistake.
constexpr double kPointMin = -1.0, kPointMax = 2.0;

}  // namespace

ScriptLineReader::ScriptLineReader(const std::string& file, int line, std::vector<Token> tokens)
    : t_(std::move(tokens)), file_(file), line_(line) {}

void ScriptLineReader::fail(const std::string& message) const { throw ScriptError(file_, line_, message); }

void ScriptLineReader::usage() const { fail("usage: " + usage_); }

void ScriptLineReader::args(size_t min, size_t max) const {
  // Token 0 is the command and not an argument: `tap 0.5 0.5` has three tokens and two arguments.
  // The subtraction expects at least one token; the parser skips empty lines.
  if (t_.size() - 1 < min || t_.size() - 1 > max) usage();
}

const std::string& ScriptLineReader::word(size_t i) const {
  if (i >= t_.size()) usage();
  return t_[i].text;
}

double ScriptLineReader::number(size_t i, const char* what) const {
  auto v = FieldText::toNumber(word(i));
  if (!v) fail("'" + word(i) + "' is not " + what);
  return *v;
}

long long ScriptLineReader::whole(size_t i, long long min, long long max, const char* what) const {
  auto v = FieldText::toWhole(word(i));
  // Both bounds are inclusive.
  if (!v || *v < min || *v > max) fail("'" + word(i) + "' is not " + what);
  return *v;
}

double ScriptLineReader::seconds(size_t i) const {
  double s = number(i, "a number of seconds");
  if (s < 0) fail("'" + word(i) + "' is not a number of seconds (0 or more)");
  return s;
}

glm::dvec2 ScriptLineReader::fraction(size_t i) const {
  glm::dvec2 p{number(i, "a screen fraction (0 to 1)"), number(i + 1, "a screen fraction (0 to 1)")};
  // A coordinate of 1.5 passes, while 640, a pixel by mistake, fails and is quoted from its own
  // token.
  for (int k = 0; k < 2; ++k)
    if (p[k] < kPointMin || p[k] > kPointMax)
      fail("'" + word(i + size_t(k)) + "' is not a screen fraction: points are 0 to 1 from the top-left corner");
  return p;
}

bool ScriptLineReader::upDown(size_t i) const {
  if (word(i) == "down") return true;
  if (word(i) == "up") return false;
  // No return is needed here because fail is [[noreturn]].
  fail("expected down or up, got '" + word(i) + "'");
}

void ScriptLineReader::componentField(size_t i, std::string& component, std::string& field) const {
  const std::string& s = word(i);
  size_t dot = s.find('.');
  // Both sides need at least one character: `.open` and `Door.` fail, while `Door.hinge.angle`
  // gives Door and hinge.angle.
  if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) fail("expected COMPONENT.FIELD, got '" + s + "'");
  component = s.substr(0, dot);
  field = s.substr(dot + 1);
}

std::string ScriptLineReader::joined(size_t from, size_t to) const {
  std::string s;
  for (size_t i = from; i < to && i < t_.size(); ++i) {
    if (!s.empty()) s += ' ';
    // quote adds quotes only where they are needed, so `"door"` comes back as door, but `"front
    // door"` keeps them.
    s += t_[i].quoted ? ScriptParser::quote(t_[i].text) : t_[i].text;
  }
  return s;
}

}  // namespace platform
