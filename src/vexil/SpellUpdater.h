#pragma once

#include <string>

#include "kite/KtSprite.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A running spell visual: the sprite it drives in the battlefield's overlay and the darkening
// cover it may show. Subclasses move the sprite and set `finished` once the visual is over.
class SpellUpdater : public vellum::core::Object {
 public:
  std::string name;
  vellum::core::Ref<kite::KtSprite> obj;
  vellum::core::Ref<kite::KtSprite> dark;
  bool finished = false;

  virtual void update(double elapsed) { (void)elapsed; }
  // The sprite is the visual's own.
  virtual void destroy() {
    if (obj) obj->destroy();
    obj = nullptr;
    dark = nullptr;
  }
};

}  // namespace com::corvanta::vexil
