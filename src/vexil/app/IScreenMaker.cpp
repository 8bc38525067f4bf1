/*
 * Keeps one unowned pointer to the screen maker; a later install replaces an earlier one.
 */
#include "vexil/app/IScreenMaker.h"

#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

namespace {
// Constant initialisation sets this before any static initialiser runs, so an early install is not
// reset.
constinit IScreenMaker* installed = nullptr;
}  // namespace

IScreenMaker& IScreenMaker::get() {
  if (!installed) throw vellum::core::Error("IScreenMaker: no screen maker installed");
  return *installed;
}

void IScreenMaker::install(IScreenMaker& maker) {
  installed = &maker;
}

}  // namespace com::corvanta::vexil
