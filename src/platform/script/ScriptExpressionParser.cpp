/*
 * Reads one check, the words after a command such as expect, into a ScriptExpression. The first
 * token chooses the form; its branch checks the token count, fills in what that form needs and
 * sets the index after its last token. That index goes back to the caller, so reading can continue
 * from there. A mistake ends in the line reader's fail, which throws.
 */
#include "platform/script/ScriptExpressionParser.h"

#include "platform/script/ScriptLineReader.h"

namespace platform {
namespace {

const char* kExpressions =
    "PATH COMPONENT.FIELD OP VALUE, active PATH, inactive PATH, pref KEY OP VALUE, scene == NAME, "
    "log contains TEXT, level OP N, door open|closed, player dead|alive";

}  // namespace

size_t ScriptExpressionParser::read(const ScriptLineReader& r, size_t i, ScriptExpression& e) {
  const auto& tokens = r.tokens();
  // Throws like r.fail, so code after a failed test can rely on it: op reaches `return *o` only
  // with a value.
  auto fail = [&](const std::string& message) { r.fail(message); };
  auto word = [&](size_t k) -> const std::string& { return r.word(k); };
  auto need = [&](size_t n) {
    // Counts from i, not from the start of the line: with 5 tokens and i = 1, need(4) passes and
    // need(5) fails.
    if (i + n > tokens.size()) fail("incomplete expression; expressions are " + std::string(kExpressions));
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
  // Only an unquoted word can be a keyword, so an object whose path is `door` is reached by
  // quoting it.
  const std::string head = tokens[i].quoted ? "" : tokens[i].text;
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
    // Scene names have no order here, so < and the like are refused.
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
    // `Hero Health.value >= 3` gives path Hero, component Health, field value and value 3, still
    // as text.
    need(4);
    e.kind = ScriptExpression::Kind::Field;
    e.path = word(i);
    r.componentField(i + 1, e.component, e.field);
    e.op = op(i + 2);
    e.value = word(i + 3);
    end = i + 4;
  }
  e.text = r.joined(i, end);
  return end;
}

}  // namespace platform
