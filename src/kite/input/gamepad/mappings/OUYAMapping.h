#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite::input::gamepad::mappings {

// OUYA pads, which have no back or start button.
class OUYAMapping : public KtGamepadMapping {
  VELLUM_CLASS(OUYAMapping)
 public:
  void initValues() override;
  int32_t getID(int32_t rawID) override;
  int32_t getRawID(int32_t id) override;
};

}  // namespace kite::input::gamepad::mappings
