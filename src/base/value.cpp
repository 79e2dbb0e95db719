/*
 * Converts calendar dates to and from day numbers, and gives typed reads of the variant that a
 * Value holds. Each typed read checks the held alternative first and raises the argument fault on
 * a mismatch. Dates are stored as Julian day numbers, so any valid date in years 1 to 9999 is far
 * above 0, which stays the empty date.
 */
#include "base/value.h"

#include "base/fault.h"

namespace base {

namespace {
// Days from the civil calendar (proleptic Gregorian), as in H. Hinnant's algorithm, shifted
// so that no valid date maps to 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts January and February as months of the year before, so that a leap day falls at the end
  // of the shifted year. Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080, so
  // the result is 2440588.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468 + 2440588;  // Julian day number
}
}  // namespace

Date Date::FromYmd(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Any date that is not valid yields the empty date. Example: 1900-02-29 is rejected because 1900
  // is divisible by 100 but not by 400.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return {};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int max = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day > max) return {};
  return Date{DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))};
}

void Date::ToYmd(int& year, int& month, int& day) const {
  int64_t z = julian - 2440588 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Months 1 and 2 belong to the next civil year, which undoes the shift made in DaysFromCivil.
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

char Value::Kind() const {
  switch (GetType()) {
    case Type::Nil: return 'U';
    case Type::Logical: return 'L';
    case Type::Integer:
    // Integers and floating-point numbers share the kind N.
    case Type::Float: return 'N';
    case Type::Text: return 'C';
    case Type::Date: return 'D';
    case Type::Array: return 'A';
    case Type::Object: return 'O';
    case Type::Block: return 'B';
  }
  // Reached only if the type index lies outside the listed cases.
  return 'U';
}

bool Value::AsLogical() const {
  if (!IsLogical()) throw Fault::Argument();
  return std::get<bool>(v_);
}

int64_t Value::AsInteger() const {
  if (IsInteger()) return std::get<int64_t>(v_);
  if (IsFloat()) {
    const double d = std::get<double>(v_);
    // This test also rejects NaN, since every comparison with NaN is false. It keeps the cast
    // inside the 64-bit range, and the cast cuts toward zero, so -2.7 becomes -2.
    if (!(d > -9.2e18 && d < 9.2e18)) throw Fault::Argument();
    return static_cast<int64_t>(d);
  }
  throw Fault::Argument();
}

double Value::AsNumber() const {
  if (IsInteger()) return static_cast<double>(std::get<int64_t>(v_));
  if (IsFloat()) return std::get<double>(v_);
  throw Fault::Argument();
}

const std::string& Value::AsText() const {
  if (!IsText()) throw Fault::Argument();
  return std::get<std::string>(v_);
}

Date Value::AsDate() const {
  if (!IsDate()) throw Fault::Argument();
  return std::get<Date>(v_);
}

Array& Value::AsArray() const { return *ArrayRef(); }

const std::shared_ptr<Array>& Value::ArrayRef() const {
  if (!IsArray()) throw Fault::Argument();
  return std::get<std::shared_ptr<Array>>(v_);
}

const std::shared_ptr<Object>& Value::AsObject() const {
  if (!IsObject()) throw Fault::Argument();
  return std::get<std::shared_ptr<Object>>(v_);
}

const std::shared_ptr<CodeBlock>& Value::AsBlock() const {
  if (!IsBlock()) throw Fault::Argument();
  return std::get<std::shared_ptr<CodeBlock>>(v_);
}

// Variant equality compares the shared pointers, so containers compare by identity. An integer 1
// and a floating-point 1.0 differ because they are different alternatives.
bool Value::SameAs(const Value& other) const { return v_ == other.v_; }

}  // namespace base
