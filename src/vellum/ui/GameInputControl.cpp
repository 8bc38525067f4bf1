/*
 * Reading a control asks its device for the sample at the control's index, while writing only
 * stores a number, which the base device's sampling hands back.
 */
#include "vellum/ui/GameInputControl.h"

#include "vellum/core/Reflect.h"
#include "vellum/ui/GameInputDevice.h"

VELLUM_DEFINE_CLASS(vellum::ui::GameInputControl, "vellum.ui.GameInputControl",
                    vellum::core::Object) {
  c.accessor("value", &GameInputControl::get_value, &GameInputControl::set_value)
      .accessor("id", &GameInputControl::get_id)
      .accessor("minValue", &GameInputControl::get_minValue)
      .accessor("maxValue", &GameInputControl::get_maxValue);
}

namespace vellum::ui {

void GameInputControl::init(GameInputDevice* device, int32_t index, std::string id, double minValue,
                            double maxValue) {
  _device = device;
  _index = index;
  _id = std::move(id);
  _minValue = minValue;
  _maxValue = maxValue;
}

double GameInputControl::get_value() const {
  return _device ? _device->sampleControl(_index) : 0.0;
}

// Stored as given, not clamped to minValue and maxValue; a device that overrides sampleControl
// decides whether it is ever read.
void GameInputControl::set_value(double value) {
  _value = value;
}

}  // namespace vellum::ui
