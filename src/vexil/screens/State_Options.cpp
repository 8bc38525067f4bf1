#include "vexil/screens/State_Options.h"

#include "vellum/core/Reflect.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil {

void State_Options::init(std::shared_ptr<OptionsArray> options, enums::GameState kind,
                         const vellum::core::Ref<kite::math::KtPoint>& offset) {
  KtUIPopup::init();
  optionsArray = options ? std::move(options) : std::make_shared<OptionsArray>();
  from = kind;
  uiOffset = offset;
  if (offset) set_offset(offset);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Options, "com.corvanta.vexil.State_Options",
                    kite::addons::ui::KtUIPopup) {
  c.constructor();
}
