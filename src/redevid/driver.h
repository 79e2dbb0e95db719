// The driver object: the state of one receipt run and every step it takes on the
// fiscal-printer control. Its methods live in the driver_*.cpp files, one file per concern.
#pragma once

#include <string>
#include <vector>

#include "base/value.h"

namespace redevid {

using base::Value;

class TDePriDrvr {
 public:
  // Methods, in declaration order.

  // Initialises the object over a control object (or nothing) and the log-folder option;
  // returns the object itself so that making and initialising stay one expression.
  TDePriDrvr& New(const Value& control, const Value& log_folder);
  void Destroy();
  // Port name, configuration string and NIP flag from the option array, then OPEN.
  bool OpenPort(const Value& options);
  void ClosePort();
  bool StatusOk();
  void GetVAT();
  bool SetVAT(const Value& tax_rate_text);
  std::string DecodeVAT(const Value& vat);
  Value DPTrsHdr(const Value& unused);
  bool DPGetStatusPrinter();
  bool DPGetStatusCashReg();
  bool DPGetStatus();
  void WriteStatus();
  void GetLogName();
  bool IsLog() const;
  // 0 when written or when there is no receipt log, -1 when the log file cannot be opened.
  int WriteToLog(const Value& key, const Value& value);
  std::string ResultMsg();
  Value DPReceiptItem(const Value& line_no, const Value& descr, const Value& vat,
                      const Value& price, const Value& quant, const Value& unit,
                      const Value& value);
  Value DPCloseReceipt(const Value& total = {}, const Value& second = {}, const Value& third = {});
  Value DPAbortReceipt();
  std::string W1250ToMaz(const Value& text) const;
  std::string MazToW1250(const Value& text) const;
  std::string ErrorToMsg();

  // Data members, in declaration order. A Value holding nothing is unset: reading it as a
  // logical, number or text is the argument fault.
  Value oDePri;
  Value ErrorCode;
  Value ErrorNativeCode;
  Value ErrorMessage;
  Value ErrorNativeMessage;
  // The outcome flags, unset until New can open STATUS.INI.
  Value ErrorDevice;
  Value ErrorPrnOnln;
  Value ErrorPrnPap;
  Value ErrorPrnErr;
  Value ErrorCRInTr;
  Value ErrorCRNotFisk;
  Value ErrorCMD;
  Value lDPExist;
  Value aVatStr;  // array of tax letters, parallel to aVatVal
  Value aVatVal;  // array of tax rates
  bool lCnvToMaz = false;
  bool lNIPCustomer = false;
  std::string cTotal = "0";
  std::string cCode;
  std::string cNrSyst;
  std::string cNIP;
  std::string cClerk;
  std::string cLogName;

  // New refused to begin for want of room on the disk: nothing may write into STATUS.INI in
  // this run, or the caller's file could end cut off.
  bool NoRoomForOutcome() const { return no_room_for_outcome_; }

 private:
  bool no_room_for_outcome_ = false;
  // True when the device flag is set; an unset flag counts as not set.
  bool DeviceFault() const;
  // Copies the control's error numbers and texts, sets the device flag and gives the texts.
  std::string CopyErrors();
  void Flag(Value TDePriDrvr::*member, bool set, const char* words, std::string& text);
  // After a receipt found open was aborted: the flags that the checks have not read again
  // since. They keep the first pass's values but name no fault in the outcome text.
  std::vector<Value TDePriDrvr::*> stale_flags_;
};

// True when the folder is a text naming a folder that can be made current; the current
// folder is the same before and after.
bool DIREXIST(const Value& folder);

}  // namespace redevid
