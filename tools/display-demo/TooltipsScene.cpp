#include "TooltipsScene.h"

#include <string>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

namespace {

using kite::addons::ui::Anchor;
using kite::addons::ui::KtUITooltip;
using kite::addons::ui::TooltipStyle;
using vellum::core::make;
using vellum::core::Ref;

}  // namespace

void TooltipsState::create() {
  kite::KtG::cameras->set_bgColor(0xFF303844);
  // The program's library (the manifest's files, the arrow image among them) unless one is
  // there already.
  loom::Assets::initialize();

  // A widget stand-in: a flat panel the tooltip points at.
  auto widget = [this](double x, double y, uint32_t colour) {
    auto w = make<kite::KtSprite>(x, y);
    w->makeGraphic(60, 24, colour);
    add(w);
    return w;
  };
  auto box = [this](const Ref<kite::KtSprite>& target, const Ref<Anchor>& anchor,
                    const Ref<TooltipStyle>& style, const std::string& title,
                    const std::string& body, bool arrow = true) {
    auto tip = make<KtUITooltip>(100, 50, anchor, style);
    add(tip);
    tip->show(target, title, body, true, true, arrow);
    return tip;
  };

  // Left of its widget, tops level (the box's own anchor), the built-in look: a title alone.
  box(widget(150, 20, 0xFF5080C0), nullptr, nullptr, "Save", "");

  // Right of its widget: title and body with paddings.
  auto padded = make<TooltipStyle>();
  padded->leftPadding = padded->rightPadding = 6;
  padded->topPadding = padded->bottomPadding = 4;
  padded->bodyOffset = kite::math::KtPoint::get(0, 2);
  box(widget(250, 20, 0xFF50A070),
      make<Anchor>(0, 0, Anchor::RIGHT, Anchor::TOP, Anchor::LEFT, Anchor::TOP), padded, "Load",
      "Opens a saved game.");

  // Above its widget, centred: a thick red border on pale blue.
  auto framed = make<TooltipStyle>();
  framed->borderSize = 2;
  framed->borderColor = static_cast<int32_t>(0xFFC03030u);
  framed->background = 0xD8E8FF;
  framed->leftPadding = framed->rightPadding = framed->topPadding = framed->bottomPadding = 3;
  box(widget(60, 200, 0xFFC0A040),
      make<Anchor>(0, 0, Anchor::CENTER, Anchor::TOP, Anchor::CENTER, Anchor::BOTTOM), framed,
      "Attack", "Strikes the nearest foe.");

  // Below its widget: a body alone, no border.
  auto plain = make<TooltipStyle>();
  plain->borderSize = 0;
  plain->background = 0xF0F0F0;
  plain->leftPadding = plain->rightPadding = 4;
  plain->topPadding = plain->bottomPadding = 2;
  box(widget(210, 150, 0xFF9060C0),
      make<Anchor>(0, 0, Anchor::LEFT, Anchor::BOTTOM, Anchor::LEFT, Anchor::TOP), plain, "",
      "Below, no border.");

  // Right of its widget, offset down, without its arrow.
  auto noArrow = make<TooltipStyle>();
  noArrow->leftPadding = noArrow->rightPadding = 4;
  box(widget(250, 100, 0xFF40A0A0),
      make<Anchor>(0, 6, Anchor::RIGHT, Anchor::TOP, Anchor::LEFT, Anchor::TOP), noArrow,
      "Quiet", "", false);

  // Off the bottom-right corner of its widget: beside it on neither axis, so no arrow.
  box(widget(260, 250, 0xFFA06040),
      make<Anchor>(0, 0, Anchor::RIGHT, Anchor::BOTTOM, Anchor::LEFT, Anchor::TOP), nullptr,
      "Corner", "No side faces the widget.");
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::TooltipsState, "displayDemo.TooltipsState", kite::KtState) {
  c.constructor();
}
