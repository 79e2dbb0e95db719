#include "redevid/run.h"

#include <memory>

#include "base/text.h"
#include "h_ini/h_ini.h"
#include "platform/files.h"
#include "platform/process.h"
#include "redevid/usage.h"
#include "toolkit/dispatch.h"
#include "toolkit/msgbox.h"

namespace redevid {

using base::Value;

namespace {

const char kStatusFile[] = ".\\STATUS.INI";
const char kReceiptFile[] = ".\\PARAGON.INI";
const char kStatusSection[] = "DRIVER STATUS";

// Anything thrown that is not a runtime fault is recorded as a fault without description.
base::Fault CurrentFault() {
  try {
    throw;
  } catch (const base::Fault& f) {
    return f;
  } catch (...) {
    return base::Fault(0, 0, std::nullopt);
  }
}

// THERR must never let anything escape: the record is best effort.
void RecordFault(const base::Fault& fault) {
  try {
    THERR(fault);
  } catch (const platform::ProcessEnded&) {
    throw;
  } catch (...) {
  }
}

// New could not read PARAGON.INI (held by another program, gone, beyond reach).
bool ReceiptNotRead(const TDePriDrvr& driver) {
  return driver.ErrorCode.IsInteger() && driver.ErrorCode.AsInteger() == 1003;
}

bool StartsWith(const std::string& s, const char* word) {
  const std::string w(word);
  return s.size() >= w.size() && s.compare(0, w.size(), w) == 0;
}

}  // namespace

void WRITESTATUSDP(const Value& description, const Value& codes, TDePriDrvr* driver) {
  if (driver) {
    driver->WriteStatus();
    return;
  }
  if (h_ini::BEGININI(kStatusFile) != 0) return;
  h_ini::SETINI(kStatusSection, "ERROR DESCRIPTION", description);
  h_ini::SETINI(kStatusSection, "ERROR", codes);
  h_ini::ENDINI();
}

void THERR(const base::Fault& fault) {
  const std::string codes = "Hrb err=" + base::DecimalText(fault.GenCode()) +
                            " OS err=" + base::DecimalText(fault.OsCode());
  const Value description =
      fault.Description() ? Value(*fault.Description()) : Value(base::W1250("Błąd programowy"));
  WRITESTATUSDP(description, Value(codes), nullptr);
}

void PRGNLINES(TDePriDrvr& driver) {
  int64_t line_no = 1;
  Value descr, quant, price, vat, value, unit;
  const auto names = h_ini::GETSECTIONNAMES(kReceiptFile);
  for (const auto& name : names) {
    if (!driver.StatusOk()) continue;
    if (!StartsWith(name, "POSITION")) continue;
    for (const auto& [key, val] : h_ini::GETSECTION(name, kReceiptFile)) {
      if (StartsWith(key, "DESCR")) {
        descr = val;
      } else if (key == "QUANT") {
        quant = val;
      } else if (key == "PRICE") {
        price = val;
      } else if (key == "VAT") {
        vat = val;
      } else if (key == "VALUE") {
        value = val;
      } else if (StartsWith(key, "UNIT")) {
        unit = val;
      }
    }
    driver.DPReceiptItem(Value(line_no), descr, vat, price, quant, unit, value);
    toolkit::DOMETHOD("Win_1", "l1", "Refresh");
    ++line_no;
  }
}

void PRGNEND(TDePriDrvr& driver) { driver.DPCloseReceipt(); }

void PRGNCANCEL(TDePriDrvr& driver) { driver.DPAbortReceipt(); }

void DEPRIPRGN(const Value& options) {
  if (options.IsArray() && options.AsArray().size() == 1) {
    toolkit::MSGINFO(Value(UsageText()));
    toolkit::DOMETHOD("Win_1", "Release");
    return;
  }

  // The driver object counts as made only once New has returned.
  std::unique_ptr<TDePriDrvr> driver;
  bool faulted = false;
  // A driver that found no room for the outcome leaves STATUS.INI as it was, faults included.
  const auto record = [&driver] {
    if (!(driver && driver->NoRoomForOutcome())) RecordFault(CurrentFault());
  };
  try {
    const Value control = toolkit::GETPROPERTY("Win_1", "DPLib", "Object");
    if (!platform::IsPlainFile(kReceiptFile)) {
      toolkit::MSGSTOP(
          Value(base::W1250("Brak pliku: ") + platform::CurrentFolderNoDrive() + "\\PARAGON.INI."),
          Value(base::W1250("Błąd ustawień")), false);
    } else {
      const Value log_folder =
          options.IsArray() && options.AsArray().size() >= 9 ? options.AsArray()[8] : Value();
      auto made = std::make_unique<TDePriDrvr>();
      made->New(control, log_folder);
      driver = std::move(made);
      if (!driver->lDPExist.AsLogical()) {
        toolkit::MSGSTOP(Value(base::W1250("Błąd tworzenia biblioteki sterownika.")),
                         Value(base::W1250("Błąd sterownika")), false);
      } else if (ReceiptNotRead(*driver)) {
        // The INI module's box has said why. No receipt is begun from values never read, and
        // STATUS.INI keeps VERSION alone: the caller finds no outcome rather than a false one.
      } else {
        TDePriDrvr& d = *driver;
        d.OpenPort(options);
        if (d.StatusOk()) d.DPGetStatus();
        if (d.StatusOk()) d.GetVAT();
        if (d.StatusOk()) d.DPTrsHdr(Value(0));
        if (d.StatusOk()) PRGNLINES(d);
        if (d.StatusOk()) {
          PRGNEND(d);
          WRITESTATUSDP({}, {}, &d);
        }
        if (!d.StatusOk()) {
          WRITESTATUSDP({}, {}, &d);
          PRGNCANCEL(d);
        }
        d.ClosePort();
      }
    }
  } catch (const platform::ProcessEnded&) {
    throw;
  } catch (...) {
    record();
    faulted = true;
  }

  if (faulted) {
    // Recovery: abort an open receipt; a fault here is recorded and ends the process at once.
    try {
      if (driver && driver->lDPExist.IsLogical() && driver->lDPExist.AsLogical())
        PRGNCANCEL(*driver);
    } catch (const platform::ProcessEnded&) {
      throw;
    } catch (...) {
      record();
      platform::EndProcess(0);
    }
  }
  toolkit::DOMETHOD("Win_1", "Release");
}

}  // namespace redevid
