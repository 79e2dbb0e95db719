// The dynamic value of the runtime the program is written against: nothing, logical,
// integer, floating-point, text, date, array, object and code block. The distinctions matter:
// nothing is not the empty text, and an integer is not a floating-point number.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace base {

class Value;
using Array = std::vector<Value>;

// A calendar date as a day number; 0 is the empty date.
struct Date {
  int64_t julian = 0;
  bool IsEmpty() const { return julian == 0; }
  static Date FromYmd(int year, int month, int day);  // empty date when not a valid date
  void ToYmd(int& year, int& month, int& day) const;
  bool operator==(const Date&) const = default;
};

// Something with named messages: automation objects are the ones the program meets.
class Object {
 public:
  virtual ~Object() = default;
  virtual std::string ClassName() const = 0;
};

// A code block is kept only for its text form; the program never evaluates one.
struct CodeBlock {
  std::string source;
};

class Value {
 public:
  enum class Type { Nil, Logical, Integer, Float, Text, Date, Array, Object, Block };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T n)
      : v_(static_cast<int64_t>(n)) {}
  Value(double d) : v_(d) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(Date d) : v_(d) {}
  Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
  Value(std::shared_ptr<Array> a) : v_(std::move(a)) {}
  Value(std::shared_ptr<Object> o) : v_(std::move(o)) {}
  Value(std::shared_ptr<CodeBlock> b) : v_(std::move(b)) {}

  Type GetType() const { return static_cast<Type>(v_.index()); }
  // The runtime's one-letter kind: U nothing, L logical, N number, C text, D date, A array,
  // O object, B code block.
  char Kind() const;

  bool IsNil() const { return GetType() == Type::Nil; }
  bool IsLogical() const { return GetType() == Type::Logical; }
  bool IsInteger() const { return GetType() == Type::Integer; }
  bool IsFloat() const { return GetType() == Type::Float; }
  bool IsNumber() const { return IsInteger() || IsFloat(); }
  bool IsText() const { return GetType() == Type::Text; }
  bool IsDate() const { return GetType() == Type::Date; }
  bool IsArray() const { return GetType() == Type::Array; }
  bool IsObject() const { return GetType() == Type::Object; }
  bool IsBlock() const { return GetType() == Type::Block; }

  // Typed reads: a value of another kind is the argument fault (general code 1, OS code 0).
  bool AsLogical() const;
  int64_t AsInteger() const;  // a floating-point value is cut toward zero
  double AsNumber() const;
  const std::string& AsText() const;
  Date AsDate() const;
  Array& AsArray() const;
  const std::shared_ptr<Array>& ArrayRef() const;
  const std::shared_ptr<Object>& AsObject() const;
  const std::shared_ptr<CodeBlock>& AsBlock() const;

  // Same kind and same content; arrays, objects and blocks compare by identity.
  bool SameAs(const Value& other) const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Date, std::shared_ptr<Array>,
               std::shared_ptr<Object>, std::shared_ptr<CodeBlock>>
      v_;
};

}  // namespace base
