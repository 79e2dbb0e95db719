/*
 * Opens the control's port from an option array. Entry 1 chooses between a serial port number and
 * TCP/IP. For a serial port, entries 2 to 7 replace keys in the control's own configuration
 * string; for TCP/IP, entries 2 to 5 give host, port and the two timeouts. Entry 8 sets the NIP
 * flag. The string built this way goes back into PORTCONFIGSTRING before OPEN is called.
 */
#include <string>
#include <string_view>

#include "base/text.h"
#include "platform/automation.h"
#include "redevid/driver.h"
#include "redevid/options.h"
#include "redevid/vat.h"

namespace redevid {

namespace {

// Entry n (from 1) of the option array; an entry the array lacks holds nothing.
Value Option(const Value& options, size_t n) {
  const base::Array& entries = options.AsArray();
  // n counts from 1, so entry 1 is entries[0].
  return n <= entries.size() ? entries[n - 1] : Value();
}

// Every occurrence of `what`, left to right without overlapping, replaced by `with`.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
  std::string result;
  size_t pos = 0;
  for (size_t hit; (hit = text.find(what, pos)) != std::string_view::npos;
       pos = hit + what.size()) {
    result.append(text.substr(pos, hit - pos)).append(with);
  }
  result.append(text.substr(pos));
  return result;
}

std::string SerialConfiguration(std::string config, const Value& options) {
  static const std::pair<std::string_view, size_t> kKeys[] = {
      {"Speed=", 2},   {"DataBits=", 3}, {"StopBits=", 4},
      {"Timeout=", 6}, {"Parity=", 5},   {"FlowControl=", 7}};
  const size_t count = TokenCount(config, ';');
  for (size_t i = 1; i <= count; ++i) {
    for (const auto& [key, n] : kKeys) {
      const Value option = Option(options, n);
      const std::string entry(Token(config, ';', i));
      // Tokens are read again from the updated string on every pass; an entry "Speed=9600" with
      // option 2 set to "19200" becomes "Speed=19200".
      if (entry.starts_with(key) && ISCHARNE(option)) {
        config = ReplaceAll(config, entry, std::string(key) + option.AsText());
      }
    }
  }
  return config;
}

}  // namespace

bool TDePriDrvr::OpenPort(const Value& options) {
  // A run already in error returns true without opening anything.
  if (!StatusOk()) return true;
  const Value current = platform::Call(oDePri, "PORTNAME");
  const Value port_option = Option(options, 1);
  std::string port;
  if (ISCHARNE(port_option)) {
    const std::string& text = port_option.AsText();
    // An option "2" gives "COM2"; any option starting with "TCP/IP" gives just "TCP/IP".
    port = text.starts_with("TCP/IP") ? "TCP/IP" : "COM" + text;
    // PORTNAME is put only when the new name does not begin with the current one.
    if (!(current.IsText() && port.starts_with(current.AsText()))) {
      platform::Put(oDePri, "PORTNAME", port);
    }
  } else {
    // No port number given: stay on the control's serial port, else the usual first one.
    port = current.IsText() && current.AsText().starts_with("COM") ? current.AsText() : "COM1";
  }
  const std::string base_config = platform::Call(oDePri, "PORTCONFIGSTRING").AsText();

  std::string config;
  if (port.starts_with("COM")) {
    config = "PortName=" + port + ";" + SerialConfiguration(base_config, options);
  } else {
    config = "PortName=TCP/IP;Host=" + Option(options, 2).AsText() +
             ";Port=" + Option(options, 3).AsText() +
             ";ConnectionTimeout=" + Option(options, 4).AsText() +
             ";Timeout=" + Option(options, 5).AsText();
  }
  const Value nip = Option(options, 8);
  // The flag is set unless entry 8 is given and does not start with "T": "N" clears it, while an
  // absent entry or "T" sets it.
  lNIPCustomer = !(ISCHARNE(nip) && !nip.AsText().starts_with("T"));
  platform::Put(oDePri, "PORTCONFIGSTRING", config);
  return platform::Call(oDePri, "OPEN").AsLogical();
}

void TDePriDrvr::ClosePort() { platform::Call(oDePri, "CLOSE"); }

}  // namespace redevid
