/*
 * Sends a receipt's steps to the control: header, lines, summary with closing, and abort. Each
 * step writes its outcome into the receipt log under its own key. Every step except the abort
 * first asks StatusOk and returns an empty Value when the run is in error. When PARAGON.INI named
 * the MAZOVIA standard, the description, system number and clerk are converted from Mazovia to
 * Windows-1250 before they are sent.
 */
#include <string>

#include "base/text.h"
#include "platform/automation.h"
#include "redevid/driver.h"
#include "redevid/options.h"
#include "toolkit/dispatch.h"

namespace redevid {

namespace {

const char* Outcome(bool ok) { return ok ? "OK: " : "Error: "; }

}  // namespace

Value TDePriDrvr::DPTrsHdr(const Value&) {
  if (!StatusOk()) return {};
  const Value result = platform::Call(oDePri, "OPENRECEIPT");
  WriteToLog(base::W1250("NAGŁÓWEK"), base::W1250("Nagłówek: ") + ResultMsg());
  return result;
}

Value TDePriDrvr::DPReceiptItem(const Value& line_no, const Value& descr, const Value& vat,
                                const Value& price, const Value& quant, const Value& unit,
                                const Value& value) {
  if (!StatusOk()) return {};
  // Every part of the line is read before anything of it is sent.
  const std::string letter = DecodeVAT(vat);
  std::string description = lCnvToMaz ? MazToW1250(descr) : descr.AsText();
  // The cut to 40 bytes comes before the text is sent, shown on the label and logged, so all three
  // match.
  if (description.size() > 40) description.resize(40);
  const std::string& price_text = price.AsText();
  const std::string& quant_text = quant.AsText();
  const std::string& value_text = value.AsText();

  const bool ok = platform::Call(oDePri, "RECEIPTITEM",
                                 {description, letter, base::ReadNumber(price_text),
                                  base::ReadNumber(quant_text), unit, base::ReadNumber(value_text)})
                      .AsLogical();
  // No message loop runs during the receipt: repaint the label at once.
  toolkit::SETPROPERTY("Win_1", "l1", "Value", description);
  toolkit::DOMETHOD("Win_1", "l1", "Refresh");
  WriteToLog("LINIA_" + base::DecimalText(line_no.AsInteger()),
             "Wiersz " + std::string(Outcome(ok)) + description + "*" + letter + "*" + price_text +
                 "*" + quant_text + "*" + value_text);
  return ok;
}

Value TDePriDrvr::DPCloseReceipt(const Value& total, const Value& second, const Value& third) {
  // These two are read before the status check and serve only the log text.
  const std::string second_text = second.IsText() ? second.AsText() : "0";
  const std::string third_text = third.IsText() ? third.AsText() : "0";
  if (!StatusOk()) return {};
  if (lNIPCustomer && base::HasNonBlank(cNIP)) {
    // The customer's NIP is printed before the summary, and only when OpenPort set the flag and
    // PARAGON.INI gave a NIP.
    platform::Call(oDePri, "PRINTCUSTOMERIDENTIFIER", {0, cNIP});
  }
  // Without a total from the caller, FOOTER TOTAL from PARAGON.INI is used, "0" when that key was
  // missing.
  const std::string total_text = ISCHARNE(total) ? total.AsText() : cTotal;
  const Value amount = base::ReadNumber(total_text);

  const Value summary = platform::Call(oDePri, "CREATERECEIPTSUMMARY");
  platform::Call(platform::Call(summary, "AMOUNTS"), "ADD",
                 {7, "Razem", amount, base::W1250("Wartość paragonu")});
  platform::Put(summary, "SYSTEMNUMBER", lCnvToMaz ? MazToW1250(cNrSyst) : cNrSyst);
  platform::Put(summary, "ENDTYPE", 3);
  Value result = platform::Call(oDePri, "CLOSERECEIPTEX2", {summary}).AsLogical();
  WriteToLog("ZAKONCZENIE", base::W1250("Zakończenie ") + Outcome(result.AsLogical()) + total_text +
                                "*" + second_text + "*" + third_text);
  if (result.AsLogical() && base::HasNonBlank(cClerk)) {
    // The footer and FINALIZERECEIPT are tried only after the step before succeeded, and each one
    // replaces result, so the returned value is the outcome of the last step tried.
    result = platform::Call(oDePri, "FOOTERTEXTITEM", {9, lCnvToMaz ? MazToW1250(cClerk) : cClerk})
                 .AsLogical();
  }
  // FINALIZERECEIPT's return is kept as the control gives it, without AsLogical.
  if (result.AsLogical()) result = platform::Call(oDePri, "FINALIZERECEIPT", {0});
  return result;
}

Value TDePriDrvr::DPAbortReceipt() {
  // Nothing is aborted or logged when no receipt is open; this step skips the StatusOk check the
  // other steps make.
  if (!platform::Call(oDePri, "RECEIPTISOPEN").AsLogical()) return {};
  const bool ok = platform::Call(oDePri, "ABORTRECEIPT").AsLogical();
  WriteToLog("PRZERWANIE", "Przerwanie " + std::string(Outcome(ok)));
  return ok;
}

}  // namespace redevid
