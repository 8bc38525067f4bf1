/*
 * Ties a text field, a plus button and a minus button to one number held between min and max.
 * Clicks and typed text both go through set_value, which clamps the number and rewrites the field,
 * and then through _doCallback, which reports the result to KtUI. Changing the decimals or the
 * percent mode runs set_value again so that the text follows. init makes the parts it was not
 * given and calls set_stack last, since placing them needs all three.
 */
#include "kite/addons/ui/KtUINumericStepper.h"

#include <algorithm>
#include <cmath>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtInputText.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/text/KtText.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/util/KtStringUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

using vellum::core::make;
using vellum::core::Ref;

namespace {

// A square button with the plus or minus image as its label in place of text.
Ref<KtUITypedButton> stockButton(int32_t side, const char* mark) {
  auto button = make<KtUISpriteButton>(0, 0);
  button->loadGraphicSlice9(IKtUIButton::Assets{KtUIAssets::IMG_BUTTON_THIN}, side, side,
                            IKtUIButton::Slices{kite::util::KtStringUtil::toIntArray("2,2,15,15")},
                            0, -1, false, 18, 18, std::nullopt);
  button->set_label(make<KtSprite>(0, 0, kite::system::KtGraphicAsset(mark)));
  return button;
}

}  // namespace

void KtUINumericStepper::init(double x, double y, double stepSize_, double value_, double min_,
                              double max_, int32_t decimals_, int32_t stack_,
                              const Ref<kite::text::KtText>& textField,
                              const Ref<KtUITypedButton>& buttonPlus,
                              const Ref<KtUITypedButton>& buttonMinus, bool isPercent_) {
  KtUIGroup::init(x, y);
  Ref<kite::text::KtText> field = textField;
  if (!field) field = make<KtUIInputText>(0, 0, 25);
  field->set_x(0);
  field->set_y(0);
  text_field = field;
  field->set_text(vellum::core::Num::toText(value_));
  if (auto input = std::dynamic_pointer_cast<KtUIInputText>(field)) {
    input->set_lines(1);
    input->callback = KtInputText::Callback::bind(self<KtUINumericStepper>(),
                                                  &KtUINumericStepper::_onInputTextEvent);
    // Switched off here and on both buttons below, so that the stepper reports a change itself,
    // with its own value and params.
    input->broadcastToKtUI = false;
  }
  stepSize = stepSize_;
  set_decimals(decimals_);
  // The range goes in before the value, because set_value clamps against it. Under an earlier max
  // of 10, a value of 50 would be cut to 10 and stay there when max rose to 100.
  set_min(min_);
  set_max(max_);
  set_value(value_);
  set_isPercent(isPercent_);

  // Stock buttons start one larger than the field's whole height; set_stack later resizes them to
  // suit the stacking.
  const int32_t b0 = static_cast<int32_t>(field->get_height()) + 1;
  button_plus = buttonPlus ? buttonPlus : stockButton(b0, KtUIAssets::IMG_PLUS);
  button_minus = buttonMinus ? buttonMinus : stockButton(b0, KtUIAssets::IMG_MINUS);
  add(field);
  add(button_plus);
  add(button_minus);
  button_plus->onUp->callback =
      vellum::core::Callable<void()>::bind(self<KtUINumericStepper>(), &KtUINumericStepper::_onPlus);
  button_plus->broadcastToKtUI = false;
  button_minus->onUp->callback = vellum::core::Callable<void()>::bind(
      self<KtUINumericStepper>(), &KtUINumericStepper::_onMinus);
  button_minus->broadcastToKtUI = false;
  set_stack(stack_);
}

bool KtUINumericStepper::set_skipButtonUpdate(bool flag) {
  _skipButtonUpdate = flag;
  if (button_plus) button_plus->set_skipButtonUpdate(flag);
  if (button_minus) button_minus->set_skipButtonUpdate(flag);
  return flag;
}

double KtUINumericStepper::set_min(double v) {
  min = v;
  // Raising min above the value pulls the value up with it; otherwise the value and its text are
  // left alone. set_max mirrors this.
  if (min > value) set_value(min);
  return min;
}

double KtUINumericStepper::set_max(double v) {
  max = v;
  if (max < value) set_value(max);
  return max;
}

double KtUINumericStepper::set_value(double v) {
  // NaN, as from text that is no number, keeps the old value, yet the field is still rewritten
  // below and shows that value again.
  if (!std::isnan(v)) {
    value = v;
    if (value < min) value = min;
    // Tested last, so max wins if min is greater than max.
    if (value > max) value = max;
  }
  if (text_field) {
    // Rounding affects the text alone; value keeps its full precision. With one decimal, 0.256
    // shows as "25.6%" in percent mode and as "0.3" otherwise.
    text_field->set_text(isPercent ? decimalize(value * 100, decimals) + "%"
                                   : decimalize(value, decimals));
  }
  return value;
}

std::string KtUINumericStepper::decimalize(double v, int32_t digits) {
  const double m = std::pow(10.0, digits);
  // For 2.346 and 2 digits: 234.6 + 0.5 is floored to 235, giving 2.35. Halves go up for negative
  // numbers too, so -1.5 with no digits becomes -1.
  return vellum::core::Num::toText(std::floor(v * m + 0.5) / m);
}

int32_t KtUINumericStepper::set_decimals(int32_t v) {
  decimals = v < 0 ? 0 : v;
  set_value(value);
  return decimals;
}

bool KtUINumericStepper::set_isPercent(bool flag) {
  isPercent = flag;
  set_value(value);
  return isPercent;
}

int32_t KtUINumericStepper::set_stack(int32_t s) {
  stack = s;
  // The stacking is stored even before the parts exist, but nothing is placed until they do. An
  // unknown stacking leaves the layout as it is.
  if (!text_field || !button_plus || !button_minus) return stack;
  if (s != STACK_VERTICAL && s != STACK_HORIZONTAL) return stack;
  const double o = std::dynamic_pointer_cast<KtUIInputText>(text_field) ? 1 : 0;
  const double fx = text_field->x, fy = text_field->y;
  const double fw = text_field->get_width(), fh = text_field->get_height();
  // For an input field 16 high at y 0, vertical buttons are 9 high: plus covers -1 to 8 and minus
  // 8 to 17, so they meet exactly. Side by side they would be 18 high.
  const int32_t b = s == STACK_VERTICAL ? static_cast<int32_t>(fh * 0.5) + 1
                                        : static_cast<int32_t>(fh) + 2;
  for (const auto& button : {button_plus, button_minus}) {
    if (button->get_height() != b) button->resize(b, b);
  }
  button_plus->set_x(fx + o + fw);
  button_plus->set_y(fy - o);
  if (s == STACK_VERTICAL) {
    button_minus->set_x(fx + o + fw);
    button_minus->set_y(fy + o + (fh - button_minus->get_height()));
  } else {
    button_minus->set_x(button_plus->x + button_plus->get_width());
    button_minus->set_y(button_plus->y);
  }
  return stack;
}

uint32_t KtUINumericStepper::set_color(uint32_t c) {
  color = c;
  if (button_plus) button_plus->set_color(c);
  if (button_minus) button_minus->set_color(c);
  // An input field takes the colour as its background; a plain text takes it as its own colour.
  if (auto input = std::dynamic_pointer_cast<KtInputText>(text_field)) {
    input->set_backgroundColor(c);
  } else if (text_field) {
    text_field->set_color(c);
  }
  return c;
}

void KtUINumericStepper::_onInputTextEvent(const std::string& typed, const std::string&) {
  // An emptied field counts as min.
  const std::string t = typed.empty() ? vellum::core::Num::toText(min) : typed;
  const auto dots = std::count(t.begin(), t.end(), '.');
  // A lone dot at the end means a fraction is still being typed. Setting the value now would
  // rewrite "3." as "3" and lose the dot, so the value and the events wait for the next key.
  if (dots == 1 && t.back() == '.') return;
  set_value(vellum::core::Num::parseFloat(t));
  _doCallback(EDIT_EVENT);
  _doCallback(CHANGE_EVENT);
}

void KtUINumericStepper::_onPlus() {
  // set_value stops the step at the range's end. Both events go out even when the value did not
  // move.
  set_value(value + stepSize);
  _doCallback(CLICK_EVENT);
  _doCallback(CHANGE_EVENT);
}

void KtUINumericStepper::_onMinus() {
  set_value(value - stepSize);
  _doCallback(CLICK_EVENT);
  _doCallback(CHANGE_EVENT);
}

// Callers set the value first, so the event carries the clamped number.
void KtUINumericStepper::_doCallback(const std::string& event) {
  if (broadcastToKtUI)
    KtUI::event(event, self<KtUINumericStepper>(), vellum::core::Dynamic(value), params);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUINumericStepper, "kite.addons.ui.KtUINumericStepper",
                    kite::group::KtTypedSpriteGroupBase) {
  using kite::addons::ui::KtUINumericStepper;
  // The properties go through their setters, so a write by name clamps and updates the text as
  // well, while the plain fields are written directly.
  c.field("button_plus", &KtUINumericStepper::button_plus)
      .field("button_minus", &KtUINumericStepper::button_minus)
      .field("text_field", &KtUINumericStepper::text_field)
      .field("stepSize", &KtUINumericStepper::stepSize)
      .property("decimals", &KtUINumericStepper::decimals, &KtUINumericStepper::set_decimals)
      .property("min", &KtUINumericStepper::min, &KtUINumericStepper::set_min)
      .property("max", &KtUINumericStepper::max, &KtUINumericStepper::set_max)
      .property("value", &KtUINumericStepper::value, &KtUINumericStepper::set_value)
      .property("stack", &KtUINumericStepper::stack, &KtUINumericStepper::set_stack)
      .property("isPercent", &KtUINumericStepper::isPercent, &KtUINumericStepper::set_isPercent)
      .property("params", &KtUINumericStepper::params, &KtUINumericStepper::set_params)
      .property("skipButtonUpdate", &KtUINumericStepper::_skipButtonUpdate,
                &KtUINumericStepper::set_skipButtonUpdate)
      .constructor();
}
