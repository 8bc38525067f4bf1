#pragma once

#include <cstdint>
#include <optional>

#include "kite/addons/ui/ButtonLabelStyle.h"

namespace kite::addons::ui {

class KtUICheckBox;

// A check box's style: a label style plus the colour of the box itself (absent is not 0).
class CheckStyle : public ButtonLabelStyle {
  VELLUM_CLASS(CheckStyle)
 public:
  void init(std::optional<uint32_t> checkColor = std::nullopt,
            const vellum::core::Ref<FontDef>& font = nullptr,
            std::optional<kite::text::KtTextAlign> align = std::nullopt,
            std::optional<uint32_t> color = std::nullopt,
            const vellum::core::Ref<BorderDef>& border = nullptr);

  std::optional<uint32_t> checkColor;

  // The check colour over the whole box, then the label style over its text (a text colour
  // of the style wins there).
  virtual void applyToCheck(const vellum::core::Ref<KtUICheckBox>& check);
};

}  // namespace kite::addons::ui
