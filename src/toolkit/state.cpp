/*
 * Holds the single State object behind S() and maps names to 1-based slots in its form and control
 * tables. Name variables are stored under the upper-cased name built from "_" + form (+ "_" +
 * control), so lookups ignore case. Named functions are kept the same way and run through
 * CallFunction, while CallFrame maintains the call list that the error reports read.
 */
#include "toolkit/state.h"

#include <exception>
#include <memory>

#include "base/fault.h"
#include "base/text.h"

namespace toolkit {

namespace {
// The state is owned through a unique_ptr so that ResetState can swap in a fresh State; any
// reference taken from S() before a reset no longer refers to the current state.
std::unique_ptr<State>& Instance() {
  static std::unique_ptr<State> state = std::make_unique<State>();
  return state;
}

std::optional<int> Lookup(const std::map<std::string, int>& variables, const std::string& name) {
  auto it = variables.find(base::UpperNoCase(name));
  if (it == variables.end()) return std::nullopt;
  return it->second;
}

template <typename T>
T* At(std::vector<T>& table, int slot) {
  // For example, slot 3 is table[2]; 0, negative slots and slots past the end give nullptr.
  if (slot < 1 || static_cast<size_t>(slot) > table.size()) return nullptr;
  return &table[static_cast<size_t>(slot) - 1];
}
}  // namespace

State& S() { return *Instance(); }

void ResetState() { Instance() = std::make_unique<State>(); }

std::string FormVariableName(std::string_view form) {
  std::string name("_");
  name += form;
  return name;
}

// For example, form "Main" and control "Lbl" give "_Main_Lbl" before upper-casing.
std::string ControlVariableName(std::string_view form, std::string_view control) {
  std::string name = FormVariableName(form);
  name += '_';
  name += control;
  return name;
}

std::optional<int> FormVariable(std::string_view form) {
  return Lookup(S().form_variables, FormVariableName(form));
}

std::optional<int> ControlVariable(std::string_view form, std::string_view control) {
  return Lookup(S().control_variables, ControlVariableName(form, control));
}

void SetFormVariable(std::string_view form, int slot) {
  S().form_variables[base::UpperNoCase(FormVariableName(form))] = slot;
}

void SetControlVariable(std::string_view form, std::string_view control, int slot) {
  S().control_variables[base::UpperNoCase(ControlVariableName(form, control))] = slot;
}

Form* FormAt(int slot) { return At(S().forms, slot); }
Control* ControlAt(int slot) { return At(S().controls, slot); }

void RegisterFunction(std::string_view name, NamedFunction function) {
  S().functions[base::UpperNoCase(name)] = std::move(function);
}

base::Value CallFunction(std::string_view name, const base::Array& args) {
  auto it = S().functions.find(base::UpperNoCase(name));
  // An empty stored function counts as missing too.
  if (it == S().functions.end() || !it->second) throw base::Fault(12, 0, std::nullopt);
  // A copy, so that the function may register others while it runs.
  const NamedFunction function = it->second;
  return function(args);
}

// Records how many exceptions are in flight at construction, so the destructor can tell unwinding
// by a new exception from a normal exit; a new frame also clears the last fault picture.
CallFrame::CallFrame(std::string name) : unwinding_(std::uncaught_exceptions()) {
  S().calls.push_back(std::move(name));
  S().calls_at_fault_taken = false;
}

CallFrame::~CallFrame() {
  State& s = S();
  // The first frame that an exception unwinds keeps the picture of where it came from.
  if (std::uncaught_exceptions() > unwinding_ && !s.calls_at_fault_taken) {
    s.calls_at_fault = s.calls;
    s.calls_at_fault_taken = true;
  }
  // Guarded because ResetState may have emptied the list while this frame was alive.
  if (!s.calls.empty()) s.calls.pop_back();
}

}  // namespace toolkit
