#pragma once

#include <cstdint>

#include "kite/input/KtInput.h"
#include "kite/input/actions/KtActionInputDigital.h"

namespace kite::input::actions {

// A Steam controller's digital action, by its action handle, on one controller handle or the
// first active one. The hooks report no controller, so its record stays released and only
// the released trigger is met.
class KtActionInputDigitalSteam : public KtActionInputDigital {
  VELLUM_CLASS(KtActionInputDigitalSteam)
 public:
  void init(int32_t actionHandle = -1, int32_t trigger = 2,
            int32_t controllerHandle = KtInputDeviceID::FIRST_ACTIVE);

  vellum::core::Ref<kite::input::KtInput> steamInput;

  void update() override;
  bool check(KtAction* action) override;
  // Whether the controller reports this input's action as active and on; the record is left
  // alone.
  virtual bool getSteamControllerData(int32_t controllerHandle) const;
};

}  // namespace kite::input::actions
