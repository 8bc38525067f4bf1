#pragma once

#include <cstdint>

#include "kite/text/KtTextFormat.h"
#include "kite/util/helpers/KtRange.h"
#include "vellum/core/Object.h"

namespace kite::text {

// A format bound to the character positions from `range.start` up to `range.end`, stored
// as given: the text sprite decides what an inverted or out-of-text range does.
class KtTextFormatRange : public vellum::core::Object {
  VELLUM_CLASS(KtTextFormatRange)
 public:
  void init(const vellum::core::Ref<KtTextFormat>& format, int32_t start, int32_t end);

  vellum::core::Ref<kite::util::helpers::KtRange<int32_t>> range;
  // Shared with whoever made it, not copied.
  vellum::core::Ref<KtTextFormat> format;
};

}  // namespace kite::text
