#pragma once

#include <string>

#include "platform/script/ScriptVocabulary.h"

namespace platform {

class Engine;

/// Answers a console check ("scene == place", "level >= 2", "Player Transform.position.x > 1")
/// on the running game, as `expect` would: "holds <got>", "fails <got>", or "error <why>" for a
/// check that does not parse or names nothing. The browser page asks it for its tests.
std::string answerPageQuery(Engine& engine, const ScriptVocabulary& words, const std::string& check);

/// The game the page's doors52_query() asks, from the browser build's main().
void servePageQueries(Engine& engine, ScriptVocabulary words);

}  // namespace platform
