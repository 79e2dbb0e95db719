// VARIANT <-> Value, shared by the dispatch wrapper and the simulator's COM server. Texts go
// through the ANSI code page both ways. Objects are left to the caller's hooks.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "base/value.h"

namespace platform::win32 {

// The dispatch interface for an object value, with one reference for the VARIANT; null when
// the object has no automation form.
using DispatchOfObject = std::function<IDispatch*(const base::Value&)>;
// The value for a dispatch interface borrowed from a VARIANT (never null).
using ObjectOfDispatch = std::function<base::Value(IDispatch*)>;

// Fills out (which must hold nothing that needs clearing): nothing as VT_EMPTY, logicals as
// VT_BOOL, integers as VT_I4 or VT_I8 when larger, floating-point as VT_R8, texts as BSTR,
// dates as VT_DATE (the empty date as VT_EMPTY), objects as VT_DISPATCH. False for arrays, code
// blocks and objects without a dispatch interface.
bool ToVariant(const base::Value& value, VARIANT* out, const DispatchOfObject& objects);

// By-reference VARIANTs are read through. VT_EMPTY, VT_NULL and VT_ERROR (a missing argument)
// give nothing; every integer type gives an integer (VT_UI8 above the 64-bit range a
// floating-point number); VT_R4, VT_R8, VT_CY and VT_DECIMAL a floating-point number; VT_DATE
// the date (the time of day dropped); VT_UNKNOWN an object when it offers IDispatch; a
// one-dimensional SAFEARRAY an array of its elements. Anything else gives nothing.
base::Value FromVariant(const VARIANT& variant, const ObjectOfDispatch& objects);

std::wstring WideFromAnsi(std::string_view ansi);
std::string AnsiFromWide(const wchar_t* wide, size_t length);

}  // namespace platform::win32
