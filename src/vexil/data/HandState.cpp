/*
 * Answers which device leads, from the stored options alone. A choice needs the mark, a written
 * device option and a known device name; padInForce reads only the name, so it also holds for a
 * pad that was merely pressed last.
 */
#include "vexil/data/HandState.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

bool HandState::deviceChosen(OptionsData& options) {
  const std::string device = options.getString(DEVICE);
  return options.getBool(DEVICE_CHOSEN) && !options.isUnwritten(DEVICE) &&
         (device == "keyboard" || device == "gamepad");
}

bool HandState::keyboardChosen(OptionsData& options) {
  return deviceChosen(options) && options.getString(DEVICE) == "keyboard";
}

bool HandState::padInForce(OptionsData& options) { return options.getString(DEVICE) == "gamepad"; }

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::HandState, "com.corvanta.vexil.HandState",
                    vellum::core::Object) {
  c.constructor();
}
