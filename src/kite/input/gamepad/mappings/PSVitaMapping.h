#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite::input::gamepad::mappings {

// The PS Vita; its sticks' y axes are flipped.
class PSVitaMapping : public KtGamepadMapping {
  VELLUM_CLASS(PSVitaMapping)
 public:
  void initValues() override;
  int32_t getID(int32_t rawID) override;
  int32_t getRawID(int32_t id) override;
  bool isAxisFlipped(int32_t axisID) override;
};

}  // namespace kite::input::gamepad::mappings
