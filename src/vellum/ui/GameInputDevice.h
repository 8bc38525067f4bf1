#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/ui/GameInputControl.h"

namespace vellum::ui {

// One game controller as the game-input service lists it: a name, an enabled flag and its
// controls, numbered from 0. The base device is scriptable (its controls read what was set);
// the platform's controllers derive from it and sample their hardware.
//
// The standard layout numbers the controls as the engine's default controller table
// expects: the six axes first (left stick x, y, right stick x, y, left and right trigger),
// then the fifteen buttons A, B, X, Y, back, guide, start, left and right stick click, left and
// right shoulder, d-pad up, down, left, right. Nothing else is reported, so no control takes
// an id that the engine keeps for its stick directions.
class GameInputDevice : public core::Object {
  VELLUM_CLASS(GameInputDevice)
 public:
  static constexpr int32_t STANDARD_AXES = 6;
  static constexpr int32_t STANDARD_BUTTONS = 15;
  static constexpr int32_t STANDARD_CONTROLS = STANDARD_AXES + STANDARD_BUTTONS;

  ~GameInputDevice() override;
  void init(std::string id, std::string name);

  const std::string& get_id() const { return _id; }
  const std::string& get_name() const { return _name; }
  bool get_enabled() const { return _enabled; }
  bool set_enabled(bool value) { return _enabled = value; }
  // Whether the controls follow the standard layout above.
  bool get_standardLayout() const { return _standardLayout; }

  int32_t get_numControls() const { return static_cast<int32_t>(_controls.size()); }
  // The control with that index; null outside 0 .. numControls - 1.
  core::Ref<GameInputControl> getControlAt(int32_t index) const;

  // Scripting: appends a control and returns it.
  core::Ref<GameInputControl> addControl(std::string id, double minValue, double maxValue);
  // Scripting: replaces the controls by the standard layout, all at rest.
  void addStandardControls();
  // Scripting: sets the value of the control at the index; ignored outside the list.
  void setControlValue(int32_t index, double value);

  // The value of the control at the index now; 0 outside the list.
  virtual double sampleControl(int32_t index) const;

 protected:
  // The value a scripted control holds.
  double storedValue(int32_t index) const;

 private:
  std::string _id;
  std::string _name;
  bool _enabled = false;
  bool _standardLayout = false;
  std::vector<core::Ref<GameInputControl>> _controls;
};

}  // namespace vellum::ui
