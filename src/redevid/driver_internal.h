// Helpers shared by the driver's source files.
#pragma once

#include <string>

#include "base/value.h"
#include "h_ini/h_ini.h"

namespace redevid::detail {

// An INI bracket that is ended however the work inside it ends.
class IniBracket {
 public:
  explicit IniBracket(const std::string& file) : result_(h_ini::BEGININI(base::Value(file))) {}
  ~IniBracket() {
    if (result_ == 0) h_ini::ENDINI();
  }
  IniBracket(const IniBracket&) = delete;
  IniBracket& operator=(const IniBracket&) = delete;
  bool Open() const { return result_ == 0; }
  int Result() const { return result_; }

 private:
  int result_;
};

// An error number of the control is 0: nothing counts as not 0, a value that is not a number
// is the argument fault.
bool IsZeroNumber(const base::Value& number);

}  // namespace redevid::detail
