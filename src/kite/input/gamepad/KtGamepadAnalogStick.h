#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/input/gamepad/KtAnalogToDigitalMode.h"
#include "vellum/core/Object.h"

namespace kite::input::gamepad {

// Which two raw axes form a stick, which raw button ids stand for its four digital
// directions (-1: none), and when a direction counts as pushed. A plain shared value.
class KtGamepadAnalogStick : public vellum::core::Object {
  VELLUM_CLASS(KtGamepadAnalogStick)
 public:
  struct Settings {
    std::optional<int32_t> up = std::nullopt;
    std::optional<int32_t> down = std::nullopt;
    std::optional<int32_t> left = std::nullopt;
    std::optional<int32_t> right = std::nullopt;
    std::optional<double> threshold = std::nullopt;
    std::optional<KtAnalogToDigitalMode> mode = std::nullopt;
  };

  void init(int32_t x, int32_t y, const std::optional<Settings>& settings = std::nullopt);

  int32_t x = 0;
  int32_t y = 0;
  int32_t rawUp = -1;
  int32_t rawDown = -1;
  int32_t rawLeft = -1;
  int32_t rawRight = -1;
  // A direction is pressed when its side's value rises strictly above this.
  double digitalThreshold = 0.5;
  KtAnalogToDigitalMode mode = KtAnalogToDigitalMode::BOTH;

  std::string toString() override;
};

}  // namespace kite::input::gamepad
