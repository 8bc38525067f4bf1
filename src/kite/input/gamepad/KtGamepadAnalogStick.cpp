#include "kite/input/gamepad/KtGamepadAnalogStick.h"

#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::KtGamepadAnalogStick,
                    "kite.input.gamepad.KtGamepadAnalogStick", vellum::core::Object) {
  c.field("x", &KtGamepadAnalogStick::x)
      .field("y", &KtGamepadAnalogStick::y)
      .field("rawUp", &KtGamepadAnalogStick::rawUp)
      .field("rawDown", &KtGamepadAnalogStick::rawDown)
      .field("rawLeft", &KtGamepadAnalogStick::rawLeft)
      .field("rawRight", &KtGamepadAnalogStick::rawRight)
      .field("digitalThreshold", &KtGamepadAnalogStick::digitalThreshold);
}

namespace kite::input::gamepad {

void KtGamepadAnalogStick::init(int32_t x_, int32_t y_, const std::optional<Settings>& settings) {
  x = x_;
  y = y_;
  rawUp = rawDown = rawLeft = rawRight = -1;
  digitalThreshold = 0.5;
  mode = KtAnalogToDigitalMode::BOTH;
  if (!settings) return;
  if (settings->up) rawUp = *settings->up;
  if (settings->down) rawDown = *settings->down;
  if (settings->left) rawLeft = *settings->left;
  if (settings->right) rawRight = *settings->right;
  if (settings->threshold) digitalThreshold = *settings->threshold;
  if (settings->mode) mode = *settings->mode;
}

std::string KtGamepadAnalogStick::toString() {
  using kite::util::LabelValuePair;
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
       LabelValuePair::weak("rawUp", rawUp), LabelValuePair::weak("rawDown", rawDown),
       LabelValuePair::weak("rawLeft", rawLeft), LabelValuePair::weak("rawRight", rawRight),
       LabelValuePair::weak("digitalThreshold", digitalThreshold),
       LabelValuePair::weak("mode", vellum::core::Enum<KtAnalogToDigitalMode>::toString(mode))});
}

}  // namespace kite::input::gamepad
