// What a scenario file tells the simulated printer: its settings at power-on and the calls
// that are to go wrong. No scenario file means a healthy printer with the defaults below.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/value.h"

namespace sim {

// A call rule applies to the n-th call of a member (counted over every object of one
// printer, regardless of case), or to every call when n is 0.
struct CallRule {
  std::string member;  // upper case
  int call = 1;
  bool Matches(const std::string& name, int count) const {
    return name == member && (call == 0 || call == count);
  }
};

// The member answers with a failure code and does nothing.
struct FailRule : CallRule {
  int32_t code = 0;
};

// After the member has run normally: its result, by-reference values and error numbers are
// replaced by what is given.
struct AfterRule : CallRule {
  std::optional<base::Value> result;
  std::vector<std::optional<base::Value>> refs;  // index 0 is the first argument
  std::optional<int64_t> last_error, last_native_error;
  std::optional<std::string> last_error_message, last_native_error_message;
};

struct Scenario {
  std::string port_name = "COM1";
  std::string port_config =
      "Speed=9600;DataBits=8;StopBits=1;Parity=None;FlowControl=None;Timeout=3000";
  std::string tax_rates =
      "1: 0: A: 23,00\r\n2: 0: B: 8,00\r\n3: 0: C: 5,00\r\n4: 0: D: 0,00\r\n5: 0: E: -2,00\r\n";
  bool online = true, paper_fault = false, mechanism_fault = false;
  bool write_flags = true;  // READDLESTATUS writes its three by-reference flags
  bool last_cmd_ok = true, receipt_open = false, last_receipt_ok = true;
  bool check_line_value = false, check_total = false;
  std::set<std::string> missing;  // upper-case member names that do not exist
  std::vector<FailRule> fails;
  std::vector<AfterRule> afters;

  // Reads a scenario file; nothing (with the reason in error) when it cannot be read or a
  // value is malformed.
  static std::optional<Scenario> Load(const std::string& path, std::string& error);
  static std::optional<Scenario> Parse(const std::string& text, std::string& error);
};

// "nothing", "logical:true", "integer:5", "float:2.5", "text:abc".
std::optional<base::Value> ParseValue(const std::string& text);

}  // namespace sim
