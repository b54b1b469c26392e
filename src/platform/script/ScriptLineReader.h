#pragma once

// Reading one line's arguments, private to the script parser.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/script/ScriptParser.h"

namespace platform {

/// The tokens of one line and the readers every command shares. Every mistake throws a
/// ScriptError naming the file and the line.
class ScriptLineReader {
 public:
  using Token = ScriptParser::Token;

  ScriptLineReader(const std::string& file, int line, std::vector<Token> tokens);

  [[noreturn]] void fail(const std::string& message) const;
  /// Fails with "usage: ..." of the command being read.
  [[noreturn]] void usage() const;
  void setUsage(std::string usage) { usage_ = std::move(usage); }
  /// Fails with the usage unless the command has min..max arguments.
  void args(size_t min, size_t max) const;

  const std::vector<Token>& tokens() const { return t_; }
  int line() const { return line_; }
  /// The i-th token (0 is the command); a missing one fails with the usage.
  const std::string& word(size_t i) const;
  /// A finite number; `what` names it in the message ("a number of seconds").
  double number(size_t i, const char* what) const;
  long long whole(size_t i, long long min, long long max, const char* what) const;
  /// Seconds, 0 or more.
  double seconds(size_t i) const;
  /// A screen point from tokens i and i + 1, as window fractions.
  glm::dvec2 fraction(size_t i) const;
  /// "down" or "up".
  bool upDown(size_t i) const;
  /// COMPONENT.FIELD split at the first dot.
  void componentField(size_t i, std::string& component, std::string& field) const;
  /// Tokens from..to-1 as written, quotes restored.
  std::string joined(size_t from, size_t to) const;

 protected:
  std::vector<Token> t_;

 private:
  std::string file_;
  int line_;
  std::string usage_;
};

}  // namespace platform
