#pragma once

#include <string>

#include "kite/text/KtTextFormat.h"
#include "vellum/core/Object.h"

namespace kite::text {

// A markup rule: the marker string that opens and closes runs in markup text, and the
// format those runs take. An empty marker is no marker: markup skips the rule.
class KtTextFormatMarkerPair : public vellum::core::Object {
  VELLUM_CLASS(KtTextFormatMarkerPair)
 public:
  void init(const vellum::core::Ref<KtTextFormat>& format, std::string marker);

  // Shared, not copied: rules made with one format change together.
  vellum::core::Ref<KtTextFormat> format;
  std::string marker;
};

}  // namespace kite::text
