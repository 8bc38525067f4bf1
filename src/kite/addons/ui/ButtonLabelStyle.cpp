/*
 * Keeps the optional parts of a label's look and lays those that are present over a text object.
 * The order in apply matters, because the font definition may bring settings that the later parts
 * override.
 */
#include "kite/addons/ui/ButtonLabelStyle.h"

#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/text/KtText.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

void ButtonLabelStyle::init(const vellum::core::Ref<FontDef>& font_,
                            std::optional<kite::text::KtTextAlign> align_,
                            std::optional<uint32_t> color_,
                            const vellum::core::Ref<BorderDef>& border_) {
  font = font_;
  align = std::move(align_);
  color = color_;
  border = border_;
}

void ButtonLabelStyle::apply(const vellum::core::Ref<kite::text::KtText>& text) {
  if (!text) return;
  if (font) font->apply(nullptr, text);
  if (border) border->apply(text);
  // The test is for presence, not for a non-zero value, so a stored 0 is applied.
  if (color) text->set_color(*color);
  if (align) text->set_alignment(*align);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::ButtonLabelStyle, "kite.addons.ui.ButtonLabelStyle",
                    vellum::core::Object) {
  using kite::addons::ui::ButtonLabelStyle;
  // The two optional values, colour and alignment, are not registered, so this table offers no
  // access to them by name.
  c.field("font", &ButtonLabelStyle::font).field("border", &ButtonLabelStyle::border);
}
