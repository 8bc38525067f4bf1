#pragma once

#include <optional>
#include <string>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::editors {

// An entity graphics definition: what an entity sprite is drawn from. Only its name and
// drawing settings so far; skins, animations and the XML form come with the skins.
class EntityGraphics : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(EntityGraphics)

 public:
  std::optional<std::string> name;
  std::string skinName;
  // Where the pixel palette is first looked for; never carried by copy.
  std::string remotePath;
  double scaleX = 1.0;
  double scaleY = 1.0;
  bool scaleSmooth = true;
  bool scaleWithHardware = false;
  // Shared, not owned.
  vellum::core::Dynamic ignoreColor;

  // Empties the texts and drops ignoreColor; safe twice.
  void destroy() override;
  // A new definition with this one's name and settings (ignoreColor shared), remotePath empty.
  virtual vellum::core::Ref<EntityGraphics> copy();
};

}  // namespace kite::editors
