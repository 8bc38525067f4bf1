/*
 * Extends the base bar with a style object that decides how it is painted. Setting a style stores
 * it and runs resize, which repaints from the style's colours, gradients or images and then
 * reapplies range and value. Cloning goes through the same path, and the reflection block at the
 * end exposes the properties by name.
 */
#include "kite/addons/ui/KtUIBar.h"

#include "kite/KtG.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

using kite::ui::KtBar;
using kite::ui::KtBarFillDirection;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

void KtUIBar::init(double x_, double y_, KtBarFillDirection direction, int32_t width_,
                   int32_t height_, const Ref<vellum::core::Object>& parent_,
                   const std::string& variable, double min_, double max_, bool showBorder) {
  KtBar::init(x_, y_, direction, width_, height_, parent_, variable, min_, max_, showBorder);
}

// The style is stored before resize because resize reads it; passing the current bar size turns
// the call into a repaint. With a null style resize returns early, so nothing is repainted.
Ref<KtUIBarStyle> KtUIBar::set_style(const Ref<KtUIBarStyle>& value) {
  style = value;
  resize(barWidth, barHeight);
  return value;
}

Ref<vellum::core::DynamicArray> KtUIBar::set_params(const Ref<vellum::core::DynamicArray>& value) {
  return params = value;
}

void KtUIBar::resize(double w, double h) {
  set_width(w);
  set_height(h);
  barWidth = Num::toInt(get_width());
  barHeight = Num::toInt(get_height());
  if (!style) return;
  if (KtG::renderBlit) makeGraphic(barWidth, barHeight, 0x00000000, true);
  const KtUIBarStyle& s = *style;
  const bool showBorder = s.borderColor.has_value();
  const uint32_t border = s.borderColor.value_or(0xFF000000);
  const uint32_t empty = s.emptyColor.value_or(0xFF000000);
  // The red fallback can reach only createImageBar, since createFilledBar runs only when
  // filledColor is set.
  const uint32_t filled = s.filledColor.value_or(0xFFFF0000);
  // These three checks are independent, not exclusive: a style with several sources runs each
  // matching step, in this order.
  if (s.filledColor) createFilledBar(empty, filled, showBorder, border);
  if (s.filledColors)
    createGradientBar(s.emptyColors.value_or(std::vector<uint32_t>{0xFF000000}), *s.filledColors,
                      s.chunkSize.value_or(1), s.gradRotation.value_or(180), showBorder, border);
  if (!s.filledImgSrc.empty())
    createImageBar(s.emptyImgSrc, s.filledImgSrc, empty, filled);
  setRange(min, max);
  set_value(value);
}

Ref<KtSprite> KtUIBar::clone() {
  int32_t w = Num::toInt(get_width());
  int32_t h = Num::toInt(get_height());
  // With a border colour, a 102 by 12 bar passes 100 by 10 and showBorder true to the copy.
  bool showBorder = false;
  if (style && style->borderColor) {
    w -= 2;
    h -= 2;
    showBorder = true;
  }
  auto copy = make<KtUIBar>(x, y, fillDirection, w, h, parent.lock(), parentVariable, min, max,
                            showBorder);
  // Both bars then hold the same style object, so an edit to it is seen by both.
  copy->set_style(style);
  copy->set_value(value);
  return copy;
}

void KtUIBar::destroy() {
  style = nullptr;
  params = nullptr;
  KtBar::destroy();
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIBar, "kite.addons.ui.KtUIBar", kite::ui::KtBar) {
  using kite::addons::ui::KtUIBar;
  c.field("name", &KtUIBar::name)
      .property("style", &KtUIBar::style, &KtUIBar::set_style)
      .property("params", &KtUIBar::params, &KtUIBar::set_params)
      .field("broadcastToKtUI", &KtUIBar::broadcastToKtUI)
      .constructor([](const vellum::core::DynamicArray& args) {
        return kite::ui::KtBar::fromArgs<KtUIBar>(args);
      });
}
