/*
 * Registers Tracker as a class derived from Watch, with Window's fromArguments template making its
 * instances from arguments.
 */
#include "kite/system/debug/watch/Tracker.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::system::debug::watch::Tracker, "kite.system.debug.watch.Tracker",
                    kite::system::debug::watch::Watch) {
  using kite::system::debug::watch::Tracker;
  c.constructor(&kite::system::debug::Window::fromArguments<Tracker>);
}
