/*
 * Keeps the process-wide list of shown message boxes, created empty on first use.
 */
#include "platform/msgbox.h"

namespace platform {

std::vector<BoxRecord>& ShownBoxes() {
  static std::vector<BoxRecord> boxes;
  return boxes;
}

}  // namespace platform
