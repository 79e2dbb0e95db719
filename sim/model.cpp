/*
 * Simulates the printer as late-bound objects. Each SimObject holds a table of named members,
 * resolves names without regard to case, checks argument kinds, runs the member and writes one
 * journal line per call. All objects from one NewPrinter share a Session holding the scenario, the
 * journal and printout paths, the port and receipt state and the last error fields. The scenario
 * can hide names, force fault codes on chosen calls and, after a successful call, override its
 * result, by-reference arguments and error fields. A receipt goes OpenReceipt, items,
 * CloseReceiptEx2, footer lines, then FinalizeReceipt, or AbortReceipt instead; each step is
 * refused unless the port is open and the receipt is in the right state.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

#include "base/text.h"
#include "sim/printer.h"
#include "sim/scenario.h"

namespace sim {

namespace {

using base::Value;
using platform::Arg;
namespace result = platform::result;

// Negative codes print as their unsigned 32-bit form: -1 gives "0xFFFFFFFF".
std::string Hex(int32_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(code));
  return buf;
}

// Keeps a text value on one journal line: a"b followed by a newline becomes "a\"b\n", with a
// literal backslash and n.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string FloatText(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  std::string s = buf;
  // Appends ".0" only when there is no point, exponent or 'n' (as in nan and inf), so floats stay
  // distinct from integers: 2.0 gives "2.0", while 1e20 stays "1e+20".
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

// The journal's form of a value: a kind tag, then the value.
std::string Describe(const Value& v) {
  switch (v.GetType()) {
    case Value::Type::Nil: return "U";
    case Value::Type::Logical: return v.AsLogical() ? "L true" : "L false";
    case Value::Type::Integer: return "I " + base::DecimalText(v.AsInteger());
    case Value::Type::Float: return "F " + FloatText(v.AsNumber());
    case Value::Type::Text: return "C " + Quote(v.AsText());
    case Value::Type::Date: {
      // An empty date is journaled as "D empty" without converting it.
      if (v.AsDate().IsEmpty()) return "D empty";
      int y, m, d;
      v.AsDate().ToYmd(y, m, d);
      char buf[32];
      std::snprintf(buf, sizeof buf, "D %04d-%02d-%02d", y, m, d);
      return buf;
    }
    case Value::Type::Object: return "O " + v.AsObject()->ClassName();
    case Value::Type::Array: return "A";
    case Value::Type::Block: return "B";
  }
  return "?";
}

// By-reference arguments carry a leading &, as in "(&L true, I 5)".
std::string DescribeArgs(const std::vector<Arg>& args) {
  std::string out = "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    if (args[i].by_ref) out += "&";
    out += Describe(args[i].value);
  }
  return out + ")";
}

// Amounts as a printer prints them: two decimals after a comma.
std::string Money(int64_t grosze) {
  // The sign is printed separately so that division works on the magnitude: -150 gives "-1,50" and
  // 5 gives "0,05".
  const int64_t a = grosze < 0 ? -grosze : grosze;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%lld,%02lld", grosze < 0 ? "-" : "",
                static_cast<long long>(a / 100), static_cast<long long>(a % 100));
  return buf;
}
// The printer takes amounts up to 999 999 999 999,99 either way; beyond that, or not a number
// at all, an amount has no grosze.
std::optional<int64_t> Grosze(double amount) {
  const double grosze = amount * 100.0;
  // Rounding matters: 19.99 * 100 is 1998.9999999999998 in double and rounds to 1999. 1e14 grosze
  // is the first value past 999 999 999 999,99.
  if (!std::isfinite(grosze) || std::fabs(std::round(grosze)) >= 1e14) return std::nullopt;
  return std::llround(grosze);
}
std::optional<int64_t> Grosze(const Value& number) { return Grosze(number.AsNumber()); }
std::string Quantity(const Value& number) {
  // An integer prints as digits. Anything else goes through FloatText with its point turned into a
  // comma: 1.5 gives "1,5".
  if (number.IsInteger()) return base::DecimalText(number.AsInteger());
  std::string s = FloatText(number.AsNumber());
  for (char& c : s) {
    if (c == '.') c = ',';
  }
  return s;
}

void AppendLine(const std::string& path, const std::string& line) {
  // An empty path turns this output off. The file is opened, appended to and closed on each line,
  // so every line is written out before the call returns; binary mode keeps '\n' as it is.
  if (path.empty()) return;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << line << '\n';
}

// The tax letters a tax-rate text programs: the first non-blank character of each line's
// third ":" field.
std::string LettersOf(const std::string& rates) {
  std::string letters;
  size_t start = 0;
  // Each '\n'-separated line is scanned on its own. A line with fewer than three fields adds no
  // letter.
  while (start < rates.size()) {
    size_t end = rates.find('\n', start);
    if (end == std::string::npos) end = rates.size();
    const std::string line = rates.substr(start, end - start);
    start = end + 1;
    int field = 0;
    size_t i = 0;
    while (i < line.size() && field < 3) {
      while (i < line.size() && line[i] == ':') ++i;
      if (i >= line.size()) break;
      ++field;
      const size_t stop = std::min(line.find(':', i), line.size());
      if (field == 3) {
        for (size_t j = i; j < stop; ++j) {
          if (!base::IsBlankChar(line[j])) {
            letters += line[j];
            break;
          }
        }
      }
      i = stop;
    }
  }
  return letters;
}

// None, then Open after OpenReceipt, then Closed after CloseReceiptEx2, then None again after
// FinalizeReceipt; AbortReceipt returns to None from Open or Closed.
enum class Receipt { None, Open, Closed };

// What the objects of one printer share: its scenario, its files and its state.
struct Session {
  Scenario scenario;
  std::string journal, printout;
  // Calls so far per member name, counted across every object of the session; scenario rules match
  // on this count.
  std::map<std::string, int> calls;

  bool port_open = false;
  std::string port_name, port_config, log_folder;
  bool log_transmission = false;
  int64_t last_error = 0, last_native_error = 0;
  std::string last_error_message, last_native_error_message;
  bool last_cmd_ok = true, last_receipt_ok = true;
  Receipt receipt = Receipt::None;
  // Sum of the item values since OpenReceipt, compared by CloseReceiptEx2 when the scenario asks.
  int64_t lines_total = 0;  // grosze

  void Journal(const std::string& line) const { AppendLine(journal, line); }
  void Print(const std::string& line) const { AppendLine(printout, line); }

  // Every printer command starts with a clean error state.
  void Begin() {
    last_error = last_native_error = 0;
    last_error_message.clear();
    last_native_error_message.clear();
    last_cmd_ok = true;
  }
  // A refused command answers false and says why in the error numbers.
  int32_t Refuse(Value& out, int64_t native, const char* why) {
    // The call itself still succeeds (kOk). The caller sees false as the result, last_error 1 and
    // a command-specific native code.
    last_error = 1;
    last_error_message = base::W1250("Drukarka odrzuciła rozkaz");
    last_native_error = native;
    last_native_error_message = base::W1250(why);
    last_cmd_ok = false;
    out = false;
    return result::kOk;
  }
  // True means the port is closed and the call has been answered: false as the result and
  // last_error 2. The caller then returns kOk.
  bool PortRefused(Value& out) {
    if (port_open) return false;
    last_error = 2;
    last_error_message = base::W1250("Port nie jest otwarty");
    last_cmd_ok = false;
    out = false;
    return true;
  }
};

// C needs text, c text or nil, N a number, L a logical, O a value that platform::TargetOf maps to
// a model object. Any other letter accepts anything.
bool KindFits(char want, const Value& v) {
  switch (want) {
    case 'C': return v.IsText();
    case 'c': return v.IsText() || v.IsNil();
    case 'N': return v.IsNumber();
    case 'L': return v.IsLogical();
    case 'O': return platform::TargetOf(v) != nullptr;
    default: return true;
  }
}

// One object of the printer: a table of members, each a method (with the kinds of its
// arguments) or a property (read, and written when it has a setter).
class SimObject : public platform::LateBoundTarget {
 public:
  SimObject(std::shared_ptr<Session> session, std::string class_name)
      : session_(std::move(session)), class_(std::move(class_name)) {}

  std::string ClassName() const override { return class_; }

  int32_t Lookup(std::string_view name, int32_t& id) override {
    // Names are upper-cased before matching. Ids are the member's index plus one, so 0 is never a
    // valid id. A name listed as missing in the scenario is unknown even when the object defines
    // it.
    const std::string upper = base::UpperNoCase(name);
    if (!session_->scenario.missing.count(upper)) {
      for (size_t i = 0; i < members_.size(); ++i) {
        if (members_[i].name == upper) {
          id = static_cast<int32_t>(i + 1);
          return result::kOk;
        }
      }
    }
    session_->Journal(class_ + "." + std::string(name) + " lookup -> unknown name");
    return result::kUnknownName;
  }

  int32_t Invoke(int32_t id, platform::InvokeKind kind, std::vector<Arg>& args,
                 Value& out) override {
    // A bad id fails before counting or journaling.
    if (id < 1 || static_cast<size_t>(id) > members_.size()) return result::kMemberNotFound;
    const Member& m = members_[id - 1];
    const bool put = kind == platform::InvokeKind::Put;
    // The count rises before any check, so rules count every attempt, including those that fail.
    const int count = ++session_->calls[m.name];
    std::string line = class_ + "." + m.name +
                       (put          ? " put "
                        : m.property ? " get "
                                     : " call ") +
                       DescribeArgs(args);
    out = Value();
    int32_t code = result::kOk;
    // Every matching rule is applied and the last one wins, so with two matching rules the second
    // rule's code is returned.
    for (const auto& rule : session_->scenario.fails) {
      if (rule.Matches(m.name, count)) code = rule.code;
    }
    if (code != result::kOk) {
      // A scenario failure: the call does nothing.
    } else if (put) {
      // A put on a read-only property, or on a method, is reported as a member not found.
      if (!m.set) {
        code = result::kMemberNotFound;
      } else if (args.size() != 1) {
        code = result::kBadParamCount;
      } else if (!KindFits(m.put_kind, args[0].value)) {
        code = result::kTypeMismatch;
      } else {
        m.set(args[0].value);
      }
    } else if (args.size() != m.signature.size()) {
      code = result::kBadParamCount;
    } else {
      for (size_t i = 0; i < args.size() && code == result::kOk; ++i) {
        if (!KindFits(m.signature[i], args[i].value)) code = result::kTypeMismatch;
      }
      if (code == result::kOk) code = m.call(args, out);
    }
    // After-rules run on any kOk call, including commands answered by Refuse or PortRefused.
    if (code == result::kOk) ApplyAfter(m.name, count, args, out);

    bool any_ref = false;
    for (const auto& a : args) any_ref = any_ref || a.by_ref;
    // Arguments are journaled again after the after-rules, showing what goes back to the caller.
    if (any_ref && code == result::kOk) line += " refs " + DescribeArgs(args);
    if (code != result::kOk) {
      line += " -> fault " + Hex(code);
      // The result is cleared on a fault, so no partial value reaches the caller.
      out = Value();
    } else {
      line += put ? " -> ok" : " -> " + Describe(out);
    }
    session_->Journal(line);
    return code;
  }

 protected:
  using Call = std::function<int32_t(std::vector<Arg>&, Value&)>;
  using Get = std::function<Value()>;
  using Set = std::function<void(const Value&)>;

  void Method(const char* name, const char* signature, Call call) {
    // The signature holds one KindFits letter per argument.
    members_.push_back({name, false, signature, std::move(call), 0, {}});
  }
  void Property(const char* name, Get get, char put_kind = 0, Set set = {}) {
    // A getter becomes a call with an empty signature, so a get with arguments fails the count
    // check. No setter means a read-only property.
    Call call = [get = std::move(get)](std::vector<Arg>&, Value& out) {
      out = get();
      return result::kOk;
    };
    members_.push_back({name, true, "", std::move(call), put_kind, std::move(set)});
  }

  std::shared_ptr<Session> session_;

 private:
  struct Member {
    std::string name;
    bool property;
    std::string signature;
    Call call;
    char put_kind;
    Set set;
  };

  // Matching rules apply in order, later ones overriding earlier ones. last_cmd_ok is recomputed
  // from the resulting numbers only when a rule sets an error number; a rule that sets only
  // messages leaves it as it was.
  void ApplyAfter(const std::string& name, int count, std::vector<Arg>& args, Value& out) {
    Session& s = *session_;
    for (const auto& rule : s.scenario.afters) {
      if (!rule.Matches(name, count)) continue;
      if (rule.result) out = *rule.result;
      for (size_t i = 0; i < rule.refs.size() && i < args.size(); ++i) {
        if (rule.refs[i]) args[i].value = *rule.refs[i];
      }
      if (rule.last_error) s.last_error = *rule.last_error;
      if (rule.last_native_error) s.last_native_error = *rule.last_native_error;
      if (rule.last_error_message) s.last_error_message = *rule.last_error_message;
      if (rule.last_native_error_message) {
        s.last_native_error_message = *rule.last_native_error_message;
      }
      if (rule.last_error || rule.last_native_error) {
        s.last_cmd_ok = s.last_error == 0 && s.last_native_error == 0;
      }
    }
  }

  std::vector<Member> members_;
  std::string class_;
};

template <class T, class... A>
Value Make(A&&... a) {
  return Value(std::static_pointer_cast<base::Object>(std::make_shared<T>(std::forward<A>(a)...)));
}

class TaxRates : public SimObject {
 public:
  TaxRates(std::shared_ptr<Session> s, std::string text) : SimObject(std::move(s), "TaxRates") {
    // The text is fixed when the object is built.
    Property("ASSTRING", [text] { return Value(text); });
  }
};

class PrinterInfo : public SimObject {
 public:
  // A fresh info object knows nothing until the printer has filled one in.
  PrinterInfo(std::shared_ptr<Session> s, std::string rates)
      : SimObject(std::move(s), "PrinterInfo") {
    // Each read returns a new TaxRates object built from the rates given to this info object.
    Property("TAXRATES", [this, rates] { return Make<TaxRates>(session_, rates); });
  }
};

class Amounts : public SimObject {
 public:
  struct Item {
    int64_t kind;
    std::string name;
    Value amount;
    std::string description;
  };
  explicit Amounts(std::shared_ptr<Session> s) : SimObject(std::move(s), "Amounts") {
    // The amount is kept as a Value; its range is checked only in CloseReceiptEx2.
    Method("ADD", "NCNC", [this](std::vector<Arg>& a, Value&) {
      items.push_back(
          {a[0].value.AsInteger(), a[1].value.AsText(), a[2].value, a[3].value.AsText()});
      return result::kOk;
    });
  }
  std::vector<Item> items;
};

class Summary : public SimObject {
 public:
  explicit Summary(std::shared_ptr<Session> s)
      : SimObject(s, "Summary"), amounts(std::make_shared<Amounts>(s)) {
    // Each read returns the same Amounts object, so Add calls accumulate in it.
    Property("AMOUNTS", [this] { return Value(std::static_pointer_cast<base::Object>(amounts)); });
    Property(
        "SYSTEMNUMBER", [this] { return Value(system_number); }, 'C',
        [this](const Value& v) { system_number = v.AsText(); });
    Property(
        "ENDTYPE", [this] { return Value(end_type); }, 'N',
        [this](const Value& v) { end_type = v.AsInteger(); });
  }
  std::shared_ptr<Amounts> amounts;
  std::string system_number;
  int64_t end_type = 0;
};

class Printer : public SimObject {
 public:
  // Port, status flags and receipt state start from the scenario. The tax letters are parsed once,
  // here.
  explicit Printer(std::shared_ptr<Session> session) : SimObject(session, "Printer") {
    Session& s = *session_;
    s.port_name = s.scenario.port_name;
    s.port_config = s.scenario.port_config;
    s.last_cmd_ok = s.scenario.last_cmd_ok;
    s.last_receipt_ok = s.scenario.last_receipt_ok;
    s.receipt = s.scenario.receipt_open ? Receipt::Open : Receipt::None;
    letters_ = LettersOf(s.scenario.tax_rates);
    // The lambdas keep a raw Session pointer. They live in this object's members_, and session_
    // keeps the Session alive as long as this object lives.
    Session* p = &s;

    Property(
        "LOGFOLDERNAME", [p] { return Value(p->log_folder); }, 'C',
        [p](const Value& v) { p->log_folder = v.AsText(); });
    Property(
        "LOGTRANSMISSION", [p] { return Value(p->log_transmission); }, 'L',
        [p](const Value& v) { p->log_transmission = v.AsLogical(); });
    Property("LASTERROR", [p] { return Value(p->last_error); });
    Property("LASTNATIVEERROR", [p] { return Value(p->last_native_error); });
    Property("LASTERRORMESSAGE", [p] { return Value(p->last_error_message); });
    Property("LASTNATIVEERRORMESSAGE", [p] { return Value(p->last_native_error_message); });
    Property(
        "PORTNAME", [p] { return Value(p->port_name); }, 'C',
        [p](const Value& v) { p->port_name = v.AsText(); });
    Property(
        "PORTCONFIGSTRING", [p] { return Value(p->port_config); }, 'C',
        [p](const Value& v) { p->port_config = v.AsText(); });
    Property("LASTCMDOK", [p] { return Value(p->last_cmd_ok); });
    Property("LASTRECEIPTOK", [p] { return Value(p->last_receipt_ok); });
    Property("RECEIPTISOPEN", [p] { return Value(p->receipt != Receipt::None); });

    // OPEN and CLOSE make no port check, and their result is true unless a scenario rule
    // intervenes.
    Method("OPEN", "", [p](std::vector<Arg>&, Value& out) {
      p->Begin();
      p->port_open = true;
      out = true;
      return result::kOk;
    });
    Method("CLOSE", "", [p](std::vector<Arg>&, Value& out) {
      p->Begin();
      p->port_open = false;
      out = true;
      return result::kOk;
    });
    Method("READDLESTATUS", "LLL", [p](std::vector<Arg>& a, Value& out) {
      p->Begin();
      if (p->PortRefused(out)) return result::kOk;
      // The three by-reference flags are written only when the scenario asks; otherwise the
      // caller's values come back unchanged.
      if (p->scenario.write_flags) {
        a[0].value = p->scenario.online;
        a[1].value = p->scenario.paper_fault;
        a[2].value = p->scenario.mechanism_fault;
      }
      out = true;
      return result::kOk;
    });
    // REFRESH and REFRESHPRINTERINFO share this body, which only checks the port.
    auto port_command = [p](std::vector<Arg>&, Value& out) {
      p->Begin();
      if (!p->PortRefused(out)) out = true;
      return result::kOk;
    };
    Method("REFRESH", "", port_command);
    Method("REFRESHPRINTERINFO", "", port_command);
    // No port check and no Begin; the new info object holds empty rates.
    Method("CREATEPRNINFO", "", [this](std::vector<Arg>&, Value& out) {
      out = Make<PrinterInfo>(session_, "");
      return result::kOk;
    });
    Method("READPRINTERINFO", "ON", [this, p](std::vector<Arg>& a, Value& out) {
      // A wrong object type is checked before Begin, so it is a type-mismatch fault rather than a
      // refusal.
      if (!std::dynamic_pointer_cast<PrinterInfo>(platform::TargetOf(a[0].value))) {
        return result::kTypeMismatch;
      }
      p->Begin();
      if (p->PortRefused(out)) return result::kOk;
      // The printer answers with a filled-in info object of its own.
      a[0].value = Make<PrinterInfo>(session_, p->scenario.tax_rates);
      out = true;
      return result::kOk;
    });
    Method("OPENRECEIPT", "", [p](std::vector<Arg>&, Value& out) {
      p->Begin();
      if (p->PortRefused(out)) return result::kOk;
      // Refused while any receipt exists, including a closed one not yet finalized.
      if (p->receipt != Receipt::None) return p->Refuse(out, 2, "Paragon jest już otwarty");
      p->receipt = Receipt::Open;
      p->lines_total = 0;
      p->Print("PARAGON FISKALNY");
      out = true;
      return result::kOk;
    });
    // Arguments are name, tax letter, price, quantity, unit (text or nil) and value. Price 2.50
    // with quantity 3 must give value 7.50 when checked, and prints "Bread 3 x 2,50 = 7,50 A" with
    // no unit.
    Method("RECEIPTITEM", "CCNNcN", [this, p](std::vector<Arg>& a, Value& out) {
      p->Begin();
      if (p->PortRefused(out)) return result::kOk;
      if (p->receipt != Receipt::Open) return p->Refuse(out, 1, "Paragon nie jest otwarty");
      const std::string& letter = a[1].value.AsText();
      // The letter must be a single character among those the scenario's tax rates program.
      if (letter.size() != 1 || letters_.find(letter[0]) == std::string::npos) {
        return p->Refuse(out, 3, "Nieznana stawka podatku");
      }
      const auto price = Grosze(a[2].value), value = Grosze(a[5].value);
      if (!price || !value) return p->Refuse(out, 7, "Kwota poza zakresem");
      // A product beyond the range has no grosze, so it matches no value.
      if (p->scenario.check_line_value &&
          Grosze(a[2].value.AsNumber() * a[3].value.AsNumber()) != *value) {
        return p->Refuse(out, 4, "Błędna wartość pozycji");
      }
      int64_t total = 0;
      // An overflowing running total is refused instead of wrapping.
      if (__builtin_add_overflow(p->lines_total, *value, &total)) {
        return p->Refuse(out, 7, "Kwota poza zakresem");
      }
      p->lines_total = total;
      const std::string unit = a[4].value.IsText() ? " " + a[4].value.AsText() : "";
      p->Print(a[0].value.AsText() + " " + Quantity(a[3].value) + unit + " x " + Money(*price) +
               " = " + Money(*value) + " " + letter);
      out = true;
      return result::kOk;
    });
    Method("PRINTCUSTOMERIDENTIFIER", "NC", [p](std::vector<Arg>& a, Value& out) {
      p->Begin();
      if (p->PortRefused(out)) return result::kOk;
      if (p->receipt != Receipt::Open) return p->Refuse(out, 1, "Paragon nie jest otwarty");
      p->Print("NIP nabywcy: " + a[1].value.AsText());
      out = true;
      return result::kOk;
    });
    Method("CREATERECEIPTSUMMARY", "", [this](std::vector<Arg>&, Value& out) {
      out = Make<Summary>(session_);
      return result::kOk;
    });
    Method("CLOSERECEIPTEX2", "O", [p](std::vector<Arg>& a, Value& out) {
      // The summary type is checked before Begin, as in READPRINTERINFO.
      auto summary = std::dynamic_pointer_cast<Summary>(platform::TargetOf(a[0].value));
      if (!summary) return result::kTypeMismatch;
      p->Begin();
      if (p->PortRefused(out)) return result::kOk;
      if (p->receipt != Receipt::Open) return p->Refuse(out, 1, "Paragon nie jest otwarty");
      int64_t total = 0;
      // Sums every amount added to the summary; with a single 7.50 item the sum is 750, which must
      // equal lines_total when check_total is on.
      for (const auto& item : summary->amounts->items) {
        const auto amount = Grosze(item.amount);
        if (!amount || __builtin_add_overflow(total, *amount, &total)) {
          return p->Refuse(out, 7, "Kwota poza zakresem");
        }
      }
      if (p->scenario.check_total && total != p->lines_total) {
        return p->Refuse(out, 5, "Błędna suma paragonu");
      }
      p->Print("SUMA PLN " + Money(total));
      if (!summary->system_number.empty()) p->Print("Nr systemowy: " + summary->system_number);
      p->receipt = Receipt::Closed;
      out = true;
      return result::kOk;
    });
    Method("FOOTERTEXTITEM", "NC", [p](std::vector<Arg>& a, Value& out) {
      p->Begin();
      if (p->PortRefused(out)) return result::kOk;
      // Footer lines are accepted only between CloseReceiptEx2 and FinalizeReceipt.
      if (p->receipt != Receipt::Closed) return p->Refuse(out, 6, "Paragon nie jest zamknięty");
      p->Print(a[1].value.AsText());
      out = true;
      return result::kOk;
    });
    Method("FINALIZERECEIPT", "N", [p](std::vector<Arg>&, Value& out) {
      p->Begin();
      if (p->PortRefused(out)) return result::kOk;
      if (p->receipt != Receipt::Closed) return p->Refuse(out, 6, "Paragon nie jest zamknięty");
      // Only the argument's kind is checked; its value is not used.
      p->receipt = Receipt::None;
      p->last_receipt_ok = true;
      p->Print("KONIEC PARAGONU");
      out = true;
      return result::kOk;
    });
    Method("ABORTRECEIPT", "", [p](std::vector<Arg>&, Value& out) {
      p->Begin();
      if (p->PortRefused(out)) return result::kOk;
      if (p->receipt == Receipt::None) return p->Refuse(out, 1, "Paragon nie jest otwarty");
      p->receipt = Receipt::None;
      // Works from Open or Closed and marks the last receipt as not completed.
      p->last_receipt_ok = false;
      p->Print("PARAGON ANULOWANY");
      out = true;
      return result::kOk;
    });
  }

 private:
  std::string letters_;
};

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable reads as an empty string.
  return v ? v : "";
}

}  // namespace

Settings Settings::FromEnvironment() {
  // Empty values mean the default scenario and no journal or printout.
  return Settings{Env("REDEVID_SIM_SCENARIO"), Env("REDEVID_SIM_JOURNAL"),
                  Env("REDEVID_SIM_PRINTOUT")};
}

std::shared_ptr<platform::LateBoundTarget> NewPrinter(const Settings& settings) {
  auto session = std::make_shared<Session>();
  session->journal = settings.journal_path;
  session->printout = settings.printout_path;
  // Without a scenario path, the session keeps a default-constructed Scenario.
  if (!settings.scenario_path.empty()) {
    std::string error;
    auto scenario = Scenario::Load(settings.scenario_path, error);
    if (!scenario) {
      // A load failure is journaled (when a journal path is set) and written to stderr. The null
      // return makes the class factory answer E_FAIL.
      session->Journal("scenario refused: " + error);
      std::cerr << "printer simulator: " << error << "\n";
      return nullptr;
    }
    session->scenario = std::move(*scenario);
  }
  return std::make_shared<Printer>(session);
}

std::shared_ptr<platform::LateBoundTarget> NewPrinter() {
  // The environment is read again on every call, so each new printer sees the current values.
  return NewPrinter(Settings::FromEnvironment());
}

}  // namespace sim
