/*
 * Registers CharacterSave for reflection with its handle and class id; _colors is not among the
 * registered fields.
 */
#include "vexil/CharacterSave.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(com::corvanta::vexil::CharacterSave, "com.corvanta.vexil.CharacterSave",
                    vellum::core::Object) {
  c.field("_handle", &CharacterSave::_handle)
      .field("_charClass", &CharacterSave::_charClass)
      .constructor();
}
