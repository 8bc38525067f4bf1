/*
 * Registers Watch as a class derived from Window, whose fromArguments template makes its instances
 * from arguments.
 */
#include "kite/system/debug/watch/Watch.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::system::debug::watch::Watch, "kite.system.debug.watch.Watch",
                    kite::system::debug::Window) {
  using kite::system::debug::watch::Watch;
  c.constructor(&kite::system::debug::Window::fromArguments<Watch>);
}
