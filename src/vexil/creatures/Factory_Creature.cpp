#include "vexil/creatures/Factory_Creature.h"

#include "kite/addons/ui/U.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "loom/AssetLibrary.h"
#include "vellum/core/Error.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vexil/creatures/CreatureStats.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::editors::EntityGraphics;
using vellum::core::Ref;

void Factory_Creature::clean() {
  Factory_Basic::clean();
}

double Factory_Creature::getSquareScale(double squareSize) {
  return UU::getSquareScale(squareSize, true);
}

Ref<CreatureStats> Factory_Creature::getStats(const std::string&) {
  return nullptr;
}

Ref<EntityGraphics> Factory_Creature::getGraphicSub(const std::string& name,
                                                    const std::string& type,
                                                    const std::shared_ptr<Colors>& colors,
                                                    const std::string& skin,
                                                    const std::string& suffix, bool big, bool,
                                                    bool crop, bool half) {
  const std::string key = type + ":" + name;
  Ref<GameSessionData> session = Main::SESSION;
  Ref<EntityGraphics> g = session ? session->getEntityGraphics(key) : nullptr;
  if (!g) {
    // Names come from data: each must stay one file of its folder.
    const std::string id = "entities/" + type + "/" + name;
    for (const std::string* part : {&type, &name})
      if (!vellum::core::PathCheck::isPlainName(*part, true))
        throw vellum::core::Error("entity \"" + id + "\": \"" + *part +
                                  "\" is not a name inside the entity folders");
    loom::AssetLibrary::checkId("assets/xml/" + id + ".xml");
    auto xml = kite::addons::ui::U::xml(id);
    g = vellum::core::make<EntityGraphics>();
    g->ignoreColor = vellum::core::Dynamic(1);
    g->fromXML(xml);
    if (session) session->setEntityGraphics(key, g);
  }
  std::string skinName = skin;
  if (!suffix.empty()) skinName += "_" + suffix;
  Ref<OmniData> omni = Main::OMNI;
  const bool hd = omni && omni->isSpriteModeHD();
  const std::string cropSuffix = hd ? "_crop_hd" : "_crop";
  if (big)
    skinName += "_big";
  else if (crop && g->hasSkin(skinName + cropSuffix))
    skinName += cropSuffix;
  if (hd) {
    if (g->hasSkin(skinName + "_hd")) skinName += "_hd";
    if (half && g->hasSkin(skinName + "_half")) skinName += "_half";
    g->scaleSmooth = true;
  } else {
    g->scaleSmooth = false;
  }
  g->skinName = skinName;
  if (auto current = g->get_skin()) current->list_colors = colors;
  g->scaleX = g->scaleY = 1;
  return g;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Creature, "com.corvanta.vexil.Factory_Creature",
                    com::corvanta::vexil::Factory_Basic) {
  c.constructor();
}
