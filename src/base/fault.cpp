/*
 * Builds each named fault from its general code, taking the description from DescriptionOf, which
 * W1250 converts to Windows-1250.
 */
#include "base/fault.h"

#include "base/text.h"

namespace base {

std::optional<std::string> Fault::DescriptionOf(int gen_code) {
  switch (gen_code) {
    case 1: return W1250("Nieprawidłowy argument");
    case 13: return W1250("Metoda jest niedostępna");
    case 14: return W1250("Zmienna nie istnieje");
    case 16: return W1250("Zmienna jest niedostępna");
    default: return std::nullopt;
  }
}

Fault Fault::Argument(int32_t os_code) { return Fault(1, os_code, DescriptionOf(1)); }
Fault Fault::NoMethod(int32_t os_code) { return Fault(13, os_code, DescriptionOf(13)); }
Fault Fault::NoSuchVariable() { return Fault(14, 0, DescriptionOf(14)); }
Fault Fault::NoVariable(int32_t os_code) { return Fault(16, os_code, DescriptionOf(16)); }

// For a fault without a description, what() gives "fault", so it never returns null.
const char* Fault::what() const noexcept { return description_ ? description_->c_str() : "fault"; }

}  // namespace base
