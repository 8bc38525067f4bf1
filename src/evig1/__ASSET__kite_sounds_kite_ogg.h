#pragma once

#include "loom/utils/Bytes.h"

// The engine's sound "kite/sounds/kite.ogg": the Ogg Vorbis file embedded in the program,
// byte for byte; no bytes while the program carries no such resource.
class __ASSET__kite_sounds_kite_ogg : public loom::utils::Bytes {
  VELLUM_CLASS(__ASSET__kite_sounds_kite_ogg)
 public:
  static constexpr const char* resourceName = "__ASSET__:file___ASSET__kite_sounds_kite_ogg";
  void init();
};
