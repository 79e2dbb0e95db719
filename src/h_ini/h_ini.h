// The INI module: the program's only access to its INI files. A bracket names one file
// (BEGININI), reads and writes go to that file through the profile operations, ENDINI forgets
// it; the two listings take the file name directly. Texts are Windows-1250 bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/value.h"

namespace h_ini {

using base::Value;

// 0 when the bracket is open, -1 when the file can be neither opened nor created (after the
// box "Error opening a file INI. DOS ERROR: " with the code in two positions).
int BEGININI(const Value& file_name);
// The value read, of the kind of the type example (which defaults to the default, which
// defaults to the empty text).
Value GETINI(const Value& section, const Value& key, const Value& def = {},
             const Value& type_example = {});
// The box of BEGININI with that code ("Error opening a file INI. DOS ERROR: " and the code in
// two positions, asterisks when it has more digits); returns once it is closed.
void ShowFileError(int error);
// The box of BEGININI for a file that opened but refused a write: the code of opening it for
// writing, 5 (access denied) when that open succeeds; returns once it is closed.
void ShowWriteError(const std::string& file_name);

bool SETINI(const Value& section, const Value& key, const Value& value = {});
bool DELINIENTRY(const Value& section, const Value& key);
bool DELINISECTION(const Value& section);
void ENDINI();

// Text forms of values and the way back.
std::string XCHAR(const Value& value);
Value XVALUE(const std::string& text, char kind);
std::string ATOC(const Value& array);
Value CTOA(const std::string& text);

// Listings (no bracket): names in file order; key/value pairs of a section in file order.
std::vector<std::string> GETSECTIONNAMES(const Value& file_name);
std::vector<std::pair<std::string, std::string>> GETSECTION(const Value& section,
                                                            const Value& file_name);
std::vector<std::string> SPLIT(const Value& text, const Value& separator);

}  // namespace h_ini
