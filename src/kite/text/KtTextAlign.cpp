/*
 * Converts alignments between their names and the display layer's codes. The two directions treat
 * a missing value differently: no code becomes "center", while no name becomes LEFT.
 */
#include "kite/text/KtTextAlign.h"

namespace kite::text {

using vellum::text::TextFormatAlign;

const KtTextAlign KtTextAlign::LEFT("left");
const KtTextAlign KtTextAlign::CENTER("center");
const KtTextAlign KtTextAlign::RIGHT("right");
const KtTextAlign KtTextAlign::JUSTIFY("justify");

// Builds each result from a literal rather than copying the constants above, so it does not depend
// on their having been initialised.
KtTextAlign KtTextAlign::fromVellum(std::optional<TextFormatAlign> value) {
  switch (value.value_or(TextFormatAlign::CENTER)) {
    case TextFormatAlign::CENTER:
      return KtTextAlign("center");
    case TextFormatAlign::JUSTIFY:
      return KtTextAlign("justify");
    case TextFormatAlign::RIGHT:
      return KtTextAlign("right");
    default:
      return KtTextAlign("left");
  }
}

TextFormatAlign KtTextAlign::toVellum(const std::optional<KtTextAlign>& value) {
  if (!value) return TextFormatAlign::LEFT;
  // Bound by reference, so the comparisons below copy nothing.
  const std::string& name = value->toString();
  if (name == "center") return TextFormatAlign::CENTER;
  if (name == "right") return TextFormatAlign::RIGHT;
  if (name == "justify") return TextFormatAlign::JUSTIFY;
  return TextFormatAlign::LEFT;
}

}  // namespace kite::text
