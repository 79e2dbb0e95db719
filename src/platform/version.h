// Named strings of a program file's version resource.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace platform {

// The program's own module handle (GetModuleHandleA of no name; natively a fixed non-zero value).
uintptr_t ProgramInstance();

// The strings named, looked up under the first language and code page of the file's translation
// table (else "040904E4"): one entry per name, the text found or nothing. The empty list when the
// file has no version resource. The file is the module file of `instance` (0 = the program's own
// file), or `path` when given.
std::vector<base::Value> ReadVersionStrings(const std::vector<std::string>& names,
                                            uintptr_t instance,
                                            const std::optional<std::string>& path);

// Natively there are no resources: the program hands its own version block to the backend at
// start-up (the Windows backend reads the real resource and ignores this).
struct VersionBlock {
  uint16_t language = 0;
  uint16_t code_page = 0;
  bool has_translation = true;
  std::vector<std::pair<std::string, std::string>> strings;  // name, value
};
void SetOwnVersionBlock(std::optional<VersionBlock> block);

}  // namespace platform
