#include "vexil/util/LexiconEx.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void LexiconEx::init() {
  lexicon::Lexicon::init();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::LexiconEx, "com.corvanta.vexil.LexiconEx",
                    lexicon::Lexicon) {
  c.constructor();
}
