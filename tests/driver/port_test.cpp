// Port opening: the port name, the configuration string built from the options, the NIP flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "driver_fixture.h"
#include "platform/automation.h"
#include "redevid/driver.h"
#include "redevid/options.h"

namespace drivertest {
namespace {

using redevid::TDePriDrvr;
using Opt = std::optional<std::string>;
// An option entry with no value.
const Opt N = std::nullopt;

// An option array of nine entries: the ones given, then nothing.
Value Options(std::vector<Opt> entries) {
  // The list is cut or padded to exactly nine entries.
  entries.resize(9, N);
  base::Array array;
  for (const auto& e : entries) array.push_back(e ? Value(*e) : Value());
  return array;
}

// Sets the control's port name and configuration string before OpenPort runs.
std::string Port(const std::string& name, const std::string& config) {
  return "[port]\nname=" + name + "\nconfig=" + config + "\n";
}

struct PortCase {
  const char* name;
  std::string scenario;
  Value options;
  std::string result;  // "T", "F" or the fault
  bool name_put;
  std::string port_name, config;  // as the control holds them afterwards
};

// The port name is "COM" plus option 1. PORTNAME is put only when the new name does not begin with
// the control's current name, and always when that name is nil. With no port number, COM1 is used
// unless the current name begins with upper-case "COM".
TEST_F(DriverTest, OpenPort) {
  const std::string serial = "Speed=9600;DataBits=8";
  // The configuration is "PortName=NAME;" followed by the control's string, with given options
  // rewriting entries. Option 2 is Speed, 3 DataBits, 4 StopBits, 5 Parity, 6 Timeout, 7
  // FlowControl, 8 the NIP flag. Blank options change nothing. Exactly "TCP/IPv4" rebuilds the
  // whole string as TCP/IP, with timeouts of 5000 when DECODEPAR gives none. A missing TCP port or
  // a configuration that is not text raises Fault 1/0, and so does an OPEN answer that is not
  // logical.
  const PortCase cases[] = {
      {"empty base string", Port("COM1", ""), Options({"3"}), "T", true, "COM3", "PortName=COM3;"},
      {"option without a value", Port("COM1", serial), Options({"2", "19200", N}), "T", true,
       "COM2", "PortName=COM2;Speed=19200;DataBits=8"},
      {"key twice", Port("COM1", "Speed=9600;Speed=4800"), Options({"1", "19200"}), "T", false,
       "COM1", "PortName=COM1;Speed=19200;Speed=19200"},
      {"inside another entry", Port("COM1", "Timeout=5000;ConnectionTimeout=5000"),
       Options({"1", N, N, N, N, "3000"}), "T", false, "COM1",
       "PortName=COM1;Timeout=3000;ConnectionTimeout=3000"},
      {"case and place of keys", Port("COM1", "speed=9600; Speed=9600"), Options({"1", "19200"}),
       "T", false, "COM1", "PortName=COM1;speed=9600; Speed=9600"},
      {"option as it stands", Port("COM1", "Speed=9600"), Options({"1", " 19200"}), "T", false,
       "COM1", "PortName=COM1;Speed= 19200"},
      {"every serial key",
       Port("COM1",
            "Speed=9600;DataBits=8;StopBits=1;Parity=None;FlowControl=None;Timeout=3000;X=1"),
       Options({"1", "19200", "7", "2", "Even", "500", "Xon", "T"}), "T", false, "COM1",
       "PortName=COM1;Speed=19200;DataBits=7;StopBits=2;Parity=Even;FlowControl=Xon;"
       "Timeout=500;X=1"},
      {"blank options change nothing", Port("COM1", serial), Options({"1", " \t", ""}), "T", false,
       "COM1", "PortName=COM1;" + serial},
      {"runs of separators", Port("COM1", ";;Speed=1;;;DataBits=2;"), Options({"1", "5", "6"}), "T",
       false, "COM1", "PortName=COM1;;;Speed=5;;;DataBits=6;"},
      {"PortName entry stays", Port("COM1", "PortName=COM9;Speed=1"), Options({"2"}), "T", true,
       "COM2", "PortName=COM2;PortName=COM9;Speed=1"},
      {"replacement holding the old entry", Port("COM1", "Speed=1;Speed=12"), Options({"1", "12"}),
       "T", false, "COM1", "PortName=COM1;Speed=12;Speed=12"},
      {"network", Port("COM1", serial), Options({"TCP/IPv4", "host", "9100", "10", "20"}), "T",
       true, "TCP/IP", "PortName=TCP/IP;Host=host;Port=9100;ConnectionTimeout=10;Timeout=20"},
      {"network from the options", Port("COM1", serial), redevid::DECODEPAR("/a10.0.0.9,/p9100"),
       "T", true, "TCP/IP",
       "PortName=TCP/IP;Host=10.0.0.9;Port=9100;ConnectionTimeout=5000;Timeout=5000"},
      {"network without a TCP port", Port("COM1", serial), redevid::DECODEPAR("/a10.0.0.9"), "1/0",
       true, "TCP/IP", serial},
      {"lower-case tcp/ip is serial", Port("COM1", serial), Options({"tcp/ip"}), "T", true,
       "COMtcp/ip", "PortName=COMtcp/ip;" + serial},
      {"current name begins the port name", Port("COM1", serial), Options({"12"}), "T", false,
       "COM1", "PortName=COM12;" + serial},
      {"longer current name", Port("COM12", serial), Options({"1"}), "T", true, "COM1",
       "PortName=COM1;" + serial},
      {"empty current name", Port("", serial), Options({"5"}), "T", false, "",
       "PortName=COM5;" + serial},
      {"current name without a value", Port("COM2", serial) + Answer("PORTNAME", "nothing"),
       Options({"2"}), "T", true, "", "PortName=COM2;" + serial},
      {"no port number: the control's port", Port("COM7", serial), Options({N, "1200"}), "T", false,
       "COM7", "PortName=COM7;Speed=1200;DataBits=8"},
      {"no port number, no COM port", Port("LPT1", serial), Options({" "}), "T", false, "LPT1",
       "PortName=COM1;" + serial},
      {"no port number, lower-case com", Port("com3", serial), Options({}), "T", false, "com3",
       "PortName=COM1;" + serial},
      {"no port number, no current name", Port("COM2", serial) + Answer("PORTNAME", "nothing"),
       Options({}), "T", false, "", "PortName=COM1;" + serial},
      {"configuration string not a text",
       Port("COM1", serial) + Answer("PORTCONFIGSTRING", "integer:1"), Options({"1"}), "1/0", false,
       "COM1", ""},
      {"OPEN false", Port("COM1", serial) + Answer("OPEN", "logical:false"), Options({"1"}), "F",
       false, "COM1", "PortName=COM1;" + serial},
      {"OPEN not a logical", Port("COM1", serial) + Answer("OPEN", "integer:1"), Options({"1"}),
       "1/0", false, "COM1", "PortName=COM1;" + serial},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.path() / "journal.txt");
    TDePriDrvr driver;
    // ErrorDevice false, with the simulator's default LASTERROR, lets OpenPort go past its status
    // check.
    driver.oDePri = Printer(c.scenario);
    driver.ErrorDevice = false;
    bool opened = false;
    const std::string fault = FaultOf([&] { opened = driver.OpenPort(c.options); });
    EXPECT_EQ(fault == "none" ? (opened ? "T" : "F") : fault, c.result);
    const auto calls = Calls();
    // Counts how often the port name was written.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PORTNAME put"), c.name_put ? 1 : 0);
    EXPECT_EQ(platform::Call(driver.oDePri, "PORTNAME").IsNil()
                  ? ""
                  : platform::Call(driver.oDePri, "PORTNAME").AsText(),
              c.port_name);
    // Cases with no expected configuration skip this check, because the fault comes before the
    // string is put.
    if (c.config.empty()) continue;
    EXPECT_EQ(platform::Call(driver.oDePri, "PORTCONFIGSTRING").AsText(), c.config);
  }
}

TEST_F(DriverTest, OpenPortOrderOfCalls) {
  TDePriDrvr driver;
  driver.oDePri = Printer(Port("COM1", "Speed=9600"));
  driver.ErrorDevice = false;
  EXPECT_TRUE(driver.OpenPort(Options({"2", "19200"})));
  driver.ClosePort();
  // The two status reads come first, then each property is read before it is written, then OPEN.
  // ClosePort adds only CLOSE.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"LASTERROR get", "LASTNATIVEERROR get", "PORTNAME get",
                                      "PORTNAME put", "PORTCONFIGSTRING get",
                                      "PORTCONFIGSTRING put", "OPEN call", "CLOSE call"}));
}

TEST_F(DriverTest, OpenPortWithTheStatusNotSound) {
  // A nonzero LASTERROR or a set ErrorDevice makes OpenPort return true without touching the port.
  const std::pair<std::string, bool> cases[] = {
      {Answer("LASTERROR", "integer:4"), false}, {"", true},  // a device fault
  };
  for (const auto& [scenario, device] : cases) {
    std::filesystem::remove(dir.path() / "journal.txt");
    TDePriDrvr driver;
    driver.oDePri = Printer(scenario);
    driver.ErrorDevice = device;
    driver.lNIPCustomer = true;
    EXPECT_TRUE(driver.OpenPort(Options({"1", N, N, N, N, N, N, "N"})));
    // The "N" flag would clear lNIPCustomer, so it still being true shows the options were not
    // applied.
    EXPECT_TRUE(driver.lNIPCustomer);
    // Only status reads reach the control.
    for (const auto& call : Calls()) EXPECT_TRUE(call.starts_with("LAST")) << call;
  }
  // ClosePort asks nothing first, and closes after a failed OPEN too.
  std::filesystem::remove(dir.path() / "journal.txt");
  TDePriDrvr driver;
  driver.oDePri = Printer(Answer("OPEN", "logical:false") + Answer("LASTERROR", "integer:4"));
  driver.ClosePort();
  EXPECT_EQ(Calls(), std::vector<std::string>{"CLOSE call"});
}

TEST_F(DriverTest, NipFlag) {
  // Only a given value other than exactly "T", "Tak" or "TAK" clears the flag. The match is
  // case-sensitive and untrimmed, and nil, empty or blank values count as yes.
  const std::pair<Opt, bool> cases[] = {
      {N, true},     {"", true},   {" \t", true}, {"T", true},    {"Tak", true},
      {"TAK", true}, {"N", false}, {"t", false},  {"tak", false}, {" T", false},
  };
  for (const auto& [flag, nip] : cases) {
    // The flag works the same for a serial port and for TCP/IP.
    for (const char* port : {"1", "TCP/IP"}) {
      TDePriDrvr driver;
      driver.oDePri = Printer();
      driver.ErrorDevice = false;
      // Each case starts from the opposite value, so the flag must really be written.
      driver.lNIPCustomer = !nip;
      driver.OpenPort(Options({port, "h", "p", "c", "t", N, N, flag}));
      EXPECT_EQ(driver.lNIPCustomer, nip) << (flag ? *flag : "nothing") << " " << port;
    }
  }
}

}  // namespace
}  // namespace drivertest
