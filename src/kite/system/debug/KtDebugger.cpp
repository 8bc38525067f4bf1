/*
 * Registers the empty debugger sprite for reflection, with a constructor without arguments.
 */
#include "kite/system/debug/KtDebugger.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::system::debug::KtDebugger, "kite.system.debug.KtDebugger",
                    vellum::display::Sprite) {
  c.constructor();
}
