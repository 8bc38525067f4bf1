#pragma once

#include <optional>
#include <string>

#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/StickInput.h"

namespace kite::addons::ui {

// One half of one stick axis as a multi-input, pressed while the axis is beyond the pad's
// dead zone on that side. Combos and forbiddens are gamepad button ids, tested as for a button.
class KtMultiGamepadAnalogStick : public KtMultiGamepad {
 public:
  void init(const vellum::core::Ref<kite::input::gamepad::KtGamepad>& pad,
            const vellum::core::Ref<StickInput>& stick, const Codes& combos = nullptr,
            const Codes& forbiddens = nullptr);

  vellum::core::Ref<StickInput> sInput;

  // "left_analog_stick_x_minus" and its seven siblings, in any case; none for anything else.
  static vellum::core::Ref<StickInput> getStickInput(const std::optional<std::string>& name);

  void destroy() override;
  bool checkJustPressed() override;
  bool checkJustReleased() override;
  bool checkPressed() override;

 private:
  // The stick is one of the two, so the axis lists mean something.
  bool onStick() const;
  bool beyondDeadZone();
};

}  // namespace kite::addons::ui
