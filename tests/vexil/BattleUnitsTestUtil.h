/*
 * Gives battle tests a factory that turns a hero's record into a defender sprite. The class's
 * graphic and the adjusted stats are looked up first, packed with the spawn point into one
 * parameter object, and the sprite is then made from that object and the world it stands in.
 */
#pragma once

#include <string>

#include "kite/editors/EntityGraphics.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/DefenderParams.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/SquareScale.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"

namespace com::corvanta::vexil::test {

// Defenders set up from their heroes' records (graphics, the level-up table's stats), as the
// game's factory makes them.
class RecordDefenders : public Factory_Defender {
 public:
  vellum::core::Ref<DefenderSprite> get(const vellum::core::Ref<Character>& hero,
                                        const vellum::geom::Point& loc, double squareHeight,
                                        const std::string&,
                                        const vellum::core::Ref<ICreatureWorld>& model) override {
    // A null hero gives a null defender, before the class lookups below read the hero.
    if (!hero) return nullptr;
    auto g = getGraphicSub(hero->get_charClass(), "defenders", nullptr, "hero", "")->copy();
    auto p = vellum::core::make<DefenderParams>(
        hero, PartyData::getCharacterClass(hero->get_charClass()),
        std::make_shared<vellum::geom::Point>(loc), g, getAdjustedCharacterStats(hero, false),
        std::make_shared<DefenderParams::Attacks>());
    // The scale is not a constructor argument, so it is set before the parameters are handed to
    // the sprite.
    p->squareScale = SquareScale::getSquareScale(squareHeight);
    return vellum::core::make<DefenderSprite>(p, model);
  }
};

}  // namespace com::corvanta::vexil::test
