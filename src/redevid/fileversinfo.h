// FILEVERSINFO: named strings of a program file's version resource.
#pragma once

#include <vector>

#include "base/value.h"
#include "platform/version.h"

namespace redevid {

// One entry per name (the text found, or nothing); the empty list when the file has no version
// resource. `instance` is a module handle (nothing or 0: the program's own file); a text `path`
// names the file instead.
std::vector<base::Value> FILEVERSINFO(const std::vector<base::Value>& names,
                                      const base::Value& instance = {},
                                      const base::Value& path = {});

// The names the program asks for, in this order.
const std::vector<base::Value>& VersionStringNames();

// The program's own version block, for the native backend (which has no resources).
platform::VersionBlock OwnVersionBlock();

}  // namespace redevid
