// The token rule and the digit test of the tax rates (also used by the port configuration).
#pragma once

#include <cstddef>
#include <string_view>

#include "base/value.h"

namespace redevid {

// The n-th (from 1) longest run of characters other than the separator; runs of separators
// and separators at either end make no empty token. The empty text beyond the last token.
std::string_view Token(std::string_view text, char separator, size_t n);
size_t TokenCount(std::string_view text, char separator);

// Every character a decimal digit (true for the empty text); a value that is not a text is
// the argument fault.
bool ISNUMCHAR(const base::Value& text);

}  // namespace redevid
