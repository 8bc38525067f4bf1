#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/input/actions/KtSteamControllerMetadata.h"

namespace kite::input::actions {

// The hooks through which the action inputs and the register would reach Steam controllers.
// No controller service is linked: every answer means that nothing is there (-1, no data, an
// empty list, false flags).
class KtSteamController {
 public:
  KtSteamController() = delete;

  struct DigitalActionData {
    bool bActive = false;
    bool bState = false;
  };
  struct AnalogActionData {
    bool bActive = false;
    double x = 0;
    double y = 0;
  };

  // The known controllers; init makes it a new empty list and nothing adds to it.
  static inline std::vector<vellum::core::Ref<KtSteamControllerMetadata>> controllers;

  static void init() { controllers.clear(); }
  static void clear() {}
  static int32_t getActionSetHandle(const std::string& /*name*/) { return -1; }
  static int32_t getCurrentActionSet(int32_t /*controller*/) { return -1; }
  static void activateActionSet(int32_t /*controller*/, int32_t /*actionSet*/) {}
  static int32_t getFirstActiveHandle() { return -1; }
  static std::vector<int32_t> getConnectedControllers() { return {}; }
  static std::optional<AnalogActionData> getAnalogActionData(int32_t /*controller*/,
                                                             int32_t /*action*/) {
    return std::nullopt;
  }
  static DigitalActionData getDigitalActionData(int32_t /*controller*/, int32_t /*action*/) {
    return {};
  }
  static int32_t getAnalogActionHandle(const std::string& /*name*/) { return -1; }
  static int32_t getDigitalActionHandle(const std::string& /*name*/) { return -1; }
};

}  // namespace kite::input::actions
