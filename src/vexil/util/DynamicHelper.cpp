/*
 * Looks up fields of JSON objects and converts their values to text, flags, integers and floats.
 * Each conversion tests the value's kind in turn and passes a JSON string on to the overload for
 * texts or to textToFloat, so a number written as text is read by the text rules. The range
 * helpers work on plain texts and split "low-high" forms.
 */
#include "vexil/util/DynamicHelper.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "vellum/core/Num.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::Num;

namespace {

// strtod of the C locale, whatever locale the user runs: a decimal comma changes nothing.
locale_t cLocale() {
  // Made once, on the first call, and kept for the rest of the run.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Passing through the unsigned type keeps just the low 32 bits: 4294967297 gives 1.
int32_t low32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}
int32_t low32(uint64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

}  // namespace

const DynamicHelper::Json* DynamicHelper::fieldOf(const Json& object, std::string_view field) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(field));
  // The pointer leads into `object` itself, so it must not be kept after that object changes or
  // goes away.
  return it == object.end() ? nullptr : &*it;
}

bool DynamicHelper::isWhole(const Json& value) {
  if (value.is_number_integer()) return true;
  if (!value.is_number_float()) return false;
  double d = value.get<double>();
  // The finite test is needed because floor leaves an infinity equal to itself, which would then
  // count as whole.
  return std::isfinite(d) && std::floor(d) == d;
}

std::string DynamicHelper::textForm(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
      return std::to_string(value.get<int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(value.get<uint64_t>());
    case Json::value_t::number_float:
      return Num::toText(value.get<double>());
    case Json::value_t::string:
      return value.get<std::string>();
    // Arrays join with a bare comma and objects with a comma and a blank: "[1,2]" but "{a: 1, b:
    // 2}". Texts inside get no quotes, so the result cannot be read back as JSON.
    case Json::value_t::array: {
      std::string s = "[";
      bool first = true;
      for (const auto& e : value) {
        if (!first) s += ',';
        first = false;
        s += textForm(e);
      }
      return s + "]";
    }
    case Json::value_t::object: {
      std::string s = "{";
      bool first = true;
      for (const auto& [k, v] : value.items()) {
        if (!first) s += ", ";
        first = false;
        s += k;
        s += ": ";
        s += textForm(v);
      }
      return s + "}";
    }
    default:
      return "";
  }
}

DynamicHelper::Text DynamicHelper::jsonVar(const Json& object, std::string_view field,
                                           std::optional<std::string_view> defaultValue) {
  const Json* value = fieldOf(object, field);
  if (!value) return std::string(defaultValue ? *defaultValue : std::string_view());
  if (value->is_null()) return std::nullopt;
  return textForm(*value);
}

bool DynamicHelper::toBool(const Json& value) {
  if (value.is_null()) return false;
  // Integers and whole floats share this comparison, so 1 and 1.0 are true while 0, 2 and -1 are
  // false.
  if (isWhole(value)) return value.get<double>() == 1;
  if (value.is_number()) return false;  // a fraction is no flag
  if (value.is_boolean()) return value.get<bool>();
  // The explicit Text selects the other overload; a bare string could convert to Json as well.
  if (value.is_string()) return toBool(Text(value.get<std::string>()));
  return false;
}

bool DynamicHelper::toBool(const Text& text) {
  if (!text) return false;
  std::string folded = Conventions::lower(*text);
  return folded == "true" || folded == "1";
}

int32_t DynamicHelper::toInt(const Json& value) {
  if (value.is_null()) return 0;
  // Integers are handled before the general number case so that they never pass through a double,
  // which cannot hold every 64-bit value exactly. The test holds for unsigned values too, hence
  // the second choice inside.
  if (value.is_number_integer()) {
    return value.is_number_unsigned() ? low32(value.get<uint64_t>()) : low32(value.get<int64_t>());
  }
  if (value.is_number()) return Conventions::toInt(value.get<double>());
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_string()) return toInt(Text(value.get<std::string>()));
  return 0;
}

int32_t DynamicHelper::toInt(const Text& text) {
  if (!text) return 0;
  return Num::parseInt(*text);
}

double DynamicHelper::toFloat(const Json& value) {
  if (value.is_null()) return 0;
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  if (value.is_string()) return textToFloat(value.get<std::string>());
  return 0;
}

double DynamicHelper::toFloat(const Text& text) {
  if (!text) return 0;
  return textToFloat(*text);
}

double DynamicHelper::textToFloat(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  double v = strtod_l(begin, &end, cLocale());
  // strtod leaves `end` at the start when it read nothing, which tells a text without a number
  // from a real 0. Trailing characters are ignored: "12abc" gives 12.
  if (end == begin) return std::nan("");
  return v;
}

DynamicHelper::Text DynamicHelper::getRangeVal(const Text& text, bool low) {
  if (!text || text->empty()) return text;
  size_t dash = text->find('-');
  // A leading dash is taken as a sign, so "-5" comes back whole. "3-7" gives "3" and "7", and
  // "2--4" gives "2" and "-4".
  if (dash == std::string::npos || dash == 0) return text;
  return low ? text->substr(0, dash) : text->substr(dash + 1);
}

DynamicHelper::Text DynamicHelper::toLowVal(const Text& text) {
  if (!text || text->empty()) return text;
  return getRangeVal(text, true);
}

DynamicHelper::Text DynamicHelper::toHighVal(const Text& text) {
  if (!text || text->empty()) return text;
  return getRangeVal(text, false);
}

}  // namespace com::corvanta::vexil
