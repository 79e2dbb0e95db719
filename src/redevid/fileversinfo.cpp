/*
 * Wraps the platform's version-string reader for the program's values. FILEVERSINFO turns the
 * argument values into the reader's plain types. VersionStringNames fixes which six strings MAIN
 * asks for. OwnVersionBlock builds, from version_info.h, the block that the native start-up
 * registers.
 */
#include "redevid/fileversinfo.h"

#include "redevid/version_info.h"

namespace redevid {

std::vector<base::Value> FILEVERSINFO(const std::vector<base::Value>& names,
                                      const base::Value& instance, const base::Value& path) {
  // A name that is not a text finds nothing; it still has its entry (cleared below).
  std::vector<std::string> texts;
  texts.reserve(names.size());
  for (const auto& n : names) texts.push_back(n.IsText() ? n.AsText() : std::string());
  // An instance that is not a number becomes handle 0, the program's own file.
  const uintptr_t module =
      instance.IsNumber() ? static_cast<uintptr_t>(instance.AsInteger()) : uintptr_t{0};
  std::optional<std::string> file;
  if (path.IsText()) file = path.AsText();
  auto result = platform::ReadVersionStrings(texts, module, file);
  // Bounded by both sizes, since the empty result for a file without a version resource is shorter
  // than the names.
  for (size_t i = 0; i < result.size() && i < names.size(); ++i)
    if (!names[i].IsText()) result[i] = base::Value();
  return result;
}

const std::vector<base::Value>& VersionStringNames() {
  // MAIN reads entry 3, FileVersion, for the window title, so this order matters.
  static const std::vector<base::Value> names = {"FileDescription", "CompanyName",
                                                 "LegalCopyright",  "FileVersion",
                                                 "ProductVersion",  "InternalName"};
  return names;
}

platform::VersionBlock OwnVersionBlock() {
  platform::VersionBlock b;
  b.language = REDEVID_LANGUAGE;
  b.code_page = REDEVID_CODE_PAGE;
  b.strings = {{"FileDescription", REDEVID_FILE_DESCRIPTION},
               {"CompanyName", REDEVID_COMPANY_NAME},
               {"LegalCopyright", REDEVID_LEGAL_COPYRIGHT},
               {"FileVersion", REDEVID_FILE_VERSION},
               {"ProductVersion", REDEVID_PRODUCT_VERSION},
               {"InternalName", REDEVID_INTERNAL_NAME},
               {"OriginalFilename", REDEVID_ORIGINAL_FILENAME},
               {"ProductName", REDEVID_PRODUCT_NAME},
               {"Comments", REDEVID_COMMENTS},
               {"LegalTrademarks", REDEVID_LEGAL_TRADEMARKS}};
  return b;
}

}  // namespace redevid
