/*
 * Runs a textual check against the live game by parsing it as an `expect` line, validating it and
 * evaluating it, and turns the outcome or a thrown standard exception into one answer string. The
 * exported browser function takes its engine and words from a single shared record, which
 * servePageQueries() must fill first.
 */
#include "platform/script/PageQuery.h"

#include <exception>
#include <optional>

#include "platform/scene/Engine.h"
#include "platform/script/ScriptChecks.h"
#include "platform/script/ScriptParser.h"
#include "platform/store/SettingsStore.h"

namespace platform {
namespace {

struct Served {
  // Not owned, so the engine must outlive the queries; null makes doors52_query() answer an error.
  Engine* engine = nullptr;
  ScriptVocabulary words;
  // Keeps the text alive after doors52_query() returns a pointer into it; the next query
  // overwrites it.
  std::string answer;
};

Served& served() {
  static Served s;
  return s;
}

}  // namespace

std::string answerPageQuery(Engine& engine, const ScriptVocabulary& words, const std::string& check) {
  try {
    Script script = ScriptParser::parse("expect " + check, "page query");
    if (script.commands.size() != 1 || script.commands.front().kind != CommandKind::Expect)
      return "error one check, as after expect";
    SettingsStore* settings = nullptr;
    try {
      settings = &engine.settings();
    } catch (const std::logic_error&) {
      // No store in this run: checks of settings say so.
    }
    ScriptChecks::validate(script.commands.front().expr, engine.types(), settings, words);
    ScriptChecks::Outcome outcome = ScriptChecks::evaluate(script.commands.front().expr, engine, settings, words);
    return (outcome.holds ? "holds " : "fails ") + outcome.got;
  } catch (const std::exception& e) {
    return std::string("error ") + e.what();
  }
}

void servePageQueries(Engine& engine, ScriptVocabulary words) {
  served().engine = &engine;
  served().words = std::move(words);
}

}  // namespace platform

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE const char* doors52_query(const char* check) {
  platform::Served& s = platform::served();
  s.answer = s.engine ? platform::answerPageQuery(*s.engine, s.words, check ? check : "") : "error the game is not running";
  return s.answer.c_str();
}
#endif
