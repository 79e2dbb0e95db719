// The usage text shown for the help request.
#pragma once

#include <string>

namespace redevid {

// 23 lines joined by CR LF, none after the last; Windows-1250.
const std::string& UsageText();

}  // namespace redevid
