#include "UIButtonsScene.h"

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/ButtonLabelStyle.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vexil/util/UU.h"

namespace displayDemo {

namespace {

using kite::addons::ui::ButtonLabelStyle;
using kite::addons::ui::KtUIAssets;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUISpriteButton;
using kite::addons::ui::KtUIText;
using vellum::core::make;
using vellum::core::Ref;

Ref<ButtonLabelStyle> style(uint32_t colour) {
  return make<ButtonLabelStyle>(nullptr, std::nullopt, colour, nullptr);
}

}  // namespace

void UIButtonsState::create() {
  KtUIState::create();
  set_bgColor(0xFF283038);
  // The program's library (the stock images) unless one is there already.
  loom::Assets::initialize();
  // Label buttons of several sizes.
  auto small = make<KtUIButton>(16.0, 16.0, std::string("Small"));
  small->resize(56, 18);
  add(small);
  add(make<KtUIButton>(20.0, 50.0, std::string("Default")));
  auto wide = make<KtUIButton>(84.0, 12.0, std::string("A wide one"));
  wide->resize(130, 26);
  add(wide);
  auto tall = make<KtUIButton>(226.0, 12.0, std::string("Tall"));
  tall->resize(70, 44);
  add(tall);
  // A toggle button on the stock toggle image, its label styled toggled.
  auto toggle = make<KtUIButton>(20.0, 90.0, std::string("Toggle"));
  toggle->loadGraphicSlice9(std::nullopt, 100, 22, std::nullopt, 0, -1, true);
  toggle->up_toggle_style = style(0xFFFFFF);
  toggle->over_toggle_style = style(0xFFFF80);
  add(toggle);
  // A label styled per state, with a border when pressed.
  auto styled = make<KtUIButton>(140.0, 90.0, std::string("Styled"));
  styled->resize(100, 22);
  styled->up_style = style(0x203060);
  styled->over_style = style(0xC03020);
  styled->down_style = make<ButtonLabelStyle>(
      nullptr, std::nullopt, 0xFFFFFFu,
      make<kite::addons::ui::BorderDef>(kite::text::KtTextBorderStyle::OUTLINE,
                                        kite::util::KtColor(0xFF000000u)));
  add(styled);
  // An icon stamped into every frame, at the left.
  auto icon = make<KtUIButton>(20.0, 130.0, std::string("  Icon"));
  icon->resize(90, 22);
  icon->addIcon(make<kite::KtSprite>(0.0, 0.0, kite::system::KtGraphicAsset(
                                                    std::string(KtUIAssets::IMG_CHECK_MARK))),
                6, 3, false);
  add(icon);
  // A sprite button whose label is a group: a box with a plus centred on it.
  auto group = make<kite::group::KtSpriteGroup>();
  group->add(make<kite::KtSprite>(0.0, 0.0,
                                  kite::system::KtGraphicAsset(std::string(KtUIAssets::IMG_BOX))));
  group->add(make<kite::KtSprite>(
      0.0, 0.0, kite::system::KtGraphicAsset(std::string(KtUIAssets::IMG_PLUS))));
  auto sprite = make<KtUISpriteButton>(130.0, 130.0, group);
  sprite->resize(40, 28);
  add(sprite);
  // A disabled button: dimmed, and deaf to the pointer.
  auto disabled = make<KtUIButton>(190.0, 130.0, std::string("Disabled"));
  disabled->resize(100, 22);
  com::corvanta::vexil::UU::setButtonEnabled(disabled, false);
  add(disabled);
}

void UIButtonsState::getEvent(const std::string& name, const Sender&,
                              const vellum::core::Dynamic& data, const Params&) {
  // The layout's own end of loading is not a button's.
  if (name == "finish_load") return;
  if (onEvent) onEvent("event " + name + " " + data.toString());
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::UIButtonsState, "displayDemo.UIButtonsState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
