/*
 * Copies the embedded sound out of the resource table into this object, which starts with no bytes
 * when the table has no entry.
 */
#include "evig1/__ASSET__kite_sounds_beep_ogg.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(__ASSET__kite_sounds_beep_ogg, "__ASSET__kite_sounds_beep_ogg",
                    loom::utils::Bytes) {
  c.constructor();
}

void __ASSET__kite_sounds_beep_ogg::init() {
  const auto* bytes = kite::system::KtResources::get(resourceName);
  loom::utils::Bytes::init(bytes ? *bytes : std::vector<uint8_t>{});
}
