#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vellum/core/Dynamic.h"

namespace com::corvanta::vexil {

// Helpers over values read from JSON data (maps of Dynamic values).
class DynamicHelper {
 public:
  DynamicHelper() = delete;

  // The text form of the value under `key` when `json` is a map that has it (5 gives "5",
  // true gives "true"); else the default (absent counts as empty).
  static std::string jsonVar(const vellum::core::Dynamic& json, const std::string& key,
                             std::optional<std::string_view> def = std::nullopt);
  // One end of a range "a-b": a dash after the first character splits it (the low end
  // before the first dash, the high end after it); any other text, "-3" among them, is
  // both ends. A missing or empty text comes back unchanged.
  static std::optional<std::string> getRangeVal(std::optional<std::string_view> text, bool low);
  // 0 for null; numbers as they are; booleans 1 or 0; a text by the number at its start
  // (NaN when there is none); anything else 0.
  static double toFloat(const vellum::core::Dynamic& value);
};

}  // namespace com::corvanta::vexil
