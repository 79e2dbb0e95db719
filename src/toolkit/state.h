// The toolkit's one process-wide state object. Tests make a fresh one with ResetState().
#pragma once

#include <string>

namespace toolkit {

struct State {
  // The INI module's current file: the empty text (or blanks) when no bracket is open.
  std::string current_ini_file;
};

State& S();
void ResetState();

}  // namespace toolkit
