#include <string>

#include "redevid/driver.h"

namespace redevid {

namespace {

// The Polish letters ą ć ę ł ń ó ś ź ż Ą Ć Ę Ł Ń Ó Ś Ź Ż, position by position.
constexpr unsigned char kW1250[18] = {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF,
                                      0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF};
constexpr unsigned char kMazovia[18] = {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7,
                                        0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1};

// Each byte is looked up once in `from`, so a byte already converted is never met again.
std::string Convert(const std::string& text, const unsigned char (&from)[18],
                    const unsigned char (&to)[18]) {
  std::string result = text;
  for (char& c : result) {
    for (int i = 0; i < 18; ++i) {
      if (static_cast<unsigned char>(c) == from[i]) {
        c = static_cast<char>(to[i]);
        break;
      }
    }
  }
  return result;
}

}  // namespace

std::string TDePriDrvr::W1250ToMaz(const Value& text) const {
  return Convert(text.AsText(), kW1250, kMazovia);
}

std::string TDePriDrvr::MazToW1250(const Value& text) const {
  return Convert(text.AsText(), kMazovia, kW1250);
}

}  // namespace redevid
