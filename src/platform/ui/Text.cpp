/*
 * Maps text alignments to names and back through one shared table.
 */
#include "platform/ui/Text.h"

#include <iterator>

namespace platform {

namespace {
// Must keep TextAlignment's order: Center is 4, so entry 4 is "center".
const char* const kAlignmentNames[] = {"topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight"};
}

const char* alignmentName(TextAlignment alignment) { return kAlignmentNames[int(alignment)]; }

bool alignmentFromName(const std::string& name, TextAlignment& out) {
  for (size_t i = 0; i < std::size(kAlignmentNames); ++i)
    if (name == kAlignmentNames[i]) {
      out = TextAlignment(i);
      return true;
    }
  // `out` keeps its previous value.
  return false;
}

}  // namespace platform
