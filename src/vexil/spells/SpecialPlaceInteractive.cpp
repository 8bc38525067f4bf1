/*
 * Spreads the levels of a linked spell over a set of tiles as interactive objects, and reads that
 * ability from JSON. fromJSON files the assets in a map sorted by level; getPlacements walks the
 * caller's tiles round and round, counts the fills per tile and looks up the asset for the count
 * so far.
 */
#include "vexil/spells/SpecialPlaceInteractive.h"

#include <algorithm>

#include "vellum/core/Num.h"
#include "vexil/util/DynamicHelper.h"
#include "vexil/spells/Spell.h"
#include "vexil/enums/SpecialAbilityType.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

void SpecialPlaceInteractive::init() {
  SpecialAbility::init();
  type = enums::SpecialAbilityType::PLACE_INTERACTIVE;
  linkedSpell.clear();
  anchor.clear();
  locations = nullptr;
  interactives = nullptr;
}

std::vector<SpecialPlaceInteractive::Placement> SpecialPlaceInteractive::getPlacements(
    const Points& tiles, const Ref<Character>& character, int32_t level) {
  std::vector<Placement> result;
  if (tiles.empty() || !interactives) return result;
  auto spell = findLinkedSpell(linkedSpell, character, level);
  if (!spell) return result;
  // counts[i] belongs to result[i], so both grow together. Level 5 on two tiles fills the first
  // three times and the second twice; level 2.5 still makes three passes (2.5, 1.5, 0.5).
  std::vector<int32_t> counts;
  size_t next = 0;
  // A level beyond reason is held to a million fills.
  for (double n = std::min(spell->level, 1e6); n > 0; n -= 1) {
    size_t i = next >= tiles.size() ? 0 : next;
    if (i >= result.size()) {
      result.push_back({});
      counts.push_back(0);
    }
    result[i].x = Num::toInt(tiles[i]->x);
    result[i].y = Num::toInt(tiles[i]->y);
    ++counts[i];
    next = i + 1;
    std::string asset;
    // The entry before upper_bound has the largest level not above the count. With levels 1 and 3,
    // two fills show the asset of 1 and three that of 3. A level below 1 leaves the asset empty.
    auto it = interactives->upper_bound(counts[i]);
    while (it != interactives->begin()) {
      --it;
      if (it->first >= 1) asset = it->second;
      break;
    }
    result[i].asset = asset;
    result[i].layer = 0;
  }
  return result;
}

Ref<SpecialPlaceInteractive> SpecialPlaceInteractive::fromJSON(const Json& object) {
  auto special = make<SpecialPlaceInteractive>();
  special->linkedSpell = text(object, "linked_spell", "").value_or("");
  special->anchor = text(object, "anchor", "").value_or("");
  if (object.is_object() && object.contains("locations") && object["locations"].is_array()) {
    special->locations = std::make_shared<Points>();
    for (const Json& element : object["locations"])
      special->locations->push_back(
          kite::math::KtPoint::get(DynamicHelper::toFloat(text(element, "x", "0")),
                                   DynamicHelper::toFloat(text(element, "y", "0"))));
  }
  if (object.is_object() && object.contains("interactives") && object["interactives"].is_array()) {
    special->interactives = std::make_shared<std::map<int32_t, std::string>>();
    // When a level is repeated, the name read last stays.
    for (const Json& element : object["interactives"]) {
      const int32_t lvl = DynamicHelper::toInt(text(element, "level", "1"));
      (*special->interactives)[lvl] = text(element, "name", "").value_or("");
    }
  }
  return special;
}

}  // namespace com::corvanta::vexil
