/*
 * Registers the updater class for reflection with a constructor and no fields.
 */
#include "kite/input/actions/KtSteamUpdater.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtSteamUpdater, "kite.input.actions.KtSteamUpdater",
                    vellum::core::Object) {
  c.constructor();
}
