/*
 * Process-wide storage behind VersionStrings: a function-local static vector that MAIN fills.
 */
#include "redevid/version_strings.h"

namespace redevid {

std::vector<base::Value>& VersionStrings() {
  static std::vector<base::Value> strings;
  return strings;
}

}  // namespace redevid
