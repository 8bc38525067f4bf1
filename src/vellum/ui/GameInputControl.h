#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace vellum::ui {

class GameInputDevice;

// One button or axis of a game-input device. Sticks read -1 to 1 (down and right positive),
// triggers 0 to 1, buttons 0 or 1.
class GameInputControl : public core::Object {
  VELLUM_CLASS(GameInputControl)
 public:
  void init(GameInputDevice* device, int32_t index, std::string id, double minValue = 0,
            double maxValue = 1);

  // The control's value now: the device samples it (a real controller reads its hardware
  // state, a scripted one the value last set). 0 once the device is gone.
  double get_value() const;
  // Scripted devices: the value the next read gives.
  void set_value(double value);

  const std::string& get_id() const { return _id; }
  int32_t get_index() const { return _index; }
  double get_minValue() const { return _minValue; }
  double get_maxValue() const { return _maxValue; }
  // The device this control belongs to; null once it is gone.
  GameInputDevice* get_device() const { return _device; }

 private:
  friend class GameInputDevice;
  GameInputDevice* _device = nullptr;  // the device owns its controls
  int32_t _index = 0;
  std::string _id;
  double _minValue = 0;
  double _maxValue = 1;
  double _value = 0;
};

}  // namespace vellum::ui
