/*
 * Turns script text into a Script in stages: load fetches the file, parse cuts it into numbered
 * lines, and tokenize splits a line into the tokens ScriptCommandParser reads. Commands keep the
 * order of their lines. The first mistake throws a ScriptError, so a caller gets a whole script or
 * none.
 */
#include "platform/script/ScriptParser.h"

#include <fstream>
#include <sstream>

#include "platform/script/ScriptCommandParser.h"

namespace platform {

std::string scriptLocation(const std::string& file, int line) {
  std::string s = file;
  if (line > 0) {
    s += ':';
    s += std::to_string(line);
  }
  return s;
}

// what() includes the location, while message_ keeps the bare reason for a catcher that adds the
// location itself, as ScriptRunner does.
ScriptError::ScriptError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(scriptLocation(file, line) + ": " + message),
      file_(file),
      line_(line),
      message_(message) {}

// Decides where the runner's setup stops and how long seed and window are still allowed. A new
// command that spans frames must be listed here, or it would run during setup.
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
    case CommandKind::Screenshot:
      return true;
    default:
      return false;
  }
}

std::vector<ScriptParser::Token> ScriptParser::tokenize(std::string_view line, const std::string& file, int lineNumber) {
  std::vector<Token> tokens;
  size_t i = 0;
  // load opens the file in binary mode, so a carriage return before the newline arrives here and
  // counts as a blank.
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
      // Without this test `"a"b` would silently become two arguments.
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
  // Empty text needs quotes too, since bare it would leave no token to read back.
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
    // A last line without a newline takes the rest of the text, which ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    // Counted before empty lines are skipped, so the numbers match the file.
    ++lineNumber;
    auto tokens = tokenize(line, file, lineNumber);
    if (tokens.empty()) continue;
    ScriptCommand c = ScriptCommandParser::read(file, lineNumber, std::move(tokens));
    // Tested before timePassed is updated. This order guarantees that both commands run in the
    // runner's setup.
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
  // Tested first because some platforms open a folder as a stream. With the error code a missing
  // file does not throw here but fails at the open below.
  if (std::filesystem::is_directory(file, ec)) throw ScriptError(file.string(), 0, "is a folder, not a script");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScriptError(file.string(), 0, "cannot be read");
  std::ostringstream text;
  // An empty file inserts nothing, and the result is a script without commands.
  text << in.rdbuf();
  if (in.bad()) throw ScriptError(file.string(), 0, "cannot be read");
  return parse(text.str(), file.string());
}

}  // namespace platform
