#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace com::corvanta::vexil {

// Field access and conversions for the game's JSON readers (item specials, spell actions,
// attack flavours). Values are nlohmann's ordered JSON, so readers that append fields see them
// in the order of the file. Nothing here reports a missing field or an unexpected kind: the
// answers are null, the default, false, 0 or NaN as each function says.
class DynamicHelper {
 public:
  using Json = nlohmann::ordered_json;
  using Text = std::optional<std::string>;

  DynamicHelper() = delete;

  // The converter's result for a field holding an array (the whole array, called once), or
  // none when the object is null, lacks the field or the field holds no array.
  template <typename F>
  static auto jsonArray(const Json& object, std::string_view field, F&& converter)
      -> std::optional<std::invoke_result_t<F, const Json&>> {
    const Json* value = fieldOf(object, field);
    if (!value || !value->is_array()) return std::nullopt;
    return converter(*value);
  }

  // The field as text: texts as they are, numbers through Num::toText (2.0 gives "2"),
  // booleans "true"/"false", arrays and objects in the system's text form; a JSON null gives
  // an absent text. A missing field or a null object gives the default (absent: "").
  static Text jsonVar(const Json& object, std::string_view field,
                      std::optional<std::string_view> defaultValue = std::nullopt);

  // Integer 1 (or a whole 1.0), true, or a text "true" (any ASCII case) or "1". A number with a
  // fraction gives false.
  static bool toBool(const Json& value);
  static bool toBool(const Text& text);
  // Whole numbers as they are, other numbers truncated (low 32 bits), booleans 1/0, texts
  // through the system's integer rule (hexadecimal after "0x"); anything else 0.
  static int32_t toInt(const Json& value);
  static int32_t toInt(const Text& text);
  // Numbers as they are, booleans 1/0, null 0; a text as the C library's strtod reads it in the
  // C locale (hexadecimal, "inf" and "nan" included), NaN when it holds no number.
  static double toFloat(const Json& value);
  static double toFloat(const Text& text);

  // The low or high part of a range text "low-high" split at the first "-"; a text without a
  // dash, or whose first character is the dash, is both parts. Absent and empty texts come back.
  static Text getRangeVal(const Text& text, bool low);
  static Text toLowVal(const Text& text);
  static Text toHighVal(const Text& text);

  // The system's text form of a JSON value, as jsonVar writes it.
  static std::string textForm(const Json& value);

 private:
  static const Json* fieldOf(const Json& object, std::string_view field);
  static bool isWhole(const Json& value);
  static double textToFloat(const std::string& text);
};

}  // namespace com::corvanta::vexil
