#pragma once

#include "kite/addons/ui/KtBaseMultiInput.h"

namespace kite::addons::ui {

// A keyboard key of the engine hub's keyboard as a multi-input; combos and forbiddens are key
// codes.
class KtMultiKey : public KtBaseMultiInput {
 public:
  void init(int32_t key, const Codes& combos = nullptr, const Codes& forbiddens = nullptr);

  bool checkJustPressed() override;
  bool checkJustReleased() override;
  bool checkPressed() override;
  bool checkCombos(bool state) override;
  bool checkForbiddens(bool state) override;
};

}  // namespace kite::addons::ui
