/*
 * Registers the locale service, its base class and its constructor for reflection.
 */
#include "vexil/util/LexiconEx.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(com::corvanta::vexil::LexiconEx, "com.corvanta.vexil.LexiconEx",
                    lexicon::Lexicon) {
  c.constructor();
}
