#pragma once

#include <optional>
#include <string>

#include "kite/editors/EntityGraphics.h"
#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"

namespace com::corvanta::vexil {

// The base of the parameter records the battle factories build actors from: a name and the
// graphics definition the actor is drawn from.
class EntityParams : public vellum::core::Object, public IDestroyable {
  VELLUM_CLASS(EntityParams)

 public:
  std::optional<std::string> name;
  // Owned.
  vellum::core::Ref<kite::editors::EntityGraphics> graphics;

  // Destroys and drops the graphics (a missing one is skipped); the name stays. Safe twice.
  void destroy() override;
};

}  // namespace com::corvanta::vexil
