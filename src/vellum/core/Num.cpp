/*
 * Converts between doubles, 32-bit integers and text, with fixed results for NaN and infinity. The
 * rounding functions end in toInt, which wraps to the low 32 bits, while heldInt clamps. parseInt
 * and parseFloat read a leading number and ignore what follows; storedFloat and storedInt refuse
 * unless the whole trimmed text is a number in range. storedText replaces doubles whose text would
 * not read back finite.
 */
#include "vellum/core/Num.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <locale.h>
#include <stdlib.h>

namespace vellum::core {

// Cuts toward zero and keeps the low 32 bits: 4294967301.0 gives 5, and 2147483648.0 gives
// INT32_MIN.
int32_t Num::toInt(double v, int32_t nanValue) {
  if (std::isnan(v)) return nanValue;
  constexpr double limit = 9223372036854775808.0;  // 2^63
  // Casting a double outside int64_t's range is undefined, so infinities and magnitudes from 2^63
  // up give 0 instead.
  if (!(v > -limit && v < limit)) return 0;
  auto whole = static_cast<int64_t>(v);  // truncates; in range by the test above
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

int32_t Num::heldInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t Num::floorInt(double v, int32_t nanValue) {
  return toInt(std::floor(v), nanValue);
}
int32_t Num::ceilInt(double v, int32_t nanValue) {
  return toInt(std::ceil(v), nanValue);
}
// Halves go toward positive infinity: 2.5 gives 3, but -2.5 gives -2.
int32_t Num::roundInt(double v, int32_t nanValue) {
  return toInt(std::floor(v + 0.5), nanValue);
}

std::string Num::toText(double v) {
  std::string text;
  toText(v, text);
  return text;
}

void Num::toText(double v, std::string& into) {
  if (std::isnan(v)) {
    into.assign("NaN");
  } else if (std::isinf(v)) {
    into.assign(v > 0 ? "Infinity" : "-Infinity");
  } else if (v == 0) {
    into.assign("0");  // also folds -0
  } else {
    char buf[40];
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3. Doubles differing only
    // beyond them share one text.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    into.assign(buf);
  }
}

std::string Num::toText(double v, int decimals) {
  return toText(roundDecimal(v, decimals));
}

double Num::roundDecimal(double v, int decimals) {
  double f = 1;
  for (int i = 0; i < decimals; ++i) f *= 10;
  // 1.256 at 2 decimals scales to 125.6, floors to 126 after the half is added, and gives 1.26.
  // toInt's 32-bit range applies to the scaled value, not to v.
  return toInt(std::floor(v * f + 0.5)) / f;
}

namespace {

bool isSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int32_t Num::parseInt(std::string_view text, bool* ok, bool* past) {
  // Unsigned arithmetic: digits beyond 32 bits wrap instead of overflowing; a 64-bit count
  // beside it, held once past 32 bits, says whether they did.
  uint32_t value = 0;
  uint64_t whole = 0;
  // Counting stops at 2^33, so `whole` cannot overflow however many digits follow: a value below
  // that, times 16 plus 15, fits easily in 64 bits. Once past the limit it stays past.
  constexpr uint64_t BEYOND = uint64_t{1} << 33;
  const auto count = [&](uint32_t base, uint32_t digit) {
    value = value * base + digit;
    if (whole < BEYOND) whole = whole * base + digit;
  };
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (size_t i = 2; i < text.size() && hexDigit(text[i]) >= 0; ++i)
      count(16u, static_cast<uint32_t>(hexDigit(text[i])));
    if (ok) *ok = true;
    if (past) *past = whole > UINT32_MAX;
    return static_cast<int32_t>(value);
  }
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool any = false;
  for (; i < text.size() && isDigit(text[i]); ++i, any = true)
    count(10u, static_cast<uint32_t>(text[i] - '0'));
  if (ok) *ok = any;
  if (past) *past = whole > (negative ? uint64_t{INT32_MAX} + 1 : uint64_t{INT32_MAX});
  auto result = static_cast<int32_t>(value);
  return negative ? wrapNeg(result) : result;
}

double Num::parseFloat(std::string_view text, size_t* used) {
  size_t begin = 0;
  while (begin < text.size() && isSpace(text[begin])) ++begin;
  // The number is delimited by hand to keep out strtod's wider forms: "inf" has no digit and gives
  // NaN, "0x10" gives 0 with one character used.
  size_t p = begin;
  auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
  if (at(p) == '+' || at(p) == '-') ++p;
  bool digits = false;
  while (isDigit(at(p))) ++p, digits = true;
  if (at(p) == '.') {
    ++p;
    while (isDigit(at(p))) ++p, digits = true;
  }
  if (!digits) {
    if (used) *used = 0;
    return std::numeric_limits<double>::quiet_NaN();
  }
  // An exponent counts only when a digit follows: "2em" uses one character, "2e+5" all four.
  if (at(p) == 'e' || at(p) == 'E') {
    size_t q = p + 1;
    if (at(q) == '+' || at(q) == '-') ++q;
    if (isDigit(at(q))) {
      while (isDigit(at(q))) ++q;
      p = q;
    }
  }
  // Read in the C locale whatever the process's locale is, so "1.5" never depends on it.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  // strtod wants a terminated text: a number of ordinary length is copied to the stack, so a
  // read made every frame (a tutorial trigger's distance) does not touch the heap.
  const std::string_view number = text.substr(begin, p - begin);
  char small[64];
  double value;
  if (number.size() < sizeof small) {
    number.copy(small, number.size());
    small[number.size()] = '\0';
    value = strtod_l(small, nullptr, cLocale);
  } else {
    const std::string piece(number);
    value = strtod_l(piece.c_str(), nullptr, cLocale);
  }
  if (used) *used = p;
  return value;
}

namespace {

std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The largest number whose text (15 significant digits) reads back finite.
constexpr const char* LARGEST_STORED = "1.79769313486231e+308";

}  // namespace

std::optional<double> Num::storedFloat(std::string_view text) {
  text = withoutBlanks(text);
  size_t used = 0;
  const double value = parseFloat(text, &used);
  // "12px" fails because used is 2 of 4 characters; "1e999" is used whole but reads as infinity.
  if (used == 0 || used != text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int32_t> Num::storedInt(std::string_view text) {
  // Hexadecimal, as parseInt has it, only from the first character.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  text = withoutBlanks(text);
  if (hex) {
    // Trimming can leave a bare "0x", hence the second lower bound. Ten characters are the prefix
    // and eight digits, the most that 32 bits hold without wrapping.
    if (text.size() < 3 || text.size() > 10) return std::nullopt;
    for (size_t i = 2; i < text.size(); ++i)
      if (hexDigit(text[i]) < 0) return std::nullopt;
    return parseInt(text);
  }
  size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  const bool negative = i == 1 && text[0] == '-';
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // One above INT32_MAX passes until the sign is applied, for -2147483648. Leaving here also
    // keeps long digit runs from overflowing the 64-bit value.
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string Num::storedText(double v) {
  if (std::isnan(v)) return "0";
  std::string text = toText(v);
  // "Infinity" has no digits to parse, and the largest double rounds up at 15 digits to a text
  // that reads as infinity; both take the substitute below.
  if (std::isfinite(parseFloat(text))) return text;
  return v > 0 ? LARGEST_STORED : std::string("-") + LARGEST_STORED;
}

}  // namespace vellum::core
