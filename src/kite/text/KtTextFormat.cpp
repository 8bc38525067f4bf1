/*
 * Builds the display-layer format from the optional settings, keeps the border colour beside it,
 * and registers the class for reflection.
 */
#include "kite/text/KtTextFormat.h"

#include "vellum/core/Reflect.h"

namespace kite::text {

using kite::util::KtColor;

void KtTextFormat::init(std::optional<KtColor> fontColor, std::optional<bool> bold,
                        std::optional<bool> italic, std::optional<KtColor> borderColor_) {
  // Stays empty when no font colour was given, so that "not set" stays distinct from colour 0.
  std::optional<uint32_t> color;
  if (fontColor) color = static_cast<uint32_t>(*fontColor);
  format =
      vellum::core::make<vellum::text::TextFormat>(std::nullopt, std::nullopt, color, bold, italic);
  borderColor = borderColor_.value_or(KtColor(0u));
}

}  // namespace kite::text

VELLUM_DEFINE_CLASS(kite::text::KtTextFormat, "kite.text.KtTextFormat", vellum::core::Object) {
  c.field("format", &kite::text::KtTextFormat::format).constructor();
}
