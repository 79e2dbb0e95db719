/*
 * Reads the tax-rate table from the control and maps a receipt line's VAT text to the printer's
 * rate letter. GetVAT fetches the rates as text and passes it to SetVAT. SetVAT appends each rate
 * to aVatVal and its letter to aVatStr at the same index. DecodeVAT later finds a rate in aVatVal
 * and returns the letter beside it.
 */
#include <string>
#include <string_view>
#include <vector>

#include "base/fault.h"
#include "base/text.h"
#include "platform/automation.h"
#include "redevid/driver.h"
#include "redevid/vat.h"

namespace redevid {

// Example: Token("::a::b:", ':', 2) skips the leading and doubled separators and returns "b"; an n
// of 0, or one past the last token, returns the empty text.
std::string_view Token(std::string_view text, char separator, size_t n) {
  size_t pos = 0;
  for (size_t i = 1;; ++i) {
    pos = text.find_first_not_of(separator, pos);
    if (pos == std::string_view::npos) return {};
    size_t end = text.find(separator, pos);
    if (end == std::string_view::npos) end = text.size();
    if (i == n) return text.substr(pos, end - pos);
    pos = end;
  }
}

// Counts the same runs Token walks, e.g. 2 for "a::b:".
size_t TokenCount(std::string_view text, char separator) {
  size_t count = 0;
  for (size_t pos = 0;; ++count) {
    pos = text.find_first_not_of(separator, pos);
    if (pos == std::string_view::npos) return count;
    pos = text.find(separator, pos);
  }
}

bool ISNUMCHAR(const Value& text) {
  for (char c : text.AsText()) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void TDePriDrvr::GetVAT() {
  platform::Call(oDePri, "REFRESHPRINTERINFO");
  const Value info = platform::Call(oDePri, "CREATEPRNINFO");
  std::vector<platform::Arg> args{{info, true}, {0, false}};
  platform::Call(oDePri, "READPRINTERINFO", args);
  // The control hands its printer-info object back in the by-reference argument.
  const Value rates = platform::Call(args[0].value, "TAXRATES");
  SetVAT(platform::Call(rates, "ASSTRING"));
}

bool TDePriDrvr::SetVAT(const Value& tax_rate_text) {
  if (tax_rate_text.IsNil()) return true;
  std::string_view rest = tax_rate_text.AsText();
  base::Array& rates = aVatVal.AsArray();
  base::Array& letters = aVatStr.AsArray();
  // Only CRLF-ended lines are read, so text after the last CR LF is ignored; the arrays are
  // appended to and never cleared.
  while (base::HasNonBlank(rest)) {
    const size_t crlf = rest.find("\r\n");
    if (crlf == std::string_view::npos) break;
    const std::string_view line = rest.substr(0, crlf + 1);  // keeps its CR
    rest.remove_prefix(crlf + 2);
    const std::string_view letter = base::TrimLeftBlanks(Token(line, ':', 3));
    rates.push_back(base::ReadNumber(Token(Token(line, ':', 4), ',', 1)));
    letters.push_back(std::string(letter.substr(0, 1)));
  }
  return true;
}

std::string TDePriDrvr::DecodeVAT(const Value& vat) {
  Value sought;
  if (vat.IsText() && vat.AsText() == "ZW") {
    sought = -2;
  } else if (!ISNUMCHAR(vat)) {
    sought = -99;
  } else {
    sought = base::ReadNumber(vat.AsText());
  }
  const base::Array& rates = aVatVal.AsArray();
  for (size_t i = 0; i < rates.size(); ++i) {
    // Two integers compare exactly; otherwise both are compared as numbers. The first match wins,
    // so a rate listed twice yields its first letter, and no match gives "|".
    const bool equal = rates[i].IsInteger() && sought.IsInteger()
                           ? rates[i].AsInteger() == sought.AsInteger()
                           : rates[i].AsNumber() == sought.AsNumber();
    if (equal) return aVatStr.AsArray().at(i).AsText();
  }
  return "|";
}

}  // namespace redevid
