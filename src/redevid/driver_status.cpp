#include <string>
#include <vector>

#include "base/text.h"
#include "platform/automation.h"
#include "redevid/driver.h"

namespace redevid {

// A flag read by a check: a set one adds its words to the flags text.
void TDePriDrvr::Flag(Value TDePriDrvr::*member, bool set, const char* words, std::string& text) {
  this->*member = set;
  std::erase(stale_flags_, member);
  if (set) text += words;
}

// A check call that reports failure: the control's errors are kept and stand for the flags.
std::string TDePriDrvr::CopyErrors() {
  ErrorCode = platform::Call(oDePri, "LASTERROR");
  ErrorNativeCode = platform::Call(oDePri, "LASTNATIVEERROR");
  ErrorMessage = platform::Call(oDePri, "LASTERRORMESSAGE");
  ErrorNativeMessage = platform::Call(oDePri, "LASTNATIVEERRORMESSAGE");
  ErrorDevice = true;
  return ErrorMessage.AsText() + " " + ErrorNativeMessage.AsText();
}

bool TDePriDrvr::DPGetStatusPrinter() {
  if (!StatusOk()) return !ErrorDevice.AsLogical();
  // Sent as faults, so that a control that writes nothing back reports them.
  std::vector<platform::Arg> args{{false, true}, {true, true}, {true, true}};
  std::string flags;
  if (platform::Call(oDePri, "READDLESTATUS", args).AsLogical()) {
    Flag(&TDePriDrvr::ErrorPrnOnln, !args[0].value.AsLogical(), " OnLine", flags);
    Flag(&TDePriDrvr::ErrorPrnPap, args[1].value.AsLogical(), " Papier", flags);
    Flag(&TDePriDrvr::ErrorPrnErr, args[2].value.AsLogical(), " Mechanizm lub program wewn.",
         flags);
    ErrorDevice = ErrorDevice.AsLogical() || ErrorPrnOnln.AsLogical() || ErrorPrnPap.AsLogical() ||
                  ErrorPrnErr.AsLogical();
  } else {
    flags = CopyErrors();
  }
  const bool fault = ErrorDevice.AsLogical();
  WriteToLog("STATUS_PRN", "Status drukarki " + std::string(fault ? "Err: " : "") + flags);
  return !fault;
}

bool TDePriDrvr::DPGetStatusCashReg() {
  if (!StatusOk()) return !ErrorDevice.AsLogical();
  std::string flags;
  if (platform::Call(oDePri, "REFRESH").AsLogical()) {
    Flag(&TDePriDrvr::ErrorCMD, !platform::Call(oDePri, "LASTCMDOK").AsLogical(), " Ost. rozkaz",
         flags);
    Flag(&TDePriDrvr::ErrorCRInTr, platform::Call(oDePri, "RECEIPTISOPEN").AsLogical(),
         " Trans. akt.", flags);
    Flag(&TDePriDrvr::ErrorCRNotFisk, !platform::Call(oDePri, "LASTRECEIPTOK").AsLogical(),
         " Last trans.", flags);
    ErrorDevice = ErrorDevice.AsLogical() || ErrorCMD.AsLogical() || ErrorCRInTr.AsLogical();
  } else {
    flags = CopyErrors();
  }
  const bool fault = ErrorDevice.AsLogical();
  WriteToLog("STATUS_DVC",
             base::W1250("Status urządzenia ") + std::string(fault ? "Err: " : "") + flags);
  return !fault;
}

bool TDePriDrvr::DPGetStatus() {
  auto pass = [this] { return StatusOk() && DPGetStatusPrinter() && DPGetStatusCashReg(); };
  if (pass()) return true;
  if (!ErrorCRInTr.AsLogical()) return false;
  // A receipt left open by an earlier run: abort it and look once more.
  DPAbortReceipt();
  ErrorDevice = false;
  // The flags keep the first pass's values until a check reads them again.
  stale_flags_ = {&TDePriDrvr::ErrorPrnOnln, &TDePriDrvr::ErrorPrnPap, &TDePriDrvr::ErrorPrnErr,
                  &TDePriDrvr::ErrorCMD,     &TDePriDrvr::ErrorCRInTr, &TDePriDrvr::ErrorCRNotFisk};
  return pass();
}

}  // namespace redevid
