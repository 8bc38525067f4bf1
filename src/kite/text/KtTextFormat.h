#pragma once

#include <optional>

#include "kite/util/KtColor.h"
#include "vellum/core/Object.h"
#include "vellum/text/TextFormat.h"

namespace kite::text {

// How a run of characters looks: the display-layer format handed to the text field (only
// font colour, bold and italic, each set only when given, so an unset one keeps what the
// run already has) and the colour of the border the text sprite draws around the run.
class KtTextFormat : public vellum::core::Object {
  VELLUM_CLASS(KtTextFormat)
 public:
  void init(std::optional<kite::util::KtColor> fontColor = std::nullopt,
            std::optional<bool> bold = std::nullopt, std::optional<bool> italic = std::nullopt,
            std::optional<kite::util::KtColor> borderColor = std::nullopt);

  // 0 (transparent) when none was given.
  kite::util::KtColor borderColor;
  vellum::core::Ref<vellum::text::TextFormat> format;
};

}  // namespace kite::text
