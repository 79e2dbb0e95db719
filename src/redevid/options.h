// The options argument: which word of the command line it is, the help test, and its
// decoding into the option array of nine entries (serial or network form).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace redevid {

// The words of a raw command line: double quotes switch quoting and belong to no word (two
// adjacent ones make an empty word); outside quotes blank, TAB, CR and LF separate words.
std::vector<std::string> CommandLineWords(std::string_view line);
// The first word after the program name that is not a reserved switch ("//..." or "--hb:..."
// in any case), or nothing.
base::Value ChooseOptionsArgument(const std::vector<std::string>& words);
// The options argument of this process.
base::Value OptionsArgument();

// "h", "H" or the empty text.
bool IsHelpRequest(const base::Value& argument);
// The one-entry array of a help request.
base::Value HelpForm();

// The option array: always nine entries, each a text or nothing.
base::Value DECODEPAR(const base::Value& argument);

// A text that holds a character other than blank, TAB, CR and LF.
bool ISCHARNE(const base::Value& value);

}  // namespace redevid
