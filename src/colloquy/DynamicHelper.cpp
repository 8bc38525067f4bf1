/*
 * Reads scalar members of parsed JSON and converts loose values to a boolean, an integer or a
 * double. A member first becomes text, or null, in jsonVar; the integer and boolean readers pass
 * that to the same conversions that variables use, so project files and values set at run time
 * follow one set of rules.
 */
#include "colloquy/DynamicHelper.h"

#include <cmath>

#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/JsonReader.h"
#include "vellum/core/Num.h"

namespace colloquy {

using vellum::core::Dynamic;
using vellum::core::Num;

std::optional<std::string> DynamicHelper::jsonVar(const Json& object, std::string_view member,
                                                  const std::string& defaultText) {
  if (!object.is_object()) return defaultText;
  auto it = object.find(member);
  if (it == object.end()) return defaultText;
  // Null is kept apart from missing: a missing member takes the default, while null gives nullopt
  // for the caller to interpret.
  if (it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // An object or array where a scalar belongs reads as the system's text of its value.
  return vellum::core::JsonReader::toDynamic(*it).toString();
}

std::string DynamicHelper::textMember(const Json& object, std::string_view member,
                                      const std::string& defaultText) {
  return jsonVar(object, member, defaultText).value_or("null");
}

int32_t DynamicHelper::intMember(const Json& object, std::string_view member,
                                 int32_t defaultValue) {
  // Checked here because jsonVar's own default is a text and would be converted like a value. An
  // "id" present as null passes this test and gives 0, not the default -1.
  if (!object.is_object() || !object.contains(member)) return defaultValue;
  return toInt(Dynamic(jsonVar(object, member)));
}

bool DynamicHelper::boolMember(const Json& object, std::string_view member, bool defaultValue) {
  if (!object.is_object() || !object.contains(member)) return defaultValue;
  return toBool(Dynamic(jsonVar(object, member)));
}

bool DynamicHelper::toBool(const Dynamic& value) {
  switch (value.kind()) {
    case Dynamic::Kind::Null:
      return false;
    case Dynamic::Kind::Int:
      return value.asInt() == 1;
    case Dynamic::Kind::Float: {
      double v = value.asFloat();
      // Rejects 1.5, and NaN too since it does not equal itself; 1.0 passes and is true, 2.0
      // passes and is false.
      if (v != std::trunc(v)) throw vellum::core::Error("Invalid Cast");
      return v == 1;
    }
    case Dynamic::Kind::Bool:
      return value.asBool();
    case Dynamic::Kind::String: {
      std::string text = vellum::core::Ascii::lower(value.asString());
      // No other text counts, so "yes" and "2" are false.
      return text == "true" || text == "1";
    }
    default:
      return false;
  }
}

int32_t DynamicHelper::toInt(const Dynamic& value) {
  switch (value.kind()) {
    case Dynamic::Kind::Int:
      return value.asInt();
    case Dynamic::Kind::Float:
      // Keeps the low 32 bits, so 4294967297.0 gives 1.
      return Num::toInt(value.asFloat());
    case Dynamic::Kind::Bool:
      return value.asBool() ? 1 : 0;
    case Dynamic::Kind::String:
      return Num::parseInt(value.asString());
    default:
      return 0;
  }
}

double DynamicHelper::toFloat(const Dynamic& value) {
  switch (value.kind()) {
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
      return value.asFloat();
    case Dynamic::Kind::Bool:
      return value.asBool() ? 1 : 0;
    case Dynamic::Kind::String:
      // A text with no number becomes NaN, which a FLOAT variable then stores.
      return Num::parseFloat(value.asString());
    default:
      return 0;
  }
}

}  // namespace colloquy
