#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite::input::gamepad::mappings {

// A Wii remote alone, with a nunchuk or with a classic controller; the tilt axes carry motion.
// getID and getRawID use the lookups of the current attachment; each lookup can also be
// called directly.
class WiiRemoteMapping : public KtGamepadMapping {
  VELLUM_CLASS(WiiRemoteMapping)
 public:
  void initValues() override;
  int32_t getID(int32_t rawID) override;
  int32_t getRawID(int32_t id) override;
  bool isAxisForMotion(int32_t axisID) override;
  bool isAxisFlipped(int32_t axisID) override;
  KtGamepadAttachment set_attachment(KtGamepadAttachment value) override;

  virtual int32_t getIDClassicController(int32_t rawID);
  virtual int32_t getIDNunchuk(int32_t rawID);
  virtual int32_t getIDDefault(int32_t rawID);
  virtual int32_t getRawClassicController(int32_t id);
  virtual int32_t getRawNunchuk(int32_t id);
  virtual int32_t getRawDefault(int32_t id);
};

}  // namespace kite::input::gamepad::mappings
