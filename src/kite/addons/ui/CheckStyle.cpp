/*
 * Tints a check box and passes its button's label on to the inherited label style; whatever is
 * absent, the box, the colour or the button, is skipped.
 */
#include "kite/addons/ui/CheckStyle.h"

#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

void CheckStyle::init(std::optional<uint32_t> checkColor_, const vellum::core::Ref<FontDef>& font_,
                      std::optional<kite::text::KtTextAlign> align_, std::optional<uint32_t> color_,
                      const vellum::core::Ref<BorderDef>& border_) {
  // Assigned even when absent, so a second init without a check colour clears the earlier one.
  checkColor = checkColor_;
  ButtonLabelStyle::init(font_, std::move(align_), color_, border_);
}

void CheckStyle::applyToCheck(const vellum::core::Ref<KtUICheckBox>& check) {
  if (!check) return;
  if (checkColor) check->set_color(*checkColor);
  if (check->button) apply(check->button->label);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::CheckStyle, "kite.addons.ui.CheckStyle",
                    kite::addons::ui::ButtonLabelStyle) {}
