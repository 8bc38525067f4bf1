#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite::input::gamepad::mappings {

// Logitech pads in their own numbering (not the platform's standard layout).
class LogitechMapping : public KtGamepadMapping {
  VELLUM_CLASS(LogitechMapping)
 public:
  void initValues() override;
  int32_t getID(int32_t rawID) override;
  int32_t getRawID(int32_t id) override;
};

}  // namespace kite::input::gamepad::mappings
