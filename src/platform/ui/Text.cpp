/*
 * Converts alignments to names and back through one table, whose order must match TextAlignment
 * because the index is the enum value.
 */
#include "platform/ui/Text.h"

#include <iterator>

namespace platform {

namespace {
const char* const kNames[] = {"topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight"};
}

const char* alignmentName(TextAlignment alignment) { return kNames[int(alignment)]; }

// An unknown name leaves `out` untouched; matching is case-sensitive.
bool alignmentFromName(const std::string& name, TextAlignment& out) {
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (name == kNames[i]) {
      out = TextAlignment(i);
      return true;
    }
  return false;
}

}  // namespace platform
