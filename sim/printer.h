// The simulated fiscal printer: stand-in for the fiscal-printer control on machines that have
// none. Its objects are late-bound targets; natively they are wrapped as automation objects,
// on Windows the COM server puts them behind IDispatch.
#pragma once

#include <memory>
#include <string>

#include "platform/late_bound.h"

namespace sim {

inline constexpr char kProgId[] = "OICFiscalPrinterLib.OICFiscalPrinter";

struct Settings {
  std::string scenario_path;  // empty: a healthy printer
  std::string journal_path;   // empty: no journal
  std::string printout_path;  // empty: no printout
  // The paths named by REDEVID_SIM_SCENARIO, REDEVID_SIM_JOURNAL and REDEVID_SIM_PRINTOUT.
  static Settings FromEnvironment();
};

// A printer at power-on; null when the scenario cannot be read (the reason then goes to the
// journal, when there is one, and to standard error).
std::shared_ptr<platform::LateBoundTarget> NewPrinter(const Settings& settings);
std::shared_ptr<platform::LateBoundTarget> NewPrinter();  // settings from the environment

// Natively: registers the simulator under kProgId in the ProgID registry, each creation a new
// printer configured from the environment at that moment.
void RegisterAsControl();

}  // namespace sim
