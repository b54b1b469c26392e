#pragma once

// The checks after expect and wait-until, private to the script parser.

#include <cstddef>

#include "platform/script/Script.h"

namespace platform {

class ScriptLineReader;

class ScriptExpressionParser {
 public:
  /// Reads the expression starting at token `from` into `out`; returns the index after it.
  static size_t read(const ScriptLineReader& line, size_t from, ScriptExpression& out);
};

}  // namespace platform
