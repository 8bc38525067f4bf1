#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace kite::input::actions {

// What the hooks would know of one Steam controller; nothing makes one while no controller
// service is linked.
class KtSteamControllerMetadata : public vellum::core::Object {
  VELLUM_CLASS(KtSteamControllerMetadata)
 public:
  int32_t handle = -1;
  int32_t actionSet = -1;
  bool active = false;
};

}  // namespace kite::input::actions
