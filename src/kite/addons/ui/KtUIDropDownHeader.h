#pragma once

#include <cstdint>

#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"

namespace kite::addons::ui {

// The one-line box of a drop-down menu: the box, the arrow button over it and the text of the
// current choice. The button's hit area spans the whole header while its arrow is drawn at the
// right end; the box's size is the size of every entry of the list.
class KtUIDropDownHeader : public KtUIGroup {
  VELLUM_CLASS(KtUIDropDownHeader)
 public:
  // `width` sets the default box's width and the button's hit area; absent parts are built.
  void init(int32_t width = 120, const vellum::core::Ref<KtSprite>& background = nullptr,
            const vellum::core::Ref<KtUIText>& text = nullptr,
            const vellum::core::Ref<KtUISpriteButton>& button = nullptr);

  vellum::core::Ref<KtSprite> background;
  vellum::core::Ref<KtUIText> text;
  vellum::core::Ref<KtUISpriteButton> button;

  void destroy() override;
};

}  // namespace kite::addons::ui
