#include "activex/control.h"

namespace activextest {
void MakeControlAvailable() {}
}  // namespace activextest
