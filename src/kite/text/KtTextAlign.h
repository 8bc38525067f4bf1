#pragma once

#include <optional>
#include <string>
#include <utility>

#include "vellum/text/TextFormatAlign.h"

namespace kite::text {

// An alignment held as its name. Any string may be held; names other than the four below
// count as left alignment when converted for the display layer.
class KtTextAlign {
 public:
  static const KtTextAlign LEFT;
  static const KtTextAlign CENTER;
  static const KtTextAlign RIGHT;
  static const KtTextAlign JUSTIFY;

  KtTextAlign() = default;
  KtTextAlign(std::string value) : _value(std::move(value)) {}  // NOLINT: converts like a string
  KtTextAlign(const char* value) : _value(value) {}             // NOLINT

  const std::string& toString() const { return _value; }
  operator const std::string&() const { return _value; }  // NOLINT
  bool operator==(const KtTextAlign& other) const = default;

  // Display-layer code to name: end, start and unknown codes give "left"; none gives
  // "center" (code 0).
  static KtTextAlign fromVellum(std::optional<vellum::text::TextFormatAlign> value = std::nullopt);
  // Name to display-layer code, compared exactly; any other name, and none, gives LEFT.
  static vellum::text::TextFormatAlign toVellum(
      const std::optional<KtTextAlign>& value = std::nullopt);

 private:
  std::string _value;
};

}  // namespace kite::text
