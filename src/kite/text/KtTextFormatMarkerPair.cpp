/*
 * Stores a format together with its marker string and registers both as reflected fields.
 */
#include "kite/text/KtTextFormatMarkerPair.h"

#include <utility>

#include "vellum/core/Reflect.h"

namespace kite::text {

void KtTextFormatMarkerPair::init(const vellum::core::Ref<KtTextFormat>& format_,
                                  std::string marker_) {
  // Takes a reference to the caller's format, so later changes to that format show through this
  // rule.
  format = format_;
  marker = std::move(marker_);
}

}  // namespace kite::text

VELLUM_DEFINE_CLASS(kite::text::KtTextFormatMarkerPair, "kite.text.KtTextFormatMarkerPair",
                    vellum::core::Object) {
  c.field("format", &kite::text::KtTextFormatMarkerPair::format)
      .field("marker", &kite::text::KtTextFormatMarkerPair::marker);
}
