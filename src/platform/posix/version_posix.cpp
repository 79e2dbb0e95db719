#include <cstdio>

#include "base/text.h"
#include "platform/version.h"

namespace platform {

namespace {
std::optional<VersionBlock>& OwnBlock() {
  static std::optional<VersionBlock> block;
  return block;
}
}  // namespace

// No module handles natively: any non-zero value stands for the program.
uintptr_t ProgramInstance() { return 1; }

void SetOwnVersionBlock(std::optional<VersionBlock> block) { OwnBlock() = std::move(block); }

std::vector<base::Value> ReadVersionStrings(const std::vector<std::string>& names, uintptr_t,
                                            const std::optional<std::string>& path) {
  // Only the program's own file carries a version block here.
  if (path || !OwnBlock()) return {};
  const VersionBlock& block = *OwnBlock();
  char prefix[32];
  if (block.has_translation) {
    std::snprintf(prefix, sizeof prefix, "%04X%04X", block.language, block.code_page);
  } else {
    std::snprintf(prefix, sizeof prefix, "040904E4");
  }
  // The block's strings stand under its own translation; a differing prefix finds nothing.
  char own[32];
  std::snprintf(own, sizeof own, "%04X%04X", block.language, block.code_page);
  std::vector<base::Value> result(names.size());
  if (std::string(prefix) != own) return result;
  for (size_t i = 0; i < names.size(); ++i) {
    for (const auto& [name, value] : block.strings) {
      // Version-resource names match without regard to case.
      if (base::EqualsNoCase(name, names[i]) && !value.empty()) {
        result[i] = base::Value(value);
        break;
      }
    }
  }
  return result;
}

}  // namespace platform
