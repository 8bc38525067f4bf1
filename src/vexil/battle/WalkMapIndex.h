#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kite/math/KtPoint.h"
#include "kite/tile/KtTilemap.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class BattleField;
class TerrainTarget;

// The battle's walk maps, one per set of crossable terrains and target square: every square's
// distance in orthogonal steps to the target (0 at the target, -1 open but cut off, -2 wall).
// A map, once built, serves every start location; none is ever rebuilt during a battle.
class WalkMapIndex : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  static constexpr const char* GRAPHIC = "assets/gfx/_orig/tiles/heat.png";

  void init() {}

  std::vector<vellum::core::Ref<TerrainTarget>> index;
  std::vector<vellum::core::Ref<kite::tile::KtTilemap>> tilemaps;
  // The (start location, terrains) pairs already said to have no way to the target.
  std::set<std::string> _unreachableSaid;
  // Says nothing of a start location that cannot reach the target (a check of a picture).
  bool quiet = false;

  void destroy() override;
  // The walk map for the terrains and target; none when the start location (or a name that
  // is no start location) cannot reach the target, in which case nothing is cached.
  virtual vellum::core::Ref<kite::tile::KtTilemap> get(const std::vector<std::string>& terrains,
                                                       const vellum::core::Ref<BattleField>& field,
                                                       const std::string& startLoc,
                                                       const vellum::core::Ref<kite::math::KtPoint>& target);
  // Row after row, each as wide as the first (a short row is filled with 0).
  virtual std::vector<int32_t> linearize(const std::vector<std::vector<int32_t>>& rows);
  // The position of the first matching key, or -1.
  virtual int32_t checkIndex(const std::vector<std::string>& terrains,
                             const vellum::core::Ref<kite::math::KtPoint>& target);
  // Same count of names and codes, same target, and every requested code in the key. Names are
  // not counted apart: "path", "path" matches a key of "path" and "water".
  virtual bool arrMatch(const std::vector<std::string>& terrains,
                        const vellum::core::Ref<kite::math::KtPoint>& target,
                        const vellum::core::Ref<TerrainTarget>& key);
};

}  // namespace com::corvanta::vexil
