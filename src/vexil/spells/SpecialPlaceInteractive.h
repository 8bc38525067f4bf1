#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kite/math/KtPoint.h"
#include "vexil/spells/SpecialAbility.h"

namespace com::corvanta::vexil {

// Places interactive objects on the tiles around the protected hero: as many fills as the
// linked spell's level, the given tiles used in turn, each tile showing the asset of
// "interactives" for the largest level not above the number of times it was filled.
class SpecialPlaceInteractive : public SpecialAbility {
 public:
  using Points = std::vector<vellum::core::Ref<kite::math::KtPoint>>;

  struct Placement {
    int32_t x = 0;
    int32_t y = 0;
    std::string asset;
    int32_t layer = 0;
  };

  void init();

  std::string linkedSpell;
  std::string anchor;
  // Held as read; the tiles come from the caller.
  std::shared_ptr<Points> locations;
  // Fill count → asset name; absent when "interactives" holds no array (nothing is placed).
  std::shared_ptr<std::map<int32_t, std::string>> interactives;

  // One placement per tile filled at least once, in tile order. None without tiles, without
  // "interactives" or when the party does not know the linked spell.
  virtual std::vector<Placement> getPlacements(const Points& tiles,
                                               const vellum::core::Ref<Character>& character,
                                               int32_t level = -1);

  static vellum::core::Ref<SpecialPlaceInteractive> fromJSON(const Json& object);
};

}  // namespace com::corvanta::vexil
