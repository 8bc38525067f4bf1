#include "vexil/creatures/Factory_Puppet.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/EntitySprite.h"
#include "loom/AssetLibrary.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/creatures/PuppetEntry.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::editors::EntityGraphics;
using vellum::core::Ref;

void Factory_Puppet::init(OmniData* omni) {
  ptr_omni = omni;
  data_id = "puppet";
}

Ref<PuppetEntry> Factory_Puppet::getEntry(const std::string& name) {
  if (!ptr_omni || !ptr_omni->list_puppets) return nullptr;
  for (const auto& p : *ptr_omni->list_puppets)
    if (p && p->name == name) return p;
  return nullptr;
}

Ref<EntityGraphics> Factory_Puppet::getGraphic(const std::string& graphic,
                                               const std::shared_ptr<Colors>& colors,
                                               const std::string& skin) {
  const std::string key = "puppets:" + graphic;
  Ref<GameSessionData> session = Main::SESSION;
  Ref<EntityGraphics> g = session ? session->getEntityGraphics(key) : nullptr;
  if (!g) {
    // The graphic name is data: it must stay one file of the puppets' folder.
    const std::string id = "entities/puppets/" + graphic;
    if (!vellum::core::PathCheck::isPlainName(graphic, true))
      throw vellum::core::Error("puppet graphic \"" + graphic +
                                "\" is not a name inside the puppets' folder");
    loom::AssetLibrary::checkId("assets/xml/" + id + ".xml");
    if (!vellum::Assets::exists("assets/xml/" + id + ".xml")) return nullptr;
    g = vellum::core::make<EntityGraphics>();
    g->ignoreColor = vellum::core::Dynamic(1);
    g->fromXML(kite::addons::ui::U::xml(id));
    if (session) session->setEntityGraphics(key, g);
  }
  std::string skinName = skin;
  if (Main::OMNI && Main::OMNI->isSpriteModeHD()) {
    if (g->hasSkin(skinName + "_hd")) skinName += "_hd";
    g->scaleSmooth = true;
  } else {
    g->scaleSmooth = false;
  }
  g->skinName = skinName;
  if (auto current = g->get_skin()) current->list_colors = colors;
  g->scaleX = g->scaleY = 1;
  return g;
}

Ref<kite::editors::EntitySprite> Factory_Puppet::get(const std::string& name) {
  auto entry = getEntry(name);
  if (!entry) return nullptr;
  auto g = getGraphic(entry->graphic, entry->colors, entry->skin);
  if (!g) return nullptr;
  const double s = Main::OMNI && Main::OMNI->isSpriteModeHD()
                       ? UU::pt1200(1)
                       : std::trunc(kite::KtG::height / 500.0);
  g->scaleX = g->scaleY = s;
  // A skin the graphics lack shows nothing (the sprite cannot load it).
  if (!g->get_skin()) return vellum::core::make<kite::editors::EntitySprite>(0.0, 0.0);
  return vellum::core::make<kite::editors::EntitySprite>(0.0, 0.0, g);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Puppet, "com.corvanta.vexil.Factory_Puppet",
                    vellum::core::Object) {
  c.constructor();
}
