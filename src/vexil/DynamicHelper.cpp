/*
 * Reads loosely typed JSON values as text or numbers, falling back to a default, an empty text or
 * 0 where a value is absent or of another kind.
 */
#include "vexil/DynamicHelper.h"

#include "vellum/core/Num.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

std::string DynamicHelper::jsonVar(const Dynamic& json, const std::string& key,
                                   std::optional<std::string_view> def) {
  if (json.kind() == Dynamic::Kind::Map) {
    auto map = json.asMap();
    if (map->exists(key)) return map->get(key).toString();
  }
  return std::string(def.value_or(""));
}

std::optional<std::string> DynamicHelper::getRangeVal(std::optional<std::string_view> text,
                                                      bool low) {
  if (!text) return std::nullopt;
  const std::string_view t = *text;
  // The first dash alone decides: "2-5-9" gives "2" and "5-9", while "-3-5" starts with one and
  // comes back whole for both ends.
  const size_t dash = t.find('-');
  if (t.empty() || dash == std::string_view::npos || dash == 0) return std::string(t);
  return std::string(low ? t.substr(0, dash) : t.substr(dash + 1));
}

double DynamicHelper::toFloat(const Dynamic& value) {
  switch (value.kind()) {
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
      return value.asFloat();
    case Dynamic::Kind::Bool:
      return value.asBool() ? 1 : 0;
    case Dynamic::Kind::String:
      return vellum::core::Num::parseFloat(value.asString());
    default:
      return 0;
  }
}

}  // namespace com::corvanta::vexil
