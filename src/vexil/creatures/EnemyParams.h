#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/geom/Point.h"
#include "vexil/creatures/CreatureParams.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringNumPoint.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/StructStringStringString.h"

namespace com::corvanta::vexil {

// The full description of one kind of enemy. The data loader keeps one per enemy as a
// template; the enemy factory works on copies, which share nothing with their source.
class EnemyParams : public CreatureParams {
  VELLUM_CLASS(EnemyParams)

 public:
  using Text = std::optional<std::string>;
  using PointRef = std::shared_ptr<vellum::geom::Point>;
  using KtPointRef = vellum::core::Ref<kite::math::KtPoint>;
  template <typename T>
  using List = std::shared_ptr<std::vector<T>>;
  using Attacks = std::vector<vellum::core::Ref<EnemyAttack>>;
  using SpawnLocs = std::vector<vellum::core::Ref<StructStringNumPoint>>;
  using Conditions = std::vector<vellum::core::Ref<StructStringStringString>>;

  // `stats` must be present and is copied, as are each attack, the type list and hard_loc;
  // `offset` gives its coordinates to a new point; spawn_locs and teleport_conditions are
  // kept by reference. A missing text other than the name becomes the empty text.
  void init(Text name, int32_t level, const vellum::core::Ref<EnemyStats>& stats,
            const List<vellum::core::Ref<EnemyAttack>>& list_attacks = nullptr,
            const List<std::string>& list_types = nullptr, const PointRef& hard_loc = nullptr,
            Text nickname = std::nullopt, Text spawn_type = std::nullopt, int32_t spawn_count = 0,
            const KtPointRef& offset = nullptr, Text death_effect = std::nullopt,
            Text flavor_text = std::nullopt, Text flavor_name = std::nullopt,
            List<vellum::core::Ref<StructStringNumPoint>> spawn_locs = nullptr,
            Text sfx_death = std::nullopt,
            List<vellum::core::Ref<StructStringStringString>> teleport_conditions = nullptr);

  vellum::core::Ref<CreatureStats> stats_up;
  Text graphicName;
  Text skinName;
  PointRef loc;
  List<int32_t> list_colors;
  int32_t level = 0;
  List<vellum::core::Ref<EnemyAttack>> list_attacks;  // owned
  PointRef hard_loc;
  int32_t spawn_count = 0;
  Text spawn_type;
  Text nickname;
  Text death_effect;
  KtPointRef offset;
  Text flavor_text;
  Text flavor_name;
  List<vellum::core::Ref<StructStringNumPoint>> spawn_locs;
  Text alt_target;
  KtPointRef select_box_offset;
  KtPointRef select_box;
  KtPointRef wave_offset;
  KtPointRef menu_offset;
  vellum::core::Ref<kite::math::KtRect> zone_box_rect;
  KtPointRef ui_offset;
  KtPointRef number_offset;
  KtPointRef hp_offset;
  List<vellum::core::Ref<StructStringPoint>> effect_offsets;
  double shadow_size = 0;
  KtPointRef shadow_offset;
  Text start_loc;
  Text sfx_death;
  List<vellum::core::Ref<StructStringStringString>> teleport_conditions;
  List<vellum::core::Ref<StructIntIntPair>> multi_health;

  // A record that shares no list, point, rectangle, attack or stat block with this one;
  // graphics and loc are not carried over, and whatever is missing here is missing there.
  virtual vellum::core::Ref<EnemyParams> copy();
  // Destroys the stats and attacks; the shared lists are emptied in place (so other
  // holders see them empty) and kept; the offsets are dropped. Safe twice.
  void destroy() override;
  // "EnemyParams{\n...name=<name> graphic=<graphics> loc=<loc>\n stats=<stats>\n}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
