#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite::input::gamepad::mappings {

// PS4 pads; the trigger axes and the touchpad click are not mapped back to ids.
class PS4Mapping : public KtGamepadMapping {
  VELLUM_CLASS(PS4Mapping)
 public:
  void initValues() override;
  int32_t getID(int32_t rawID) override;
  int32_t getRawID(int32_t id) override;
};

}  // namespace kite::input::gamepad::mappings
