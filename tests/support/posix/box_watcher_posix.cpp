#include "platform/msgbox.h"
#include "support/box_watcher.h"

namespace testsupport {

struct BoxWatcher::Impl {
  size_t first = platform::ShownBoxes().size();
};

BoxWatcher::BoxWatcher() : impl_(std::make_unique<Impl>()) {}
BoxWatcher::BoxWatcher(unsigned long) : BoxWatcher() {}
BoxWatcher::~BoxWatcher() = default;

std::vector<SeenBox> BoxWatcher::Seen() {
  std::vector<SeenBox> out;
  const auto& shown = platform::ShownBoxes();
  for (size_t i = impl_->first; i < shown.size(); ++i)
    out.push_back({shown[i].title, shown[i].text});
  return out;
}

// The boxes here return at once: whatever was shown is already recorded.
void BoxWatcher::WaitFor(size_t, int) {}

}  // namespace testsupport
