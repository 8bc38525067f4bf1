#pragma once

#include "kite/addons/ui/KtBaseMultiInput.h"

namespace kite::input::gamepad {
class KtGamepad;
}

namespace kite::addons::ui {

// A gamepad button as a multi-input: a logical input id of one pad, combos and forbiddens
// logical ids too. Without a pad nothing is ever pressed.
class KtMultiGamepad : public KtBaseMultiInput {
 public:
  void init(const vellum::core::Ref<kite::input::gamepad::KtGamepad>& pad, int32_t id,
            const Codes& combos = nullptr, const Codes& forbiddens = nullptr);

  // Re-pointed by the cursor when its pad changes; the engine's manager owns the pad.
  vellum::core::Ref<kite::input::gamepad::KtGamepad> gamepad;

  void destroy() override;
  bool checkJustPressed() override;
  bool checkJustReleased() override;
  bool checkPressed() override;
  bool checkCombos(bool state) override;
  bool checkForbiddens(bool state) override;

 protected:
  // The pad's anyPressed over a shared list; a null list holds nothing.
  bool anyHeld(const Codes& codes);
};

}  // namespace kite::addons::ui
