#include "kite/editors/EntityGraphics.h"

#include "kite/editors/EntitySkin.h"
#include "vellum/core/Reflect.h"

namespace kite::editors {

void EntityGraphics::destroy() {
  if (map_skins) {
    for (auto& [key, skin] : *map_skins)
      if (skin) skin->destroy();
    map_skins = nullptr;
  }
  name = std::string();
  skinName.clear();
  remotePath.clear();
  ignoreColor = nullptr;
}

void EntityGraphics::getAnimsFromXML(const vellum::xml::XmlElement&) {}

vellum::core::Ref<EntityGraphics> EntityGraphics::copy() {
  auto g = vellum::core::make<EntityGraphics>();
  g->name = name;
  g->scaleX = scaleX;
  g->scaleY = scaleY;
  g->scaleSmooth = scaleSmooth;
  g->scaleWithHardware = scaleWithHardware;
  g->ignoreColor = ignoreColor;
  g->skinName = skinName;
  return g;
}

}  // namespace kite::editors

VELLUM_DEFINE_CLASS(kite::editors::EntityGraphics, "kite.editors.EntityGraphics",
                    vellum::core::Object) {
  c.field("skinName", &EntityGraphics::skinName)
      .field("scaleX", &EntityGraphics::scaleX)
      .field("scaleY", &EntityGraphics::scaleY)
      .constructor();
}
