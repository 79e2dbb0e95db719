/*
 * Exercises the printer simulator as a real COM server on Windows. ComSim creates it by ProgID,
 * with its journal, its printout and an optional scenario in a temporary folder. The folder's
 * paths are passed through environment variables, set before creation and cleared after the object
 * is released. The tests call members through the automation layer and check the kinds of values
 * going out and coming back, by-reference arguments, faults and the journal's record of each call.
 * The VariantConversion tests drive FromVariant and ToVariant directly with hand-built VARIANTs,
 * and the last test hosts the simulator in an ATL container window.
 */
#include <gtest/gtest.h>
#include <ole2.h>
#include <windows.h>

#include <cstdlib>

#include "base/fault.h"
#include "base/text.h"
#include "platform/automation.h"
#include "platform/win32/dispatch.h"
#include "platform/win32/variant.h"
#include "sim/printer.h"
#include "support/fault.h"
#include "support/tempdir.h"

using base::Value;
using platform::Arg;
using platform::Call;

namespace {

// A simulator created through the registry and COM, its journal in a fresh folder.
struct ComSim {
  testsupport::TempDir dir;
  // The created simulator, or nil when creation fails, as it does with an unreadable scenario.
  Value printer;

  explicit ComSim(const std::string& scenario = "") {
    platform::InitAutomation();
    // The trailing backslash lets file names be appended directly.
    const std::string folder = dir.path().string() + "\\";
    // Set before CreateObjectByProgId, so that the new simulator writes its journal and printout
    // into this folder.
    _putenv_s("REDEVID_SIM_JOURNAL", (folder + "journal.txt").c_str());
    _putenv_s("REDEVID_SIM_PRINTOUT", (folder + "printout.txt").c_str());
    if (!scenario.empty()) dir.Write("scenario.ini", scenario);
    // An empty value when no scenario is given, so no earlier scenario path is left in place.
    _putenv_s("REDEVID_SIM_SCENARIO", scenario.empty() ? "" : (folder + "scenario.ini").c_str());
    printer = platform::CreateObjectByProgId(sim::kProgId);
  }
  ~ComSim() {
    // The object is released before the variables are cleared; setting a variable to the empty
    // string removes it from the environment.
    printer = Value();
    for (const char* name :
         {"REDEVID_SIM_JOURNAL", "REDEVID_SIM_PRINTOUT", "REDEVID_SIM_SCENARIO"}) {
      _putenv_s(name, "");
    }
  }
  Value operator()(std::string_view member, std::initializer_list<Value> args = {}) {
    // Calls a member of the printer with by-value arguments, as in p("OPEN").
    return Call(printer, member, args);
  }
  bool Journaled(const std::string& line) const {
    // Appending the newline means the text must end a journal line, not just occur somewhere in
    // one.
    return dir.Read("journal.txt").find(line + "\n") != std::string::npos;
  }
};

using testsupport::FaultOf;

TEST(ComServer, CreationByProgId) {
  ComSim p;
  ASSERT_TRUE(p.printer.IsObject());
  EXPECT_EQ(p("PORTNAME").AsText(), "COM1");
  // An unknown ProgID gives nil rather than a fault, both for creation and for looking up a
  // running object.
  EXPECT_TRUE(platform::CreateObjectByProgId("No.Such.ProgId").IsNil());
  EXPECT_TRUE(platform::GetActiveObjectByProgId("No.Such.ProgId").IsNil());
  // A created object is not registered as running, so a lookup by ProgID still finds none.
  EXPECT_TRUE(platform::GetActiveObjectByProgId(sim::kProgId).IsNil());  // none running
}

TEST(ComServer, ValuesReachThePrinterWithTheirKinds) {
  ComSim p;
  p("OPEN");
  p("OPENRECEIPT");
  const std::string text = base::W1250("Żółć ąę");
  EXPECT_TRUE(p("RECEIPTITEM", {text, "A", 2.5, 2, Value(), 5000000000}).AsLogical());
  EXPECT_TRUE(p.Journaled("Printer.RECEIPTITEM call (C \"" + text +
                          "\", C \"A\", F 2.5, I 2, U, I 5000000000) -> L true"));
  platform::Put(p.printer, "LOGTRANSMISSION", true);
  EXPECT_TRUE(p("LOGTRANSMISSION").AsLogical());
  platform::Put(p.printer, "PORTNAME", text);
  EXPECT_EQ(p("PORTNAME").AsText(), text);
  EXPECT_TRUE(p.Journaled("Printer.LOGTRANSMISSION put (L true) -> ok"));

  // An object goes back to the printer as its own object.
  const Value summary = p("CREATERECEIPTSUMMARY");
  ASSERT_TRUE(summary.IsObject());
  // The ADD of the AMOUNTS collection also takes an amount beyond 32 bits.
  Call(Call(summary, "AMOUNTS"), "ADD", {7, "Razem", 5000000000, "x"});
  EXPECT_TRUE(p("CLOSERECEIPTEX2", {summary}).AsLogical());
  EXPECT_TRUE(p.Journaled("Printer.CLOSERECEIPTEX2 call (O Summary) -> L true"));
}

TEST(ComServer, ResultsComeBackWithTheirKinds) {
  // Each section answers one numbered call of LASTERROR with a result of the given kind; the
  // seventh call has no section and is expected to come back as an integer.
  ComSim p(
      "[after a]\nmember=LASTERROR\ncall=1\nresult=integer:-7\n"
      "[after b]\nmember=LASTERROR\ncall=2\nresult=integer:5000000000\n"
      "[after c]\nmember=LASTERROR\ncall=3\nresult=float:2.25\n"
      "[after d]\nmember=LASTERROR\ncall=4\nresult=logical:true\n"
      "[after e]\nmember=LASTERROR\ncall=5\nresult=nothing\n"
      "[after f]\nmember=LASTERROR\ncall=6\nresult=text:\\xA3\\xF3d\\xBA\n");
  const Value v1 = p("LASTERROR"), v2 = p("LASTERROR"), v3 = p("LASTERROR"), v4 = p("LASTERROR"),
              v5 = p("LASTERROR"), v6 = p("LASTERROR");
  EXPECT_TRUE(v1.IsInteger() && v1.AsInteger() == -7);
  EXPECT_TRUE(v2.IsInteger() && v2.AsInteger() == 5000000000);
  EXPECT_TRUE(v3.IsFloat() && v3.AsNumber() == 2.25);
  EXPECT_TRUE(v4.IsLogical() && v4.AsLogical());
  EXPECT_TRUE(v5.IsNil());
  EXPECT_EQ(v6.AsText(),
            "\xA3\xF3"
            "d\xBA");  // Windows-1250 bytes through the ANSI code page
  EXPECT_TRUE(p("LASTERROR").IsInteger());
}

TEST(ComServer, ByReferenceRoundTrip) {
  ComSim p("[device]\npaperfault=true\n");
  p("OPEN");
  // Each Arg is a value and a by-reference flag; the three flags go in as false, false, true.
  std::vector<Arg> flags{{false, true}, {false, true}, {true, true}};
  EXPECT_TRUE(Call(p.printer, "READDLESTATUS", flags).AsLogical());
  EXPECT_TRUE(flags[0].value.AsLogical());
  EXPECT_TRUE(flags[1].value.AsLogical());
  // With the paper fault set, the first two come back true and the third false.
  EXPECT_FALSE(flags[2].value.AsLogical());
}

TEST(ComServer, ObjectHandedBackByReference) {
  ComSim p;
  p("OPEN");
  const Value blank = p("CREATEPRNINFO");
  // The blank info object is passed by reference, the second argument by value.
  std::vector<Arg> args{{blank, true}, {0, false}};
  Call(p.printer, "READPRINTERINFO", args);
  ASSERT_TRUE(args[0].value.IsObject());
  // The reference comes back as a different object, which carries the printer info.
  EXPECT_FALSE(args[0].value.SameAs(blank));
  EXPECT_EQ(Call(Call(args[0].value, "TaxRates"), "AsString").AsText(),
            "1: 0: A: 23,00\r\n2: 0: B: 8,00\r\n3: 0: C: 5,00\r\n4: 0: D: 0,00\r\n5: 0: E: "
            "-2,00\r\n");
}

TEST(ComServer, Faults) {
  ComSim p(
      "[fail]\nmember=OPEN\ncode=0x80020009\n"
      "[after]\nmember=RECEIPTISOPEN\nresult=text:T\n");
  struct Case {
    const char* name;
    std::function<void()> act;
    int gen;
    int32_t os;
    const char* description;
  } cases[] = {
      {"exception", [&] { p("OPEN"); }, 1, -2147352567, "Nieprawidłowy argument"},
      {"unknown get", [&] { p("NOSUCH"); }, 13, static_cast<int32_t>(DISP_E_UNKNOWNNAME),
       "Metoda jest niedostępna"},
      {"unknown put", [&] { platform::Put(p.printer, "NOSUCH", 1); }, 16,
       static_cast<int32_t>(DISP_E_UNKNOWNNAME), "Zmienna jest niedostępna"},
      {"wrong-kind result", [&] { p("RECEIPTISOPEN").AsLogical(); }, 1, 0,
       "Nieprawidłowy argument"},
      {"argument kind",
       [&] {
         // Two numbers are sent where the member wants other kinds, and the server reports a type
         // mismatch.
         p("FOOTERTEXTITEM", {9, 9});
       },
       1, static_cast<int32_t>(DISP_E_TYPEMISMATCH), "Nieprawidłowy argument"},
      {"no automation form",
       [&] {
         // An array has no VARIANT form (ToVariant refuses it), so the fault carries OS code 0.
         p("FOOTERTEXTITEM", {9, base::Array{}});
       },
       1, 0, "Nieprawidłowy argument"},
      {"message to nothing", [&] { Call(p("LASTERRORMESSAGE"), "ASSTRING", {}); }, 13, 0,
       "Metoda jest niedostępna"},
  };
  for (const auto& c : cases) {
    // Each case compares the fault's general code, OS code and description. The OS code
    // -2147352567 is the scenario's 0x80020009 read as a signed 32-bit number: 2147614729 minus
    // 4294967296.
    const base::Fault f = FaultOf(c.act);
    EXPECT_EQ(f.GenCode(), c.gen) << c.name;
    EXPECT_EQ(f.OsCode(), c.os) << c.name;
    EXPECT_EQ(f.Description(), base::W1250(c.description)) << c.name;
  }
  // The injected failure is also written to the journal as the fault that the member returned.
  EXPECT_TRUE(p.Journaled("Printer.OPEN call () -> fault 0x80020009"));
}

TEST(ComServer, UnreadableScenarioCreatesNothing) {
  // A value that is not a logical makes the scenario unreadable, and creation then gives nil.
  ComSim p("[device]\nonline=perhaps\n");
  EXPECT_TRUE(p.printer.IsNil());
}

// Kinds no Value sends, as another control might answer them.
TEST(VariantConversion, OtherTypesComingBack) {
  struct Case {
    VARTYPE vt;
    std::function<void(VARIANT&)> set;
    std::function<bool(const Value&)> check;
  } cases[] = {
      {VT_I2, [](VARIANT& v) { v.iVal = -3; },
       [](const Value& x) { return x.IsInteger() && x.AsInteger() == -3; }},
      {VT_UI1, [](VARIANT& v) { v.bVal = 200; },
       [](const Value& x) { return x.IsInteger() && x.AsInteger() == 200; }},
      {VT_UI4, [](VARIANT& v) { v.ulVal = 4000000000u; },
       [](const Value& x) { return x.AsInteger() == 4000000000; }},
      {VT_R4, [](VARIANT& v) { v.fltVal = 1.5f; },
       [](const Value& x) { return x.IsFloat() && x.AsNumber() == 1.5; }},
      {VT_CY, [](VARIANT& v) { v.cyVal.int64 = 123450; },
       [](const Value& x) { return x.IsFloat() && x.AsNumber() == 12.345; }},
      {VT_DATE, [](VARIANT& v) { v.date = 45000.75; },
       [](const Value& x) { return x.IsDate() && x.AsDate() == base::Date::FromYmd(2023, 3, 15); }},
      {VT_NULL, [](VARIANT&) {}, [](const Value& x) { return x.IsNil(); }},
      {VT_ERROR, [](VARIANT& v) { v.scode = DISP_E_PARAMNOTFOUND; },
       [](const Value& x) { return x.IsNil(); }},
  };
  // Each case fills one VARTYPE by hand. Currency is scaled by 10000, so 123450 reads as 12.345.
  // An unsigned four-byte value above the signed 32-bit range stays an integer. Null and error
  // variants become nil. The date serial is compared by its day only.
  for (const auto& c : cases) {
    VARIANT v;
    VariantInit(&v);
    v.vt = c.vt;
    c.set(v);
    EXPECT_TRUE(c.check(platform::win32::FromVariant(v, nullptr))) << "vt " << c.vt;
  }
  // A by-reference integer and a one-dimensional array of variants.
  LONG n = 42;
  VARIANT ref;
  VariantInit(&ref);
  // The by-reference variant points at the local n; FromVariant reads through the pointer, and the
  // variant is never cleared because it owns nothing.
  ref.vt = VT_BYREF | VT_I4;
  ref.plVal = &n;
  EXPECT_EQ(platform::win32::FromVariant(ref, nullptr).AsInteger(), 42);
  // Two elements are created; the second is never set, stays empty and reads back as nil.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  LONG i = 0;
  VARIANT item;
  VariantInit(&item);
  item.vt = VT_I4;
  item.lVal = 7;
  // SafeArrayPutElement copies the variant into the array.
  SafeArrayPutElement(array, &i, &item);
  VARIANT list;
  VariantInit(&list);
  list.vt = VT_ARRAY | VT_VARIANT;
  list.parray = array;
  const Value got = platform::win32::FromVariant(list, nullptr);
  ASSERT_TRUE(got.IsArray());
  ASSERT_EQ(got.AsArray().size(), 2u);
  EXPECT_EQ(got.AsArray()[0].AsInteger(), 7);
  EXPECT_TRUE(got.AsArray()[1].IsNil());
  // Clearing the list destroys the array together with its elements.
  VariantClear(&list);
}

TEST(VariantConversion, ValuesGoingOut) {
  struct Case {
    Value value;
    VARTYPE vt;
  } cases[] = {{Value(), VT_EMPTY},
               {Value(true), VT_BOOL},
               {Value(7), VT_I4},
               {Value(-2147483648LL), VT_I4},
               {Value(2147483648LL), VT_I8},
               {Value(0.5), VT_R8},
               {Value("a"), VT_BSTR},
               {Value(base::Date::FromYmd(1899, 12, 31)), VT_DATE}};
  // Each value must pick the listed VARTYPE and convert back to the same Value; integers that fit
  // in 32 bits use VT_I4 and larger ones VT_I8.
  for (const auto& c : cases) {
    VARIANT v;
    ASSERT_TRUE(platform::win32::ToVariant(c.value, &v, nullptr));
    EXPECT_EQ(v.vt, c.vt);
    EXPECT_TRUE(platform::win32::FromVariant(v, nullptr).SameAs(c.value)) << int(c.vt);
    if (c.vt == VT_DATE) {
      // OLE dates count days from their epoch, so the day in this case is serial 1.0.
      EXPECT_EQ(v.date, 1.0);
    }
    VariantClear(&v);
  }
  VARIANT v;
  // An array has no VARIANT form, so ToVariant refuses it.
  EXPECT_FALSE(platform::win32::ToVariant(Value(base::Array{}), &v, nullptr));
  ASSERT_TRUE(platform::win32::ToVariant(Value(base::Date{}), &v, nullptr));
  // An empty date goes out as VT_EMPTY.
  EXPECT_EQ(v.vt, VT_EMPTY);
}

}  // namespace

namespace {

template <class F>
F Export(HMODULE module, const char* name) {
  // Looks up an exported function by name; it is null if the library lacks the export, which the
  // test checks before calling.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The platform's ATL hosts the simulator as a control in a real window.
TEST(ComServer, HostedByAtlAxWin) {
  ComSim p;  // the scenario-free environment
  HMODULE atl = LoadLibraryA("atl.dll");
  ASSERT_NE(atl, nullptr);
  auto init = Export<BOOL(WINAPI*)()>(atl, "AtlAxWinInit");
  auto get_control = Export<HRESULT(WINAPI*)(HWND, IUnknown**)>(atl, "AtlAxGetControl");
  ASSERT_TRUE(init && get_control);
  // Registers the AtlAxWin window class.
  ASSERT_TRUE(init());
  HWND frame = CreateWindowExA(0, "STATIC", "Win_1", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(frame, nullptr);
  // The window text is the ProgID, from which AtlAxWin creates and hosts the control, here at zero
  // size like the toolkit's control.
  HWND host = CreateWindowExA(0, "AtlAxWin", sim::kProgId, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(host, nullptr);
  IUnknown* unknown = nullptr;
  ASSERT_EQ(get_control(host, &unknown), S_OK);
  ASSERT_NE(unknown, nullptr);
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  // The IUnknown reference is dropped once the IDispatch pointer holds its own.
  unknown->Release();
  {
    // The wrapper lives only in this block, so it is gone before the host window is destroyed and
    // ATL is unloaded.
    const Value control = platform::WrapDispatch(dispatch);
    EXPECT_TRUE(Call(control, "OPEN", {}).AsLogical());
    EXPECT_EQ(Call(control, "PORTNAME", {}).AsText(), "COM1");
  }
  EXPECT_TRUE(DestroyWindow(host));
  DestroyWindow(frame);
  FreeLibrary(atl);
}

}  // namespace
