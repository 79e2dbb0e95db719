// The program's version strings, read once at start-up from the version resource:
// FileDescription, CompanyName, LegalCopyright, FileVersion, ProductVersion, InternalName.
// Empty until the entry procedure fills it (an entry holds nothing for a missing string).
#pragma once

#include <vector>

#include "base/value.h"

namespace redevid {

std::vector<base::Value>& VersionStrings();

}  // namespace redevid
