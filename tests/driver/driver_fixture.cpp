/*
 * Gives every driver test a known start, plus helpers that read back what the driver and the
 * printer simulator left behind. The constructor clears the toolkit state and the record of shown
 * boxes, and sets six version strings. Printer builds a simulator whose journal lies in the
 * fixture's folder; Journal and Calls read that journal, so they reflect only printers made
 * through Printer. Section and ReadFile read files from the current folder byte for byte.
 */
#include "driver_fixture.h"

#include <filesystem>
#include <sstream>

#include <fstream>
#include "platform/files.h"
#include "platform/late_bound.h"
#include "platform/msgbox.h"
#include "redevid/version_strings.h"
#include "sim/printer.h"
#include "toolkit/state.h"

namespace drivertest {

DriverTest::DriverTest() {
  toolkit::ResetState();
  platform::ShownBoxes().clear();
  redevid::VersionStrings() = {"Sterownik", "Zenlor", "Zenlor", "1.0.0.1", "1.0.0.1", "redevid"};
}

Value DriverTest::Printer(const std::string& scenario) {
  sim::Settings settings;
  // With no scenario, scenario_path stays unset and no scenario.ini is written.
  if (!scenario.empty()) {
    dir.Write("scenario.ini", scenario);
    settings.scenario_path = (dir.path() / "scenario.ini").string();
  }
  settings.journal_path = (dir.path() / "journal.txt").string();
  auto printer = sim::NewPrinter(settings);
  // When the simulator fails to start, the journal is printed to show why.
  EXPECT_TRUE(printer) << Journal();
  return Value(std::static_pointer_cast<base::Object>(platform::WrapTarget(printer)));
}

std::string DriverTest::Journal() const { return dir.Read("journal.txt"); }

std::vector<std::string> DriverTest::Calls() const {
  std::vector<std::string> calls;
  std::istringstream lines(Journal());
  std::string object, kind;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    words >> object >> kind;
    if (kind != "get" && kind != "put" && kind != "call") continue;
    // The part after the first '.' is kept. With no '.', find gives npos and npos + 1 wraps to 0,
    // so the whole word stays: "p.OPEN call" becomes "OPEN call".
    calls.push_back(object.substr(object.find('.') + 1) + " " + kind);
  }
  return calls;
}

std::vector<std::string> DriverTest::Section(const std::string& file,
                                             const std::string& section) const {
  // The file's own bytes, so that blanks at the end of a value count too.
  std::string path = file;
  // Backslashes become slashes, so names the driver builds, such as "PARAGONY\\LOG\\A1.LOG", open
  // here too.
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  std::vector<std::string> lines;
  // A missing file reads as empty text and yields no lines.
  std::istringstream text(std::filesystem::exists(path) ? ReadFile(path) : "");
  bool inside = false;
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[")) {
      // Every header line decides afresh, by exact and case-sensitive match, so lines of several
      // sections with that name are all gathered.
      inside = line == "[" + section + "]";
    } else if (inside && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::string DriverTest::ReadFile(const std::string& path) const {
  // Binary mode keeps CR bytes and trailing blanks as the file holds them.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string DriverTest::CurrentFolder() const { return platform::CurrentFolder(); }

}  // namespace drivertest
