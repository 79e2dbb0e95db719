/*
 * Converts between VARIANTs and values, and between ANSI text and wide text through the system
 * code page. ToVariant fills a VARIANT from a value, and FromVariant reads one back, following
 * references and one-dimensional arrays through FromSafeArray, which reads each element as a
 * by-reference VARIANT. Dates are counted in whole days from the OLE day 0. Objects cross only
 * through the caller's hooks.
 */
#include "platform/win32/variant.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::win32 {

namespace {
// Day 0 of the OLE calendar.
const int64_t kOleEpoch = base::Date::FromYmd(1899, 12, 30).julian;
}  // namespace

// Two passes: the first call only measures the wide length, and the second converts into a string
// of exactly that size.
std::wstring WideFromAnsi(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
  return wide;
}

std::string AnsiFromWide(const wchar_t* wide, size_t length) {
  if (length == 0) return {};
  const int n =
      WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), ansi.data(), n, nullptr, nullptr);
  return ansi;
}

// VariantInit comes first, so a value that cannot be converted leaves a VT_EMPTY that is still
// safe to clear.
bool ToVariant(const base::Value& value, VARIANT* out, const DispatchOfObject& objects) {
  VariantInit(out);
  switch (value.GetType()) {
    case base::Value::Type::Nil: return true;
    case base::Value::Type::Logical:
      out->vt = VT_BOOL;
      out->boolVal = value.AsLogical() ? VARIANT_TRUE : VARIANT_FALSE;
      return true;
    case base::Value::Type::Integer: {
      const int64_t n = value.AsInteger();
      // Values that fit 32 bits go as VT_I4 for the widest acceptance; 3000000000 is above
      // 2147483647 and goes as VT_I8.
      if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
        out->vt = VT_I4;
        out->lVal = static_cast<LONG>(n);
      } else {
        out->vt = VT_I8;
        out->llVal = n;
      }
      return true;
    }
    case base::Value::Type::Float:
      out->vt = VT_R8;
      out->dblVal = value.AsNumber();
      return true;
    case base::Value::Type::Text: {
      const std::wstring wide = WideFromAnsi(value.AsText());
      out->vt = VT_BSTR;
      out->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      return true;
    }
    case base::Value::Type::Date:
      // The empty date becomes VT_EMPTY, because every OLE date number names a real day.
      if (value.AsDate().IsEmpty()) return true;  // no OLE date stands for "no date"
      out->vt = VT_DATE;
      // Whole days from the OLE day 0; the day after it gives 1.0.
      out->date = static_cast<double>(value.AsDate().julian - kOleEpoch);
      return true;
    case base::Value::Type::Object: {
      IDispatch* dispatch = objects ? objects(value) : nullptr;
      if (!dispatch) return false;
      out->vt = VT_DISPATCH;
      out->pdispVal = dispatch;
      return true;
    }
    case base::Value::Type::Array:
    case base::Value::Type::Block: return false;
  }
  return false;
}

namespace {

// Anything other than one dimension gives nothing; if the bounds cannot be read, low 0 and high -1
// leave the loop empty, giving an empty array.
base::Value FromSafeArray(SAFEARRAY* array, VARTYPE element, const ObjectOfDispatch& objects) {
  if (!array || SafeArrayGetDim(array) != 1) return base::Value();
  LONG low = 0, high = -1;
  SafeArrayGetLBound(array, 1, &low);
  SafeArrayGetUBound(array, 1, &high);
  base::Array items;
  for (LONG i = low; i <= high; ++i) {
    void* slot = nullptr;
    // One unreadable element makes the whole array give nothing rather than a partial list.
    if (FAILED(SafeArrayPtrOfIndex(array, &i, &slot))) return base::Value();
    // Each element is read as a by-reference VARIANT of the element type.
    VARIANT ref;
    VariantInit(&ref);
    // A by-reference VARIANT reads the element in place, so every element type goes through the
    // same switch below.
    ref.vt = static_cast<VARTYPE>(VT_BYREF | element);
    ref.byref = slot;
    items.push_back(FromVariant(ref, objects));
  }
  return base::Value(std::move(items));
}

}  // namespace

base::Value FromVariant(const VARIANT& variant, const ObjectOfDispatch& objects) {
  const VARTYPE vt = variant.vt;
  if (vt & VT_ARRAY) {
    // A by-reference array is reached through one more pointer.
    SAFEARRAY* array = (vt & VT_BYREF) ? *variant.pparray : variant.parray;
    return FromSafeArray(array, static_cast<VARTYPE>(vt & VT_TYPEMASK), objects);
  }
  if (vt & VT_BYREF) {
    // A nested VARIANT is read directly; other by-reference types are copied out by value first
    // and the copy is cleared afterwards.
    if (vt == (VT_BYREF | VT_VARIANT)) return FromVariant(*variant.pvarVal, objects);
    VARIANT copy;
    VariantInit(&copy);
    if (FAILED(VariantCopyInd(&copy, const_cast<VARIANT*>(&variant)))) return base::Value();
    base::Value v = FromVariant(copy, objects);
    VariantClear(&copy);
    return v;
  }
  switch (vt) {
    case VT_BOOL: return base::Value(variant.boolVal != VARIANT_FALSE);
    case VT_I1: return base::Value(static_cast<int64_t>(variant.cVal));
    case VT_UI1: return base::Value(static_cast<int64_t>(variant.bVal));
    case VT_I2: return base::Value(static_cast<int64_t>(variant.iVal));
    case VT_UI2: return base::Value(static_cast<int64_t>(variant.uiVal));
    case VT_I4: return base::Value(static_cast<int64_t>(variant.lVal));
    case VT_UI4: return base::Value(static_cast<int64_t>(variant.ulVal));
    case VT_INT: return base::Value(static_cast<int64_t>(variant.intVal));
    case VT_UINT: return base::Value(static_cast<int64_t>(variant.uintVal));
    case VT_I8: return base::Value(static_cast<int64_t>(variant.llVal));
    case VT_UI8:
      // 2^63 and above do not fit int64_t and become a floating-point number.
      if (variant.ullVal > static_cast<ULONGLONG>(std::numeric_limits<int64_t>::max())) {
        return base::Value(static_cast<double>(variant.ullVal));
      }
      return base::Value(static_cast<int64_t>(variant.ullVal));
    case VT_R4: return base::Value(static_cast<double>(variant.fltVal));
    case VT_R8: return base::Value(variant.dblVal);
    // Currency is stored as an integer scaled by 10000, so 25000 gives 2.5.
    case VT_CY: return base::Value(static_cast<double>(variant.cyVal.int64) / 10000.0);
    case VT_DECIMAL: {
      VARIANT r8;
      VariantInit(&r8);
      // Decimals are converted through VT_R8; a failed conversion gives nothing.
      if (FAILED(VariantChangeType(&r8, const_cast<VARIANT*>(&variant), 0, VT_R8)))
        return base::Value();
      return base::Value(r8.dblVal);
    }
    case VT_DATE:
      // floor drops the time of day: 2.75 gives the day two after day 0.
      return base::Value(base::Date{kOleEpoch + static_cast<int64_t>(std::floor(variant.date))});
    case VT_BSTR:
      return base::Value(
          AnsiFromWide(variant.bstrVal, variant.bstrVal ? SysStringLen(variant.bstrVal) : 0));
    case VT_DISPATCH:
      // A dispatch value is handed to the hook as borrowed; the hook adds any reference it keeps.
      if (!variant.pdispVal || !objects) return base::Value();
      return objects(variant.pdispVal);
    case VT_UNKNOWN: {
      IDispatch* dispatch = nullptr;
      if (!variant.punkVal || !objects ||
          FAILED(variant.punkVal->QueryInterface(IID_IDispatch,
                                                 reinterpret_cast<void**>(&dispatch)))) {
        return base::Value();
      }
      base::Value v = objects(dispatch);
      // The reference from QueryInterface is released after the hook has taken its own.
      dispatch->Release();
      return v;
    }
    default: return base::Value();  // VT_EMPTY, VT_NULL, VT_ERROR and the rest
  }
}

}  // namespace platform::win32
