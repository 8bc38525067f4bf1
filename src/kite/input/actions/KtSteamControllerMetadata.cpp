/*
 * Registers the Steam controller record for reflection: its three data fields can be reached by
 * name, and a constructor entry is included.
 */
#include "kite/input/actions/KtSteamControllerMetadata.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::actions::KtSteamControllerMetadata,
                    "kite.input.actions.KtSteamControllerMetadata", vellum::core::Object) {
  c.field("handle", &KtSteamControllerMetadata::handle)
      .field("actionSet", &KtSteamControllerMetadata::actionSet)
      .field("active", &KtSteamControllerMetadata::active)
      .constructor();
}
