#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/fault.h"
#include "base/text.h"
#include "h_ini/h_ini.h"
#include "platform/automation.h"
#include "platform/files.h"
#include "redevid/driver.h"
#include "redevid/driver_internal.h"
#include "redevid/version_strings.h"

namespace redevid {

namespace detail {

bool IsZeroNumber(const Value& number) {
  if (number.IsNil()) return false;
  if (number.IsInteger()) return number.AsInteger() == 0;
  return number.AsNumber() == 0.0;  // anything else but a number faults here
}

}  // namespace detail

namespace {

const char kStatusFile[] = ".\\STATUS.INI";
const char kReceiptFile[] = ".\\PARAGON.INI";
const char kLogFolder[] = "PARAGONY\\LOG\\";
const char kStatusSection[] = "DRIVER STATUS";
// Room the run needs beyond STATUS.INI and PARAGON.INI: the profile functions rewrite
// STATUS.INI whole, the receipt log grows by about the receipt's size, and blocks round up.
constexpr uint64_t kRoomToSpare = 64 * 1024;
constexpr int kDiskFull = 112;

// "VERSION": FileVersion, a blank, InternalName. A missing entry (no version block) holds
// nothing like a string the block lacks, and so is the argument fault too.
std::string VersionText() {
  const auto& v = VersionStrings();
  const Value nothing;
  const Value& file_version = v.size() > 3 ? v[3] : nothing;
  const Value& internal_name = v.size() > 5 ? v[5] : nothing;
  return file_version.AsText() + " " + internal_name.AsText();
}

// Characters 8 to 22 of COMMENT 1.
std::string SystemNumber(const std::string& comment) {
  return comment.size() < 8 ? std::string() : comment.substr(7, 15);
}

// On Windows a file named after a device, or after the console's input or output, opens that
// device whatever its extension.
bool IsDeviceName(std::string_view name) {
  const std::string upper = base::UpperNoCase(name.substr(0, name.find('.')));
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  if (upper == "CONIN$" || upper == "CONOUT$") return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '0' && upper[3] <= '9';
}

std::string LogNameOf(const std::string& system_number) {
  std::string name(base::TrimRightSpaces(base::TrimLeftBlanks(system_number)));
  for (char& c : name) {
    if (std::string_view("/\\?%*:|\"<>. ").find(c) != std::string_view::npos) c = '$';
  }
  if (IsDeviceName(name)) name.insert(name.begin(), '$');
  return name;
}

std::string ReadText(const char* section, const char* key, const char* def) {
  return h_ini::GETINI(section, key, def).AsText();
}

// On a full disk the profile functions take every write without an error while nothing reaches
// the file: a receipt printed then would have no outcome. When the room cannot be told, the
// run goes on.
bool RoomForTheRun() {
  const std::optional<uint64_t> room = platform::FreeRoom();
  if (!room) return true;
  const uint64_t need =
      platform::FileSize(kStatusFile) + platform::FileSize(kReceiptFile) + kRoomToSpare;
  return *room >= need;
}

// The profile functions delete only the first section of a name, and a file that a caller's
// own writer or a hand edit left with more would keep an earlier run's keys beside this run's.
// So it is deleted once for each section of that name (in any case) that the file lists.
bool DeleteStatusSections() {
  const std::vector<std::string> names = h_ini::GETSECTIONNAMES(kStatusFile);
  const auto copies = std::count_if(names.begin(), names.end(), [](const std::string& name) {
    return base::EqualsNoCase(name, kStatusSection);
  });
  bool deleted = h_ini::DELINISECTION(kStatusSection);
  for (auto round = 1; deleted && round < copies; ++round) {
    deleted = h_ini::DELINISECTION(kStatusSection);
  }
  return deleted;
}

}  // namespace

TDePriDrvr& TDePriDrvr::New(const Value& control, const Value& log_folder) {
  const platform::NotedFolder working = platform::NoteCurrentFolder();
  if (control.IsNil()) {
    lDPExist = false;
    ErrorCode = 1001;
    return *this;
  }
  oDePri = control;
  lDPExist = true;
  aVatStr = base::Array{};
  aVatVal = base::Array{};

  if (log_folder.IsText() && DIREXIST(log_folder)) {
    platform::Put(oDePri, "LOGFOLDERNAME", log_folder);
    platform::Put(oDePri, "LOGTRANSMISSION", true);
  }
  platform::ReturnToFolder(working);

  Value* const flags[] = {&ErrorDevice, &ErrorPrnOnln, &ErrorPrnPap,   &ErrorPrnErr,
                          &ErrorCMD,    &ErrorCRInTr,  &ErrorCRNotFisk};
  bool written = false;
  {
    detail::IniBracket status(kStatusFile);
    if (!status.Open()) {
      ErrorCode = 1002;
      return *this;
    }
    if (!RoomForTheRun()) {
      h_ini::ShowFileError(kDiskFull);
      ErrorCode = 1002;
      no_room_for_outcome_ = true;
      return *this;
    }
    ErrorCode = 0;
    ErrorNativeCode = 0;
    ErrorMessage = "";
    ErrorNativeMessage = "";
    for (Value* flag : flags) *flag = false;
    written = DeleteStatusSections();
    written = h_ini::SETINI(kStatusSection, "VERSION", VersionText()) && written;
  }
  if (!written) {
    // A read-only STATUS.INI opens for the test but takes no key: a receipt printed now could
    // not be reported, and the caller would read the last run's outcome. So it counts as a
    // file that cannot be opened.
    h_ini::ShowWriteError(kStatusFile);
    ErrorNativeCode = ErrorMessage = ErrorNativeMessage = Value();
    for (Value* flag : flags) *flag = Value();
    ErrorCode = 1002;
    return *this;
  }

  bool read = false;
  if (platform::IsPlainFile(kReceiptFile)) {
    detail::IniBracket receipt(kReceiptFile);
    if (receipt.Open()) {
      lCnvToMaz = ReadText("HEADER", "STANDARD", "") == "MAZOVIA";
      cTotal = ReadText("FOOTER", "TOTAL", "0");
      cCode = ReadText("DRIVER TEST", "CODE", "");
      cNIP = ReadText("HEADER", "NIP", "");
      cClerk = ReadText("FOOTER", "CLERK", "");
      cNrSyst = SystemNumber(ReadText("HEADER", "COMMENT 1", "~"));
      read = true;
    }
  }
  if (!read) ErrorCode = 1003;

  if (StatusOk()) GetLogName();
  return *this;
}

void TDePriDrvr::Destroy() { oDePri = Value(); }

bool TDePriDrvr::StatusOk() {
  if (!detail::IsZeroNumber(platform::Call(oDePri, "LASTERROR"))) return false;
  if (!detail::IsZeroNumber(platform::Call(oDePri, "LASTNATIVEERROR"))) return false;
  return !ErrorDevice.AsLogical();
}

std::string TDePriDrvr::ResultMsg() {
  auto with_prefix = [this](const char* member, const char* prefix) {
    const std::string text = platform::Call(oDePri, member).AsText();
    return base::HasNonBlank(text) ? base::W1250(prefix) + text : text;
  };
  const std::string library = with_prefix("LASTERRORMESSAGE", "Błąd biblioteczny ");
  return library + " " + with_prefix("LASTNATIVEERRORMESSAGE", "Błąd kasy ");
}

bool TDePriDrvr::DeviceFault() const { return ErrorDevice.IsLogical() && ErrorDevice.AsLogical(); }

std::string TDePriDrvr::ErrorToMsg() {
  if (detail::IsZeroNumber(platform::Call(oDePri, "LASTERROR")) &&
      detail::IsZeroNumber(platform::Call(oDePri, "LASTNATIVEERROR"))) {
    if (!DeviceFault()) return base::W1250("Operacja poprawna");
    // A run stopped by a device flag alone printed nothing: say so, in the log's words.
    std::string text = base::W1250("Błąd urządzenia:");
    const std::pair<Value TDePriDrvr::*, const char*> flags[] = {
        {&TDePriDrvr::ErrorPrnOnln, " OnLine"},
        {&TDePriDrvr::ErrorPrnPap, " Papier"},
        {&TDePriDrvr::ErrorPrnErr, " Mechanizm lub program wewn."},
        {&TDePriDrvr::ErrorCMD, " Ost. rozkaz"},
        {&TDePriDrvr::ErrorCRInTr, " Trans. akt."}};
    for (const auto& [flag, words] : flags) {
      const bool stale =
          std::find(stale_flags_.begin(), stale_flags_.end(), flag) != stale_flags_.end();
      const Value& value = this->*flag;
      if (!stale && value.IsLogical() && value.AsLogical()) text += words;
    }
    return text;
  }
  const std::string library = platform::Call(oDePri, "LASTERRORMESSAGE").AsText();
  const std::string printer = platform::Call(oDePri, "LASTNATIVEERRORMESSAGE").AsText();
  return base::W1250("Błąd biblioteczny: ") + library + base::W1250(" Błąd drukarki: ") + printer;
}

void TDePriDrvr::GetLogName() {
  const platform::NotedFolder working = platform::NoteCurrentFolder();
  bool found = false;
  if (platform::ChangeFolder("PARAGONY\\")) {
    int error = 0;
    if (platform::ChangeFolder("LOG\\", &error)) {
      found = true;
    } else if (error == 2 || error == 3) {
      platform::ReturnToFolder(working);
      found = platform::MakeFolder(kLogFolder) == 0;
    }
    // Back by the folder's own name rather than by "..": a linked folder has another parent.
    platform::ReturnToFolder(working);
  }
  if (found) cLogName = kLogFolder + LogNameOf(cNrSyst) + ".LOG";
}

bool TDePriDrvr::IsLog() const { return base::HasNonBlank(cLogName); }

int TDePriDrvr::WriteToLog(const Value& key, const Value& value) {
  if (!IsLog()) return 0;
  detail::IniBracket log(cLogName);
  if (log.Open()) h_ini::SETINI("LOG", key, value);
  return log.Result();
}

bool DIREXIST(const Value& folder) {
  if (!folder.IsText()) return false;
  const platform::NotedFolder noted = platform::NoteCurrentFolder();
  const bool result = platform::ChangeFolder(folder.AsText());
  platform::ReturnToFolder(noted);
  return result;
}

}  // namespace redevid
