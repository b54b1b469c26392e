// The console language's parser: any text is a script or a ScriptError naming the file and line;
// every argument written back with quote() reads back as itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::ScriptParser;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)ScriptParser::parse(text, "fuzz.script");
  } catch (const platform::ScriptError& e) {
    if (e.file() != "fuzz.script") std::abort();
  }
  // The first line's arguments through quote() and back.
  const std::string_view line = text.substr(0, text.find('\n'));
  try {
    std::string written;
    for (const auto& token : ScriptParser::tokenize(line, "fuzz.script", 1))
      written += ScriptParser::quote(token.text) + " ";
    auto before = ScriptParser::tokenize(line, "fuzz.script", 1);
    auto after = ScriptParser::tokenize(written, "fuzz.script", 1);
    if (before.size() != after.size()) std::abort();
    for (size_t i = 0; i < before.size(); ++i)
      if (before[i].text != after[i].text) std::abort();
  } catch (const platform::ScriptError&) {
  }
  return 0;
}
