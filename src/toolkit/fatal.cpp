#include "toolkit/fatal.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "toolkit/state.h"

namespace toolkit {

const char* const kToolkitVersion = "REDEVID window toolkit 1.0";

namespace {

std::string Html(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "<br>\n"; break;
      case '\r': break;
      default: out += c;
    }
  }
  return out;
}

std::string Stamp(const char* format) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char buf[32];
  std::strftime(buf, sizeof buf, format, std::localtime(&now));  // one thread: no race
  return buf;
}

// Appends one entry; a new log begins with its page head. A log that cannot be written is
// passed over: the box still reports the error.
void WriteErrorLog(std::string_view text, const std::vector<std::string>& calls) {
  const std::string folder =
      S().error_log_folder.empty() ? platform::ProgramFolder() : S().error_log_folder;
  const std::filesystem::path path = std::filesystem::path(folder) / "ErrorLog.htm";
  std::error_code ec;
  const bool fresh = !std::filesystem::exists(path, ec);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return;
  if (fresh) {
    out << "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=windows-1250\">\n<title>Error log</title>\n</head>\n<body>\n";
  }
  out << "<p>Date: " << Stamp("%Y-%m-%d") << " Time: " << Stamp("%H:%M:%S") << "</p>\n";
  out << "<p>" << Html(text) << "</p>\n<p>";
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    out << "Called from " << Html(*it) << "<br>\n";
  }
  out << "</p>\n<hr>\n";
}

[[noreturn]] void Report(std::string_view text, const std::vector<std::string>& calls) {
  WriteErrorLog(text, calls);
  std::string box = std::string(kToolkitVersion) + "\r\n\r\n" + std::string(text) + "\r\n\r\n";
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    box += "Called from " + *it;
    if (std::next(it) != calls.rend()) box += "\r\n";
  }
  platform::ShowMessageBox(box, "Program Error", {platform::BoxIcon::Stop, false, true, false});
  platform::EndProcess(0);
}

}  // namespace

void MSGMINIGUIERROR(std::string_view text, bool add_ending) {
  std::string t(text);
  if (add_ending) t += " Program terminated.";
  std::vector<std::string> calls = S().calls;
  calls.push_back("MSGMINIGUIERROR");
  Report(t, calls);
}

std::string FaultReportText(const base::Fault& fault) {
  const std::string description =
      fault.Description() ? *fault.Description() : base::W1250("Błąd programowy");
  return description + " (Hrb err=" + base::DecimalText(fault.GenCode()) +
         " OS err=" + base::DecimalText(fault.OsCode()) + ")";
}

void DefaultFaultHandler(const base::Fault& fault) {
  // The procedures that were running where the fault came from, when it unwound any.
  const std::vector<std::string> calls = S().calls_at_fault_taken ? S().calls_at_fault : S().calls;
  Report(FaultReportText(fault), calls);
}

void RunWithDefaultFaultHandler(const std::function<void()>& code) {
  try {
    S().calls_at_fault_taken = false;
    code();
  } catch (const base::Fault& fault) {
    DefaultFaultHandler(fault);
  } catch (const platform::ProcessEnded&) {
    throw;
  } catch (...) {
    // Anything else that escapes is reported as a fault without description, so the process
    // still ends through the handler with exit code 0.
    DefaultFaultHandler(base::Fault(0, 0, std::nullopt));
  }
}

}  // namespace toolkit
