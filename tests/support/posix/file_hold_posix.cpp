/*
 * Natively no file lock exists, so the hold does nothing and Held() stays false.
 */
#include "support/file_hold.h"

namespace testsupport {

FileHold::FileHold(const std::string&) {}
FileHold::~FileHold() = default;

}  // namespace testsupport
