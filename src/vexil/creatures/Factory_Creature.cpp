#include "vexil/creatures/Factory_Creature.h"

#include "kite/editors/EntityGraphics.h"
#include "vellum/core/Reflect.h"
#include "vexil/creatures/CreatureStats.h"
#include "vexil/creatures/EntityGraphicsReader.h"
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
  Ref<EntityGraphics> g = EntityGraphicsReader::read(
      type, name,
      [](const std::string& id, const std::string& part) {
        return "entity \"" + id + "\": \"" + part + "\" is not a name inside the entity folders";
      },
      false);
  std::string skinName = skin;
  if (!suffix.empty()) skinName += "_" + suffix;
  Ref<OmniData> omni = Main::OMNI;
  const bool hd = omni && omni->isSpriteModeHD();
  const std::string cropSuffix = hd ? "_crop_hd" : "_crop";
  if (big)
    skinName += "_big";
  else if (crop && g->hasSkin(skinName + cropSuffix))
    skinName += cropSuffix;
  EntityGraphicsReader::prepare(*g, skinName, hd, half, colors);
  return g;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Creature, "com.corvanta.vexil.Factory_Creature",
                    com::corvanta::vexil::Factory_Basic) {
  c.constructor();
}
