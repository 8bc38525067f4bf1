/*
 * Loads entity definitions from their XML files into the session's cache and sets them up for
 * drawing. read hands out the shared definition, prepare writes the skin name, colours, scale and
 * smoothing into it, and fineness measures whichever skin is selected at that moment. The
 * definition is shared, so a later prepare replaces what an earlier one set. checkSkins sits on a
 * separate path: the rules registered at the end run it on mod files, each parsed into a temporary
 * definition that is not cached.
 */
#include "vexil/creatures/EntityGraphicsReader.h"

#include <cmath>

#include "kite/addons/ui/U.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/EntitySprite.h"
#include "loom/AssetLibrary.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/PathCheck.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/ModFileCheck.h"

namespace com::corvanta::vexil {

using kite::editors::EntityGraphics;
using vellum::core::Ref;

Ref<EntityGraphics> EntityGraphicsReader::read(const std::string& folder, const std::string& name,
                                               Refusal refusal, bool missingIsNone) {
  const std::string key = folder + ":" + name;
  Ref<GameSessionData> session = GameSessionData::SESSION;
  // With no session there is nowhere to cache, so each call parses the file again and returns a
  // definition of its own.
  if (Ref<EntityGraphics> cached = session ? session->getEntityGraphics(key) : nullptr)
    return cached;
  // Names come from data: each must stay one file of its folder.
  const std::string id = "entities/" + folder + "/" + name;
  for (const std::string* part : {&folder, &name})
    if (!vellum::core::PathCheck::isPlainName(*part, true))
      throw vellum::core::Error(refusal(id, *part));
  // Folder "defenders" and name "knight" give "assets/xml/entities/defenders/knight.xml"; U::xml
  // below takes the id without prefix and extension.
  const std::string path = "assets/xml/" + id + ".xml";
  loom::AssetLibrary::checkId(path);
  // This none is not cached, so the next call for the same name looks for the file again.
  if (missingIsNone && !vellum::Assets::exists(path)) return nullptr;
  auto xml = kite::addons::ui::U::xml(id);
  auto g = vellum::core::make<EntityGraphics>();
  // Set before fromXML, as entityValues does too, so that a mod file is judged under the same
  // setting it is later read with.
  g->ignoreColor = vellum::core::Dynamic(1);
  g->fromXML(xml);
  if (session) session->setEntityGraphics(key, g);
  return g;
}

void EntityGraphicsReader::checkSkins(EntityGraphics& g) {
  using kite::editors::EntitySprite;
  for (const Ref<kite::editors::EntitySkin>& skin : g.getSkins()) {
    if (!skin) continue;
    if (skin->width <= 0 || skin->height <= 0)
      throw vellum::core::Error(EntitySprite::describe(g, *skin) + ": the frame size " +
                                std::to_string(skin->width) + " x " + std::to_string(skin->height) +
                                " is not above 0");
    // Written as !(x > 0) so that a NaN scale, for which the comparison is false, is refused as
    // well.
    if (!(skin->scaleX > 0) || !(skin->scaleY > 0))
      throw vellum::core::Error(EntitySprite::describe(g, *skin) + ": the skin's scale " +
                                vellum::core::Num::toText(skin->scaleX) + " x " +
                                vellum::core::Num::toText(skin->scaleY) + " is not above 0");
    // Named by the frame as the file gives it, then the size it would be drawn at.
    try {
      // Adding 0.5 before floor rounds to the nearest pixel: a side of 100 at scale 1.5 is checked
      // as 100 * 1.5 * 8 = 1200.
      kite::addons::ui::U::checkScaledSize(
          std::string(), std::floor(skin->width * skin->scaleX * MAX_DRAWN_FACTOR + 0.5),
          std::floor(skin->height * skin->scaleY * MAX_DRAWN_FACTOR + 0.5));
    } catch (const vellum::core::Error& e) {
      throw vellum::core::Error(EntitySprite::describe(g, *skin) + ": the frame size " +
                                std::to_string(skin->width) + " x " + std::to_string(skin->height) +
                                " at the skin's scale " + vellum::core::Num::toText(skin->scaleX) +
                                " x " + vellum::core::Num::toText(skin->scaleY) + ", drawn up to " +
                                vellum::core::Num::toText(MAX_DRAWN_FACTOR) + " times," + e.message());
    }
  }
}

std::string EntityGraphicsReader::skinFor(EntityGraphics& g, std::string skinName, bool hd,
                                          bool half) {
  if (hd) {
    // The second test works on the name already extended: "hero" becomes "hero_hd", then
    // "hero_hd_half". Without an "_hd" skin it looks for "hero_half" instead.
    if (g.hasSkin(skinName + "_hd")) skinName += "_hd";
    if (half && g.hasSkin(skinName + "_half")) skinName += "_half";
  }
  return skinName;
}

double EntityGraphicsReader::fineness(EntityGraphics& g) {
  // Cutting at the first "_hd" drops a following "_half" too. With "hero" 32 high, "hero_hd" at 64
  // gives 2 and "hero_hd_half" at 32 gives 1.
  const size_t at = g.skinName.find("_hd");
  if (at == std::string::npos || !g.map_skins) return 1;
  auto skin = g.get_skin();
  const Ref<kite::editors::EntitySkin>* original = g.map_skins->find(g.skinName.substr(0, at));
  if (!skin || !original || !*original || skin->height <= 0 || (*original)->height <= 0) return 1;
  return double(skin->height) / (*original)->height;
}

void EntityGraphicsReader::prepare(EntityGraphics& g, std::string skinName, bool hd, bool half,
                                   const std::shared_ptr<Colors>& colors) {
  g.scaleSmooth = hd;
  // The name must be set before get_skin below, so that the colours go to the newly chosen skin.
  g.skinName = skinFor(g, std::move(skinName), hd, half);
  // A creature without colours of its own (or with fewer) wears the skin's from its file: the
  // definition is shared, so the last creature's colours must not stand in for them.
  if (auto current = g.get_skin()) current->list_colors = current->colorsOver(colors);
  g.scaleX = g.scaleY = 1;
}

namespace {

// A mod's entity art judged as a sprite loads it, before the game takes it.
std::string entityValues(const std::string&, const vellum::xml::XmlElement& root) {
  auto g = vellum::core::make<EntityGraphics>();
  g->ignoreColor = vellum::core::Dynamic(1);
  g->fromXML(root);
  EntityGraphicsReader::checkSkins(*g);
  return std::string();
}

// Runs while the program's statics are set up. The && chain goes on to the next folder only if the
// registration before it returned true.
const bool entityValueRules = ModFileCheck::addValueRule("assets/xml/entities/enemies/", entityValues) &&
                              ModFileCheck::addValueRule("assets/xml/entities/defenders/", entityValues) &&
                              ModFileCheck::addValueRule("assets/xml/entities/puppets/", entityValues);

}  // namespace

}  // namespace com::corvanta::vexil
