// The native program: the printer simulator stands in for the control, and the version block
// is compiled in.
#include <cstdlib>

#include "platform/cmdline.h"
#include "platform/version.h"
#include "redevid/fileversinfo.h"
#include "redevid/program.h"
#include "sim/printer.h"

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  platform::SetOwnVersionBlock(redevid::OwnVersionBlock());
  // REDEVID_SIM_ABSENT stands for a machine without the control.
  const char* absent = std::getenv("REDEVID_SIM_ABSENT");
  if (!absent || !*absent) sim::RegisterAsControl();
  return redevid::RunProgram();
}
