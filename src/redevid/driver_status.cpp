#include <string>
#include <vector>

#include "base/text.h"
#include "platform/automation.h"
#include "redevid/driver.h"

namespace redevid {

namespace {

// A set flag adds its words to the flags text.
void Flag(Value& member, bool set, const char* words, std::string& text) {
  member = set;
  if (set) text += words;
}

}  // namespace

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
    Flag(ErrorPrnOnln, !args[0].value.AsLogical(), " OnLine", flags);
    Flag(ErrorPrnPap, args[1].value.AsLogical(), " Papier", flags);
    Flag(ErrorPrnErr, args[2].value.AsLogical(), " Mechanizm lub program wewn.", flags);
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
    Flag(ErrorCMD, !platform::Call(oDePri, "LASTCMDOK").AsLogical(), " Ost. rozkaz", flags);
    Flag(ErrorCRInTr, platform::Call(oDePri, "RECEIPTISOPEN").AsLogical(), " Trans. akt.", flags);
    Flag(ErrorCRNotFisk, !platform::Call(oDePri, "LASTRECEIPTOK").AsLogical(), " Last trans.",
         flags);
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
  return pass();
}

}  // namespace redevid
