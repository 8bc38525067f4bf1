#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/text/TextFormatAlign.h"

namespace vellum::text {

// Character and paragraph settings of a text run. Each of the eighteen properties is either
// set or unset; applying a format to text changes only the properties it sets. Shared by
// reference; `clone` gives an independent copy.
class TextFormat : public core::Object {
  VELLUM_CLASS(TextFormat)
 public:
  void init(std::optional<std::string> font = std::nullopt,
            std::optional<double> size = std::nullopt, std::optional<uint32_t> color = std::nullopt,
            std::optional<bool> bold = std::nullopt, std::optional<bool> italic = std::nullopt,
            std::optional<bool> underline = std::nullopt,
            std::optional<std::string> url = std::nullopt,
            std::optional<std::string> target = std::nullopt,
            std::optional<TextFormatAlign> align = std::nullopt,
            std::optional<double> leftMargin = std::nullopt,
            std::optional<double> rightMargin = std::nullopt,
            std::optional<double> indent = std::nullopt,
            std::optional<double> leading = std::nullopt);

  core::Ref<TextFormat> clone() const;
  // Takes every property that `other` sets.
  void mergeFrom(const TextFormat& other);
  // Takes every property of `other`, set or unset, in place (a string keeps its storage).
  void assign(const TextFormat& other);
  // Keeps only the properties whose value equals `other`'s; the rest become unset.
  void intersectWith(const TextFormat& other);
  // Unsets every property that `other` sets.
  void unsetWhereSet(const TextFormat& other);
  // No property is set.
  bool isEmpty() const;
  bool operator==(const TextFormat& other) const;

  std::optional<TextFormatAlign> align;
  std::optional<double> blockIndent;
  std::optional<bool> bold;
  std::optional<bool> bullet;
  // 0xRRGGBB.
  std::optional<uint32_t> color;
  std::optional<std::string> font;
  std::optional<double> indent;
  std::optional<bool> italic;
  std::optional<bool> kerning;
  std::optional<double> leading;
  std::optional<double> leftMargin;
  std::optional<double> letterSpacing;
  std::optional<double> rightMargin;
  // In pixels; may be fractional.
  std::optional<double> size;
  std::optional<std::vector<int32_t>> tabStops;
  std::optional<std::string> target;
  std::optional<bool> underline;
  std::optional<std::string> url;
};

}  // namespace vellum::text
