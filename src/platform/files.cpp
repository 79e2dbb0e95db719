#include "platform/files.h"

namespace platform {

std::string CurrentFolderNoDrive() {
  std::string dir = CurrentFolder();
  // Example: "C:\KASA\" becomes "KASA", and "C:\" becomes the empty text.
  if (dir.size() >= 2 && dir[1] == ':') dir.erase(0, 2);
  if (!dir.empty() && dir.front() == '\\') dir.erase(0, 1);
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

}  // namespace platform
