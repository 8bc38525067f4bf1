/*
 * Assembles the header from the parts the caller passes, or stock ones where a part is null, and
 * lays them out in one pass. The box is settled first because its height sizes the button and its
 * width sizes a default text. The three are then added back to front: box, button, text.
 */
#include "kite/addons/ui/KtUIDropDownHeader.h"

#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtStringUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {

using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::Ref;

void KtUIDropDownHeader::init(int32_t width, const Ref<KtSprite>& background_,
                              const Ref<KtUIText>& text_, const Ref<KtUISpriteButton>& button_) {
  KtUIGroup::init(0, 0);
  background = background_;
  text = text_;
  button = button_;
  if (!background) {
    background = make<KtUI9SliceSprite>(0, 0, KtUIAssets::IMG_BOX,
                                        vellum::geom::Rectangle(0, 0, width, 20),
                                        std::vector<int32_t>{1, 1, 14, 14});
  }
  if (!button) {
    auto arrow = make<KtSprite>(0, 0, KtUIAssets::IMG_DROPDOWN);
    button = make<KtUISpriteButton>(0, 0, arrow);
    button->loadGraphicSlice9(
        IKtUIButton::Assets{KtUIAssets::IMG_BUTTON_THIN}, 80, 20,
        IKtUIButton::Slices{kite::util::KtStringUtil::toIntArray(KtUIAssets::SLICE9_BUTTON)}, 0,
        -1, false, KtUIAssets::IMG_BUTTON_SIZE, KtUIAssets::IMG_BUTTON_SIZE);
  }
  // The resize to a square comes before the widening, so the button's picture is box height by box
  // height and only its hit area takes the full width.
  const double boxHeight = background->get_height();
  button->resize(boxHeight, boxHeight);
  // The hit area spans the header from its left edge; the picture stays at the right end.
  button->set_width(width);
  // With a width of 120 and a frame 20 wide, the offset drops by 100, which draws the picture 100
  // pixels further right.
  button->offset->x -= width - button->frameWidth;
  button->set_x(0);
  if (button->label) button->label->offset->x += button->offset->x;
  if (!text) {
    // The text takes the box's width rather than `width`, so a caller's own box decides it.
    text = make<KtUIText>(0, 0, vellum::core::Num::toInt(background->get_width()));
  }
  // Position and colour are set on a text passed in as well, replacing what the caller gave it.
  text->set_x(2);
  text->set_y(4);
  text->set_color(0xFF000000u);
  add(background);
  add(button);
  add(text);
}

void KtUIDropDownHeader::destroy() {
  KtUIGroup::destroy();
  background = KtDestroyUtil::destroy(background);
  text = KtDestroyUtil::destroy(text);
  button = KtDestroyUtil::destroy(button);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIDropDownHeader, "kite.addons.ui.KtUIDropDownHeader",
                    kite::group::KtTypedSpriteGroupBase) {
  c.field("background", &KtUIDropDownHeader::background)
      .field("text", &KtUIDropDownHeader::text)
      .field("button", &KtUIDropDownHeader::button)
      .constructor();
}
