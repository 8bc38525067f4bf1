/*
 * Sets up through the base class alone and registers the class for reflection; the name is left to
 * whoever makes the map.
 */
#include "vexil/util/KtNamedTilemap.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void KtNamedTilemap::init() { KtTilemap::init(); }

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::KtNamedTilemap, "com.corvanta.vexil.KtNamedTilemap",
                    kite::tile::KtTilemap) {
  c.constructor();
}
