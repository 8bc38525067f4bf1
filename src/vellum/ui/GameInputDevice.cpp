/*
 * Keeps a device's list of controls and answers their reads. A control's get_value calls
 * sampleControl here, which in the base class returns the value stored in that same control. Each
 * control points back to its device with a plain pointer, so the device clears it before letting
 * the control go.
 */
#include "vellum/ui/GameInputDevice.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(vellum::ui::GameInputDevice, "vellum.ui.GameInputDevice",
                    vellum::core::Object) {
  c.accessor("id", &GameInputDevice::get_id)
      .accessor("name", &GameInputDevice::get_name)
      .accessor("enabled", &GameInputDevice::get_enabled, &GameInputDevice::set_enabled)
      .accessor("numControls", &GameInputDevice::get_numControls)
      .method("getControlAt", &GameInputDevice::getControlAt);
}

namespace vellum::ui {

namespace {
struct StandardControl {
  const char* id;
  double minValue;
};
// The position in this table becomes the control's index, so reordering renumbers the controls:
// BUTTON_A, after six axes, gets 6. Too few entries would still compile and leave null ids.
constexpr StandardControl kStandard[GameInputDevice::STANDARD_CONTROLS] = {
    {"AXIS_LEFTX", -1},
    {"AXIS_LEFTY", -1},
    {"AXIS_RIGHTX", -1},
    {"AXIS_RIGHTY", -1},
    {"AXIS_TRIGGERLEFT", 0},
    {"AXIS_TRIGGERRIGHT", 0},
    {"BUTTON_A", 0},
    {"BUTTON_B", 0},
    {"BUTTON_X", 0},
    {"BUTTON_Y", 0},
    {"BUTTON_BACK", 0},
    {"BUTTON_GUIDE", 0},
    {"BUTTON_START", 0},
    {"BUTTON_LEFTSTICK", 0},
    {"BUTTON_RIGHTSTICK", 0},
    {"BUTTON_LEFTSHOULDER", 0},
    {"BUTTON_RIGHTSHOULDER", 0},
    {"BUTTON_DPAD_UP", 0},
    {"BUTTON_DPAD_DOWN", 0},
    {"BUTTON_DPAD_LEFT", 0},
    {"BUTTON_DPAD_RIGHT", 0},
};
}  // namespace

GameInputDevice::~GameInputDevice() {
  // A control kept by someone else must not reach a freed device.
  for (auto& control : _controls) control->_device = nullptr;
}

void GameInputDevice::init(std::string id, std::string name) {
  _id = std::move(id);
  _name = std::move(name);
}

core::Ref<GameInputControl> GameInputDevice::getControlAt(int32_t index) const {
  if (index < 0 || index >= get_numControls()) return nullptr;
  return _controls[static_cast<size_t>(index)];
}

core::Ref<GameInputControl> GameInputDevice::addControl(std::string id, double minValue,
                                                        double maxValue) {
  auto control =
      core::make<GameInputControl>(this, get_numControls(), std::move(id), minValue, maxValue);
  _controls.push_back(control);
  // Any control added singly ends the standard layout, which is why addStandardControls sets the
  // flag only after its loop.
  _standardLayout = false;
  return control;
}

void GameInputDevice::addStandardControls() {
  // Old controls still held elsewhere are detached first and read 0 from then on.
  for (auto& control : _controls) control->_device = nullptr;
  _controls.clear();
  for (const auto& c : kStandard) addControl(c.id, c.minValue, 1);
  _standardLayout = true;
}

void GameInputDevice::setControlValue(int32_t index, double value) {
  if (auto control = getControlAt(index)) control->set_value(value);
}

double GameInputDevice::sampleControl(int32_t index) const {
  return storedValue(index);
}

// Reads _value directly, since get_value would come back through sampleControl and recurse without
// end.
double GameInputDevice::storedValue(int32_t index) const {
  if (index < 0 || index >= get_numControls()) return 0;
  return _controls[static_cast<size_t>(index)]->_value;
}

}  // namespace vellum::ui
