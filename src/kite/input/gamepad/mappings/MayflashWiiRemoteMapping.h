#pragma once

#include "kite/input/gamepad/mappings/KtGamepadMapping.h"

namespace kite::input::gamepad::mappings {

// A Wii remote on a Mayflash adapter, alone, with a nunchuk (which reports a pointer) or with a
// classic controller. getID and getRawID use the lookups of the current attachment; each lookup can
// also be called directly.
class MayflashWiiRemoteMapping : public KtGamepadMapping {
  VELLUM_CLASS(MayflashWiiRemoteMapping)
 public:
  void initValues() override;
  int32_t getID(int32_t rawID) override;
  int32_t getRawID(int32_t id) override;
  KtGamepadAttachment set_attachment(KtGamepadAttachment value) override;

  virtual int32_t getIDClassicController(int32_t rawID);
  virtual int32_t getIDNunchuk(int32_t rawID);
  virtual int32_t getIDDefault(int32_t rawID);
  virtual int32_t getRawClassicController(int32_t id);
  virtual int32_t getRawNunchuk(int32_t id);
  virtual int32_t getRawDefault(int32_t id);
};

}  // namespace kite::input::gamepad::mappings
