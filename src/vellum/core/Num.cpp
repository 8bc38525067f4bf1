#include "vellum/core/Num.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vellum::core {

int32_t Num::toInt(double v, int32_t nanValue) {
  if (std::isnan(v)) return nanValue;
  constexpr double limit = 9223372036854775808.0;  // 2^63
  if (!(v > -limit && v < limit)) return 0;
  auto whole = static_cast<int64_t>(v);  // truncates; in range by the test above
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

int32_t Num::floorInt(double v, int32_t nanValue) {
  return toInt(std::floor(v), nanValue);
}
int32_t Num::ceilInt(double v, int32_t nanValue) {
  return toInt(std::ceil(v), nanValue);
}
int32_t Num::roundInt(double v, int32_t nanValue) {
  return toInt(std::floor(v + 0.5), nanValue);
}

std::string Num::toText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";  // also folds -0
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

std::string Num::toText(double v, int decimals) {
  return toText(roundDecimal(v, decimals));
}

double Num::roundDecimal(double v, int decimals) {
  double f = 1;
  for (int i = 0; i < decimals; ++i) f *= 10;
  return toInt(std::floor(v * f + 0.5)) / f;
}

int32_t Num::parseInt(const std::string& text, bool* ok) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;
  bool any = false;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    i += 2;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
      value = value * 16u + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
      any = true;
    }
  } else {
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      value = value * 10u + static_cast<uint32_t>(text[i] - '0');
      any = true;
    }
  }
  if (ok) *ok = any;
  auto result = static_cast<int32_t>(value);
  return negative ? wrapNeg(result) : result;
}

double Num::parseFloat(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  // strtod would also accept "inf", "nan" and hex floats; only plain decimals count here.
  const char* p = begin;
  if (*p == '+' || *p == '-') ++p;
  bool digits = false;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p, digits = true;
  if (*p == '.') {
    ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p, digits = true;
  }
  if (!digits) return std::numeric_limits<double>::quiet_NaN();
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (std::isdigit(static_cast<unsigned char>(*q))) {
      while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
      p = q;
    }
  }
  return std::strtod(std::string(begin, p).c_str(), nullptr);
}

}  // namespace vellum::core
