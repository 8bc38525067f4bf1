/*
 * Destroys the graphics it holds and drops the reference, so a second call does nothing.
 */
#include "vexil/EntityParams.h"

namespace com::corvanta::vexil {

void EntityParams::destroy() {
  if (graphics) graphics->destroy();
  graphics = nullptr;
}

}  // namespace com::corvanta::vexil
