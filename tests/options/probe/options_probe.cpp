// Prints the options argument chosen from this process's command line: "<nothing>" or the
// word in brackets.
#include <cstdio>

#include "platform/cmdline.h"
#include "redevid/options.h"

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  const base::Value argument = redevid::OptionsArgument();
  const std::string shown = argument.IsNil() ? "<nothing>" : "[" + argument.AsText() + "]";
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  return 0;
}
