/*
 * Turns an entity name, a skin and its variants into a definition that a sprite can load.
 * getGraphicSub and getGraphicPictures take the same path: readGraphics fetches the session's
 * definition, baseSkinName builds the skin name and EntityGraphicsReader adds the HD forms. They
 * differ in what they leave behind: the first leaves the shared definition rewritten for its
 * caller, the second puts the old skin name back.
 */
#include "vexil/creatures/Factory_Creature.h"

#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySprite.h"
#include "vellum/core/Reflect.h"
#include "vexil/creatures/EntityGraphicsReader.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil {

using kite::editors::EntityGraphics;
using vellum::core::Ref;

void Factory_Creature::clean() {
  Factory_Basic::clean();
}

double Factory_Creature::getSquareScale(double squareSize) {
  return SquareScale::getSquareScale(squareSize, true);
}

Ref<CreatureStats> Factory_Creature::getStats(const std::string&) {
  return nullptr;
}

namespace {

Ref<EntityGraphics> readGraphics(const std::string& type, const std::string& name,
                                 bool missingIsNone) {
  // The lambda captures nothing, which is what lets it convert to the plain function pointer
  // Refusal.
  return EntityGraphicsReader::read(
      type, name,
      [](const std::string& id, const std::string& part) {
        return "entity \"" + id + "\": \"" + part + "\" is not a name inside the entity folders";
      },
      missingIsNone);
}

// The skin's name before the art style's variants ("_hd", "_half").
std::string baseSkinName(EntityGraphics& g, const std::string& skin, const std::string& suffix,
                         bool big, bool crop, bool hd) {
  // Skin "hero" with suffix "icon" and crop in HD tries "hero_icon_crop_hd", then
  // "hero_icon_crop", then stays "hero_icon". big takes precedence over crop and is added without
  // asking whether the skin exists.
  std::string skinName = skin;
  if (!suffix.empty()) skinName += "_" + suffix;
  if (big)
    skinName += "_big";
  // Art without an HD crop shows the original's in the HD style: the same part of the figure.
  else if (crop && hd && g.hasSkin(skinName + "_crop_hd"))
    skinName += "_crop_hd";
  else if (crop && g.hasSkin(skinName + "_crop"))
    skinName += "_crop";
  return skinName;
}

bool spriteModeHD() {
  // Before OmniData exists the original style is assumed.
  Ref<OmniData> omni = OmniData::OMNI;
  return omni && omni->isSpriteModeHD();
}

}  // namespace

Ref<EntityGraphics> Factory_Creature::getGraphicSub(const std::string& name,
                                                    const std::string& type,
                                                    const std::shared_ptr<Colors>& colors,
                                                    const std::string& skin,
                                                    const std::string& suffix, bool big, bool,
                                                    bool crop, bool half) {
  // With false, read does not answer a missing file with null; the lines below use g without a
  // test.
  Ref<EntityGraphics> g = readGraphics(type, name, false);
  const bool hd = spriteModeHD();
  EntityGraphicsReader::prepare(*g, baseSkinName(*g, skin, suffix, big, crop, hd), hd, half,
                                colors);
  return g;
}

std::vector<std::string> Factory_Creature::getGraphicPictures(const std::string& name,
                                                              const std::string& type,
                                                              const std::string& skin,
                                                              const std::string& suffix, bool big,
                                                              bool crop, bool half) {
  Ref<EntityGraphics> g = readGraphics(type, name, true);
  if (!g) return {};
  const bool hd = spriteModeHD();
  // Only the skin's name is set for the look-up, and put back (also on an error): the
  // definition stays as the last caller prepared it.
  struct PutBack {
    EntityGraphics& graphics;
    std::string name;
    ~PutBack() { graphics.skinName = std::move(name); }
  } putBack{*g, g->skinName};
  // putBack already holds the old name here. Its destructor runs once the returned list has been
  // built, or when one of these calls throws.
  g->skinName =
      EntityGraphicsReader::skinFor(*g, baseSkinName(*g, skin, suffix, big, crop, hd), hd, half);
  return kite::editors::EntitySprite::picturesOf(g);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Factory_Creature, "com.corvanta.vexil.Factory_Creature",
                    com::corvanta::vexil::Factory_Basic) {
  c.constructor();
}
