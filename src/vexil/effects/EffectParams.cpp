/*
 * Fills an effect record by moving its by-value arguments into the fields, and registers the class
 * under EntityParams without a constructor entry.
 */
#include "vexil/effects/EffectParams.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void EffectParams::init(std::optional<std::string> name_, std::optional<std::string> graphic_,
                        ColorList colors_) {
  name = std::move(name_);
  graphic = std::move(graphic_);
  colors = std::move(colors_);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::EffectParams, "com.corvanta.vexil.EffectParams",
                    com::corvanta::vexil::EntityParams) {}
