/*
 * Stacks two fill bars and a black mask, and forwards values to them. init builds the parts and
 * fixes their order; the value setters store what they are given and pass it on only while their
 * bar exists.
 */
#include "vexil/ui/LevelUpBar.h"

#include <cmath>
#include <vector>

#include "kite/addons/ui/KtUIBarStyle.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIBar;
using kite::addons::ui::KtUIBarStyle;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The fill list is moved into the style; the empty colour becomes a one-entry list, so it has no
// gradient.
Ref<KtUIBarStyle> barStyle(std::vector<uint32_t> filled, uint32_t empty, uint32_t border) {
  auto s = make<KtUIBarStyle>();
  s->filledColors = std::move(filled);
  s->emptyColors = std::vector<uint32_t>{empty};
  s->chunkSize = 1;
  s->gradRotation = 90;
  s->borderColor = border;
  return s;
}

}  // namespace

void LevelUpBar::init(double x, double y, double width, double height) {
  KtUIGroup::init(x, y);
  auto lower = barStyle({0xFF93CBFF, 0xFF93CBFF, 0xFF0084FF, 0xFF006BCE, 0xFF006BCE}, 0xFF000000,
                        0xFF000000);
  // Transparent where empty, so the lower bar shows through.
  auto upper = barStyle({0xFF4594FF, 0xFF4594FF, 0xFF0035FF, 0xFF002099, 0xFF002099}, 0x00000000,
                        0x00000000);
  // Fractions are dropped: a width of 120.7 gives bars 120 wide and, from 122.7, a mask 122 wide.
  const auto w = static_cast<int32_t>(std::trunc(width));
  const auto h = static_cast<int32_t>(std::trunc(height));
  _oldBar = make<KtUIBar>(0.0, 0.0, kite::ui::KtBarFillDirection::LEFT_TO_RIGHT, w, h, nullptr,
                          std::string(), 0.0, 1.0, true);
  _newBar = make<KtUIBar>(0.0, 0.0, kite::ui::KtBarFillDirection::LEFT_TO_RIGHT, w, h, nullptr,
                          std::string(), 0.0, 1.0, true);
  _oldBar->set_style(upper);
  _newBar->set_style(lower);
  _brightMask = make<kite::KtSprite>(0.0, 0.0);
  _brightMask->makeGraphic(static_cast<int32_t>(std::trunc(width + 2)),
                           static_cast<int32_t>(std::trunc(height + 2)), 0xFF000000);
  _brightMask->set_alpha(0);
  // The order added is the order drawn: with old 0.3 and new 0.5, the darker bar covers the
  // lighter up to 0.3, and the lighter shows from there to 0.5.
  add(_newBar);
  add(_oldBar);
  add(_brightMask);
}

double LevelUpBar::set_oldValue(double value) {
  oldValue = value;
  if (_oldBar) _oldBar->set_value(value);
  return oldValue;
}

double LevelUpBar::set_newValue(double value) {
  newValue = value;
  if (_newBar) _newBar->set_value(value);
  return newValue;
}

double LevelUpBar::get_darkness() { return _brightMask ? _brightMask->alpha : 0; }

double LevelUpBar::set_darkness(double value) {
  if (!_brightMask) return value;
  _brightMask->set_alpha(value);
  // Tests the alpha the mask kept, not the argument, so -0.2, held at 0, hides the mask too.
  _brightMask->set_visible(_brightMask->alpha != 0);
  return value;
}

void LevelUpBar::destroy() {
  // The base runs first, while these references still hold the parts; afterwards the null tests in
  // the accessors take over.
  KtUIGroup::destroy();
  _brightMask = nullptr;
  _oldBar = nullptr;
  _newBar = nullptr;
}

}  // namespace com::corvanta::vexil
