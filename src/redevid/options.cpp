/*
 * Finds the options argument on the command line and decodes it. OptionsArgument splits the raw
 * line (or takes the platform's argument words) and picks the first unreserved word. MAIN then
 * either passes a help request on as HelpForm or lets DECODEPAR turn it into the nine-entry option
 * array.
 */
#include "redevid/options.h"

#include <array>
#include <optional>

#include "base/text.h"
#include "platform/cmdline.h"

namespace redevid {

using base::Value;

std::vector<std::string> CommandLineWords(std::string_view line) {
  std::vector<std::string> words;
  std::optional<std::string> word;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      if (!word) word.emplace();
    } else if (!quoted && base::IsBlankChar(c)) {
      if (word) words.push_back(std::move(*word));
      word.reset();
    } else {
      if (!word) word.emplace();
      word->push_back(c);
    }
  }
  if (word) words.push_back(std::move(*word));
  return words;
}

Value ChooseOptionsArgument(const std::vector<std::string>& words) {
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.starts_with("//") || (w.size() >= 5 && base::EqualsNoCase(w.substr(0, 5), "--hb:"))) {
      continue;
    }
    return w;
  }
  return {};
}

Value OptionsArgument() {
  const std::optional<std::string> raw = platform::RawCommandLine();
  return ChooseOptionsArgument(raw ? CommandLineWords(*raw) : platform::ArgumentWords());
}

bool IsHelpRequest(const Value& argument) {
  // With no options argument the value is nothing, which is not a help request, so DECODEPAR
  // yields nine empty serial entries.
  if (!argument.IsText()) return false;
  const std::string& text = argument.AsText();
  return text == "h" || text == "H" || text.empty();
}

// DEPRIPRGN recognises the help form by its single entry.
Value HelpForm() { return base::Array{Value("h")}; }

Value DECODEPAR(const Value& argument) {
  constexpr std::string_view kLetters = "psbtrfmnacd";
  std::array<Value, kLetters.size()> option;
  auto of = [&](char letter) -> Value& { return option[kLetters.find(letter)]; };
  of('c') = "5000";

  if (argument.IsText()) {
    const std::string& text = argument.AsText();
    size_t pos = 0;
    // Items split at commas or semicolons, and only "/" plus one of the eleven letters
    // (case-sensitive) counts. A later item for a letter overwrites an earlier one; other items,
    // "h" included, are dropped.
    while ((pos = text.find_first_not_of(",;", pos)) != std::string::npos) {
      size_t end = text.find_first_of(",;", pos);
      if (end == std::string::npos) end = text.size();
      const std::string_view item = std::string_view(text).substr(pos, end - pos);
      if (item.size() >= 2 && item[0] == '/' && kLetters.find(item[1]) != std::string_view::npos) {
        of(item[1]) = item.substr(2);
      }
      pos = end;
    }
  }

  if (ISCHARNE(of('a'))) {
    const Value timeout = ISCHARNE(of('m')) ? of('m') : Value("5000");
    return base::Array{"TCP/IP", of('a'), of('p'), of('c'), timeout,
                       of('n'),  Value(), of('n'), of('d')};
  }
  return base::Array{of('p'), of('s'), of('b'), of('t'), of('r'),
                     of('m'), of('f'), of('n'), of('d')};
}

bool ISCHARNE(const Value& value) { return base::IsNonBlankText(value); }

}  // namespace redevid
