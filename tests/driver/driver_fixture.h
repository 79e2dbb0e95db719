// A fresh working folder, a fresh toolkit state, the version strings the program would read,
// and the printer simulator as the control, its journal in the working folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "base/value.h"
#include "support/tempdir.h"

namespace drivertest {

using base::Value;

class DriverTest : public ::testing::Test {
 protected:
  DriverTest();

  // A simulated printer; the scenario (when given) is written as scenario.ini first.
  Value Printer(const std::string& scenario = "");
  // The journal's calls, each as "MEMBER kind" (kind: get, put, call), in order.
  std::vector<std::string> Calls() const;
  std::string Journal() const;
  // The key=value lines of one section of a file in the current folder, as they stand.
  std::vector<std::string> Section(const std::string& file, const std::string& section) const;
  std::string CurrentFolder() const;
  std::string ReadFile(const std::string& path) const;  // relative to the current folder

  testsupport::TempDir dir;
};

// A scenario rule: every call of the member answers with the value ("integer:5", "text:x",
// "nothing", "logical:true", "float:0").
inline std::string Answer(const std::string& member, const std::string& value) {
  return "[after " + member + "]\nmember=" + member + "\ncall=0\nresult=" + value + "\n";
}

// A Fault's codes as "gen/os", or "none" when the call raised nothing.
template <class F>
std::string FaultOf(F&& f) {
  try {
    f();
  } catch (const base::Fault& fault) {
    return std::to_string(fault.GenCode()) + "/" + std::to_string(fault.OsCode());
  }
  return "none";
}

}  // namespace drivertest
