/*
 * Holds the launcher code that both builds share. It turns build machine paths into the form the
 * backend reaches them by. It also parses the native program's "[box ...]" output lines back into
 * Box records.
 */
#include "e2e/launch.h"

#include <algorithm>

#include "support/host.h"

namespace e2e {

std::string BuildMachinePath(std::string path) {
  // The Windows build runs under Wine, which shows the build machine's root as drive Z.
  if (testsupport::OnWindows() && !path.empty() && path[0] == '/') {
    std::replace(path.begin(), path.end(), '/', '\\');
    // For example /tmp/x becomes Z:\tmp\x; relative paths, and every path on the native build,
    // pass unchanged.
    path = "Z:" + path;
  }
  return path;
}

std::string ProgramPath() { return BuildMachinePath(REDEVID_PROGRAM); }

std::vector<Box> BoxesInOutput(const std::string& output) {
  std::vector<Box> boxes;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    // When the last line has no "\n", start becomes size + 1 and the loop ends, so a trailing line
    // break adds no empty line.
    start = end + 1;
    // "[box <icon>] <title>: <text>"
    if (line.rfind("[box ", 0) != 0) continue;
    const size_t close = line.find("] ");
    const size_t colon = line.find(": ", close);
    if (close == std::string::npos || colon == std::string::npos) continue;
    // The icon starts after the 5 characters of "[box ". The title ends at the first ": " after "]
    // ". So "[box stop] Error: a" gives icon stop, title Error and text a.
    Box box{line.substr(5, close - 5), line.substr(close + 2, colon - close - 2), ""};
    const std::string text = line.substr(colon + 2);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
        box.text += '\n';
        ++i;
      } else {
        box.text += text[i];
      }
    }
    boxes.push_back(box);
  }
  return boxes;
}

}  // namespace e2e
