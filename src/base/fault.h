// The runtime fault: a general code, an operating-system code and a Polish description
// (Windows-1250), or no description. Faults are the one kind of exception the program raises;
// only the receipt run, the control check at start-up and the toolkit's default handler catch
// them.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace base {

class Fault : public std::exception {
 public:
  Fault(int gen_code, int32_t os_code, std::optional<std::string> description)
      : gen_code_(gen_code), os_code_(os_code), description_(std::move(description)) {}

  // General code 1 "Nieprawidłowy argument": a failed control call (OS code = its result
  // code) or a value of the wrong kind (OS code 0).
  static Fault Argument(int32_t os_code = 0);
  // General code 13 "Metoda jest niedostępna": unknown method or property read.
  static Fault NoMethod(int32_t os_code = 0);
  // General code 14 "Zmienna nie istnieje": a name looked up that has no variable (OS code 0).
  static Fault NoSuchVariable();
  // General code 16 "Zmienna jest niedostępna": unknown property set.
  static Fault NoVariable(int32_t os_code = 0);
  // The Polish description of a general code; nothing for codes the program does not raise.
  static std::optional<std::string> DescriptionOf(int gen_code);

  int GenCode() const { return gen_code_; }
  int32_t OsCode() const { return os_code_; }
  const std::optional<std::string>& Description() const { return description_; }
  const char* what() const noexcept override;

 private:
  int gen_code_;
  int32_t os_code_;
  std::optional<std::string> description_;
};

}  // namespace base
