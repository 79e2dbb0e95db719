/*
 * On the POSIX build, makes the control available by registering the printer simulator.
 */
#include "activex/control.h"
#include "sim/printer.h"

namespace activextest {
void MakeControlAvailable() { sim::RegisterAsControl(); }
}  // namespace activextest
