/*
 * Builds puppet sprites in three steps: the name is looked up in the hub's list, the record's
 * graphics are read and prepared with its skin and colours, and a sprite is made from them at the
 * screen's scale. The hub must be handed over through init first, since without it no record is
 * found and no sprite is made. The graphics object is shared between calls, so its scale is
 * written anew for the sprite instead of being taken as an earlier call left it.
 */
#include "vexil/creatures/Factory_Puppet.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySprite.h"
#include "vellum/core/Reflect.h"
#include "vexil/creatures/EntityGraphicsReader.h"
#include "vexil/creatures/PuppetEntry.h"
#include "vexil/data/OmniData.h"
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
  Ref<EntityGraphics> g = EntityGraphicsReader::read(
      "puppets", graphic,
      [](const std::string&, const std::string& part) {
        return "puppet graphic \"" + part + "\" is not a name inside the puppets' folder";
      },
      true);
  if (!g) return nullptr;
  const bool hd = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
  EntityGraphicsReader::prepare(*g, skin, hd, false, colors);
  return g;
}

Ref<kite::editors::EntitySprite> Factory_Puppet::get(const std::string& name) {
  auto entry = getEntry(name);
  if (!entry) return nullptr;
  auto g = getGraphic(entry->graphic, entry->colors, entry->skin);
  if (!g) return nullptr;
  // The original style takes a whole factor: a screen height of 1080 gives trunc(2.16) = 2, and
  // 720 gives 1.
  const double s = OmniData::OMNI && OmniData::OMNI->isSpriteModeHD()
                       ? UU::pt1200(1)
                       : std::trunc(kite::KtG::height / 500.0);
  // Must follow getGraphic, which leaves the shared graphics at scale 1.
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
