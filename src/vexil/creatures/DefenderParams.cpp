/*
 * Packs what a defender needs for battle into one object. init checks its inputs and then takes
 * copies, so later changes to the caller's class, graphics, stats or attacks do not reach it. copy
 * runs the same init over the object's own fields to make another, and toString gives a short text
 * form.
 */
#include "vexil/creatures/DefenderParams.h"

#include "kite/editors/EntityGraphics.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::Error;
using vellum::core::Ref;

void DefenderParams::init(const Ref<Character>& character, const Ref<CharacterClass>& cls,
                          const PointRef& where,
                          const Ref<kite::editors::EntityGraphics>& graphics_,
                          const Ref<DefenderStats>& defenderStats,
                          const std::shared_ptr<Attacks>& attacks_, bool ally, bool mcguffin,
                          bool minion, std::shared_ptr<std::vector<std::string>> types) {
  // The character is checked first because the other messages read its name, and no field is
  // written until these checks have passed.
  if (!character) throw Error("DefenderParams: the character is missing");
  if (!cls) throw Error("DefenderParams: the class of " + character->get_name() + " is missing");
  if (!graphics_)
    throw Error("DefenderParams: the graphics of " + character->get_name() + " are missing");
  if (!attacks_)
    throw Error("DefenderParams: the attacks of " + character->get_name() + " are missing");
  squareScale = 1;
  isAlly = ally;
  isMcguffin = mcguffin;
  isMinion = minion;
  char_ = character;
  name = character->get_name();
  charClass = cls->copy();
  loc = where ? std::make_shared<vellum::geom::Point>(where->clone()) : nullptr;
  stats = defenderStats ? defenderStats->copy() : nullptr;
  graphics = graphics_->copy();
  attacks = std::make_shared<Attacks>();
  // Null entries are dropped, so {a, null, b} gives a list of two and positions can shift against
  // the caller's.
  for (const auto& a : *attacks_)
    if (a) attacks->push_back(a->copy());
  // The list itself is taken over rather than its contents copied, so caller and defender share
  // one vector.
  list_types = types ? std::move(types) : std::make_shared<std::vector<std::string>>();
}

Ref<DefenderStats> DefenderParams::get_defenderStats() {
  return vellum::core::cast<DefenderStats>(stats);
}

Ref<DefenderParams> DefenderParams::copy() {
  auto c = vellum::core::make<DefenderParams>(char_, charClass, loc, graphics, get_defenderStats(),
                                              attacks, isAlly, isMcguffin, isMinion, list_types);
  // init puts squareScale back to 1, so the value has to be carried over afterwards.
  c->squareScale = squareScale;
  return c;
}

std::string DefenderParams::toString() {
  std::string list = "[";
  if (attacks)
    for (size_t i = 0; i < attacks->size(); ++i) {
      if (i) list += ",";
      list += (*attacks)[i] ? (*attacks)[i]->toString() : std::string("null");
    }
  list += "]";
  return "DefenderParam{" + Conventions::print(name) + "," + list + "}";
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::DefenderParams, "com.corvanta.vexil.DefenderParams",
                    com::corvanta::vexil::CreatureParams) {}
