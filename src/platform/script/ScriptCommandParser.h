#pragma once

// One command line to a ScriptCommand, private to the script parser.

#include <string>
#include <vector>

#include "platform/script/ScriptParser.h"

namespace platform {

class ScriptCommandParser {
 public:
  /// The command of one non-empty line; throws ScriptError for a mistake.
  static ScriptCommand read(const std::string& file, int line, std::vector<ScriptParser::Token> tokens);
};

}  // namespace platform
