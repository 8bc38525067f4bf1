#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite::input::gamepad::mappings {

// MFi pads; the trigger axes are not mapped back to ids.
class MFiMapping : public KtGamepadMapping {
  VELLUM_CLASS(MFiMapping)
 public:
  void initValues() override;
  int32_t getID(int32_t rawID) override;
  int32_t getRawID(int32_t id) override;
};

}  // namespace kite::input::gamepad::mappings
