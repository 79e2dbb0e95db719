#include <windows.h>

#include <cstring>

#include "platform/version.h"

namespace platform {

uintptr_t ProgramInstance() { return reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)); }

void SetOwnVersionBlock(std::optional<VersionBlock>) {}

namespace {

// The module's file name, however long (GetModuleFileNameA truncates silently).
std::string ModuleFileName(HMODULE module) {
  std::string buf(260, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(module, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    if (buf.size() >= 32768) return {};
    buf.resize(buf.size() * 2);
  }
}

}  // namespace

std::vector<base::Value> ReadVersionStrings(const std::vector<std::string>& names,
                                            uintptr_t instance,
                                            const std::optional<std::string>& path) {
  const std::string file =
      path ? *path : ModuleFileName(reinterpret_cast<HMODULE>(instance));  // 0 = own file
  if (file.empty() && !path) return {};
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
  if (size == 0) return {};

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return {};
  void* data = GlobalLock(block);
  std::vector<base::Value> result;
  if (data && GetFileVersionInfoA(file.c_str(), 0, size, data)) {
    char prefix[64];
    void* trans = nullptr;
    UINT trans_len = 0;
    if (VerQueryValueA(data, "\\VarFileInfo\\Translation", &trans, &trans_len) && trans &&
        trans_len >= 4) {
      DWORD first;
      std::memcpy(&first, trans, sizeof first);
      wsprintfA(prefix, "\\StringFileInfo\\%04X%04X\\", LOWORD(first), HIWORD(first));
    } else {
      lstrcpyA(prefix, "\\StringFileInfo\\040904E4\\");
    }
    result.assign(names.size(), base::Value());
    for (size_t i = 0; i < names.size(); ++i) {
      // The query path is built at its full length: a long name cannot overrun anything.
      const std::string query = std::string(prefix) + names[i];
      void* value = nullptr;
      UINT len = 0;
      if (VerQueryValueA(data, query.c_str(), &value, &len) && len != 0 && value) {
        // The copy stops at the terminating NUL but never reads past the reported length.
        const char* text = static_cast<const char*>(value);
        result[i] = base::Value(std::string(text, strnlen(text, len)));
      }
    }
  }
  // A resource that could not be read into the block counts as none.
  if (data) GlobalUnlock(block);
  GlobalFree(block);
  return result;
}

}  // namespace platform
