#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite::input::gamepad::mappings {

// XInput pads, and every pad whose model is unknown or whose device reports the standard layout.
class XInputMapping : public KtGamepadMapping {
  VELLUM_CLASS(XInputMapping)
 public:
  void initValues() override;
  int32_t getID(int32_t rawID) override;
  int32_t getRawID(int32_t id) override;
};

}  // namespace kite::input::gamepad::mappings
