#pragma once

#include <cstdint>
#include <optional>

#include "kite/text/KtTextAlign.h"
#include "vellum/core/Object.h"

namespace kite::text {
class KtText;
}

namespace kite::addons::ui {

class BorderDef;
class FontDef;

// How a button's text label looks in one state: font, border, colour and alignment, each
// optional. Shared by reference between buttons; it owns nothing. An absent colour differs
// from 0, which is black.
class ButtonLabelStyle : public vellum::core::Object {
  VELLUM_CLASS(ButtonLabelStyle)
 public:
  // The alignment comes second and the border last, unlike the fields.
  void init(const vellum::core::Ref<FontDef>& font = nullptr,
            std::optional<kite::text::KtTextAlign> align = std::nullopt,
            std::optional<uint32_t> color = std::nullopt,
            const vellum::core::Ref<BorderDef>& border = nullptr);

  vellum::core::Ref<FontDef> font;
  vellum::core::Ref<BorderDef> border;
  std::optional<uint32_t> color;
  std::optional<kite::text::KtTextAlign> align;

  // Font, border, colour, then alignment; a member that is not set leaves that part of the
  // text alone, and a later step wins over the font definition's own colour, border, align.
  virtual void apply(const vellum::core::Ref<kite::text::KtText>& text);
};

}  // namespace kite::addons::ui
