#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/Script.h"

namespace platform {

/// Reads the console language: one command a line, `#` to the end of the line is a comment,
/// arguments separated by blanks, "double quotes" around an argument with blanks (a backslash
/// before a quote or a backslash inside them). Checks every command's arguments; names that need the running game (object paths,
/// component types) are checked by the runner.
class ScriptParser {
 public:
  struct Token {
    std::string text;
    bool quoted = false;
  };

  /// Parses a whole script; `file` is the name messages start with. Throws ScriptError at the
  /// first bad line.
  static Script parse(std::string_view text, const std::string& file);
  /// Reads and parses a file; a file that cannot be read is a ScriptError too.
  static Script load(const std::filesystem::path& file);

  /// The arguments of one line. Throws ScriptError for an unterminated quote.
  static std::vector<Token> tokenize(std::string_view line, const std::string& file, int lineNumber);

  /// An argument as it must be written to read back as `text` (quoted when needed).
  static std::string quote(std::string_view text);
};

}  // namespace platform
