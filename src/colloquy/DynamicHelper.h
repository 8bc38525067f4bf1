#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "vellum/core/Dynamic.h"

namespace colloquy {

// How the dialogue library reads the members of a parsed project and converts the values it
// is handed. Every scalar member is read through its text first, so a number, a boolean or a
// text in a member convert alike; a member of the wrong kind never fails, it only converts.
class DynamicHelper {
 public:
  using Json = nlohmann::ordered_json;

  DynamicHelper() = delete;

  // The member's text form (the system's value text, numbers by JsonReader::toDynamic's rule
  // and "%.15g"); none for a member present as null; the default when the member is missing
  // or the value is no object.
  static std::optional<std::string> jsonVar(const Json& object, std::string_view member,
                                            const std::string& defaultText = {});
  // The reader's result over the member's array, called once; none when the member is missing
  // or holds no array, so the collection it would fill stays absent.
  template <typename Reader>
  static auto jsonArray(const Json& object, std::string_view member, Reader&& reader)
      -> std::optional<decltype(reader(object))> {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(member);
    if (it == object.end() || !it->is_array()) return std::nullopt;
    return std::forward<Reader>(reader)(*it);
  }

  // Members read by kind: a text member present as null reads "null"; integer and boolean
  // members go through toInt and toBool of their text. The default holds only when missing.
  static std::string textMember(const Json& object, std::string_view member,
                                const std::string& defaultText = {});
  static int32_t intMember(const Json& object, std::string_view member, int32_t defaultValue);
  static bool boolMember(const Json& object, std::string_view member, bool defaultValue);

  // Null is false; an integer is true when 1; a double with a fraction raises "Invalid Cast",
  // a whole one is true when 1; a text is true when it is "true" or "1" in any case; else false.
  static bool toBool(const vellum::core::Dynamic& value);
  // Null 0; numbers truncated to their low 32 bits; booleans 1 and 0; texts by Num::parseInt
  // (so "0x1F" is 31, "12abc" 12, "3.7" 3); anything else 0.
  static int32_t toInt(const vellum::core::Dynamic& value);
  // Null 0; numbers as they are; booleans 1 and 0; texts by Num::parseFloat (NaN for no
  // number); anything else 0.
  static double toFloat(const vellum::core::Dynamic& value);
};

}  // namespace colloquy
