#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"

#include <array>
#include <string_view>

#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "vellum/core/Ascii.h"

namespace kite::addons::ui {

using kite::input::gamepad::KtGamepad;
using kite::input::gamepad::KtGamepadInputID;
using kite::input::gamepad::lists::KtGamepadAnalogStateList;
using vellum::core::make;
using vellum::core::Ref;

namespace {

struct Direction {
  std::string_view name;
  int32_t id;
  XY axis;
  bool positive;
};

constexpr int32_t LEFT = KtGamepadInputID::LEFT_ANALOG_STICK;
constexpr int32_t RIGHT = KtGamepadInputID::RIGHT_ANALOG_STICK;

constexpr std::array<Direction, 8> DIRECTIONS{{
    {"left_analog_stick_x_minus", LEFT, XY::X, false},
    {"left_analog_stick_x_plus", LEFT, XY::X, true},
    {"left_analog_stick_y_minus", LEFT, XY::Y, false},
    {"left_analog_stick_y_plus", LEFT, XY::Y, true},
    {"right_analog_stick_x_minus", RIGHT, XY::X, false},
    {"right_analog_stick_x_plus", RIGHT, XY::X, true},
    {"right_analog_stick_y_minus", RIGHT, XY::Y, false},
    {"right_analog_stick_y_plus", RIGHT, XY::Y, true},
}};

// The axis's entry of one of the pad's stick state lists.
bool axisState(KtGamepadAnalogStateList& list, const StickInput& s) {
  if (s.id == LEFT) return s.axis == XY::X ? list.get_LEFT_STICK_X() : list.get_LEFT_STICK_Y();
  return s.axis == XY::X ? list.get_RIGHT_STICK_X() : list.get_RIGHT_STICK_Y();
}

}  // namespace

void KtMultiGamepadAnalogStick::init(const Ref<KtGamepad>& pad, const Ref<StickInput>& stick,
                                     const Codes& combos_, const Codes& forbiddens_) {
  sInput = stick;
  KtMultiGamepad::init(pad, stick->id, combos_, forbiddens_);
}

Ref<StickInput> KtMultiGamepadAnalogStick::getStickInput(const std::optional<std::string>& name) {
  if (!name) return nullptr;
  const std::string lower = vellum::core::Ascii::lower(*name);
  for (const Direction& d : DIRECTIONS)
    if (d.name == lower) return make<StickInput>(d.id, d.axis, d.positive);
  return nullptr;
}

void KtMultiGamepadAnalogStick::destroy() {
  KtMultiGamepad::destroy();
  sInput = nullptr;
}

bool KtMultiGamepadAnalogStick::onStick() const {
  return sInput && (sInput->id == LEFT || sInput->id == RIGHT);
}

// Strict on both halves: a value at the dead zone itself is at rest.
bool KtMultiGamepadAnalogStick::beyondDeadZone() {
  const double d = gamepad->get_deadZone();
  const double v = sInput->axis == XY::X ? gamepad->analog->value->getXAxis(sInput->id)
                                         : gamepad->analog->value->getYAxis(sInput->id);
  return sInput->positive ? v > d : v < -d;
}

bool KtMultiGamepadAnalogStick::checkPressed() {
  return gamepad && onStick() && beyondDeadZone();
}

// Only the step in which the axis left its dead zone: a stick swung across from one side to
// the other never passes through rest, so the far half is pressed but never just pressed.
bool KtMultiGamepadAnalogStick::checkJustPressed() {
  return gamepad && onStick() && axisState(*gamepad->analog->justMoved, *sInput) &&
         beyondDeadZone();
}

// Both halves of an axis come back to rest together.
bool KtMultiGamepadAnalogStick::checkJustReleased() {
  return gamepad && onStick() && axisState(*gamepad->analog->justReleased, *sInput);
}

}  // namespace kite::addons::ui
