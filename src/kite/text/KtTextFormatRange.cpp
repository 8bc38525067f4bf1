/*
 * Binds a format to a newly made start and end range, and registers the class with its format as
 * the reflected field.
 */
#include "kite/text/KtTextFormatRange.h"

#include "vellum/core/Reflect.h"

namespace kite::text {

void KtTextFormatRange::init(const vellum::core::Ref<KtTextFormat>& format_, int32_t start,
                             int32_t end) {
  range = vellum::core::make<kite::util::helpers::KtRange<int32_t>>(start, end);
  format = format_;
}

}  // namespace kite::text

// The range is not among the registered fields.
VELLUM_DEFINE_CLASS(kite::text::KtTextFormatRange, "kite.text.KtTextFormatRange",
                    vellum::core::Object) {
  c.field("format", &kite::text::KtTextFormatRange::format);
}
