/*
 * Builds, duplicates, empties and prints an enemy's description. init() copies most of what it is
 * given but keeps the spawn locations and teleport conditions by reference, so copy() rebuilds
 * those two lists itself and then fills in the fields init() does not take. destroy() empties
 * lists in place, which is why a copy needs its own: clearing one record would otherwise clear its
 * source. A field added to the record has to be handled in copy() too, or duplicates will lack it.
 */
#include "vexil/creatures/EnemyParams.h"

#include "vellum/core/Reflect.h"

#include "vellum/core/Error.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Null stays null here and in newPoint(), so a missing point is missing in the copy as well and
// does not turn into (0, 0).
EnemyParams::PointRef clonePoint(const EnemyParams::PointRef& p) {
  return p ? std::make_shared<vellum::geom::Point>(p->clone()) : nullptr;
}

EnemyParams::KtPointRef newPoint(const EnemyParams::KtPointRef& p) {
  return p ? KtPoint::get(p->x, p->y) : nullptr;
}

std::string textOf(const std::shared_ptr<vellum::core::Object>& o) {
  return o ? o->toString() : "null";
}

// Empties a list in place from its last entry to its first, destroying entries that can be
// destroyed; the list object stays, so every holder sees it empty.
template <typename T>
void clearList(const std::shared_ptr<std::vector<T>>& list) {
  // A null list is accepted, so destroy() can pass lists that were never set.
  if (!list) return;
  while (!list->empty()) {
    // Chosen at compile time from the entry type: plain numbers such as those in list_colors are
    // just removed, and null entries are not destroyed.
    if constexpr (std::is_convertible_v<T, std::shared_ptr<kite::util::IKtDestroyable>>) {
      if (list->back()) list->back()->destroy();
    }
    list->pop_back();
  }
}

}  // namespace

void EnemyParams::init(Text name_, int32_t level_, const Ref<EnemyStats>& stats_,
                       const List<Ref<EnemyAttack>>& list_attacks_,
                       const List<std::string>& list_types_, const PointRef& hard_loc_,
                       Text nickname_, Text spawn_type_, int32_t spawn_count_,
                       const KtPointRef& offset_, Text death_effect_, Text flavor_text_,
                       Text flavor_name_, List<Ref<StructStringNumPoint>> spawn_locs_,
                       Text sfx_death_, List<Ref<StructStringStringString>> teleport_conditions_) {
  // Checked before any field is written, so this failure leaves the record as it was.
  if (!stats_)
    throw vellum::core::Error("EnemyParams: the stats of enemy " + Conventions::print(name_) +
                              " are missing");
  name = std::move(name_);
  level = level_;
  stats = stats_->copy();
  if (list_attacks_) {
    auto attacks = std::make_shared<Attacks>();
    // EnemyAttack::copy() returns the base type, hence the cast back. The copies gather in a local
    // list that is stored only when all have succeeded, so a throw here leaves list_attacks
    // unchanged, though name, level and stats are already set.
    for (const auto& a : *list_attacks_) {
      auto c = vellum::core::cast<EnemyAttack>(Ref<EnemyAttack>(a)->copy());
      if (!c)
        throw vellum::core::Error("EnemyParams: an attack of enemy " + Conventions::print(name) +
                                  " is no enemy attack");
      attacks->push_back(c);
    }
    list_attacks = attacks;
  }
  // A missing list leaves the field as it is; it is not set to null.
  if (list_types_) list_types = std::make_shared<std::vector<std::string>>(*list_types_);
  hard_loc = clonePoint(hard_loc_);
  nickname = nickname_.value_or("");
  spawn_type = spawn_type_.value_or("");
  spawn_count = spawn_count_;
  // The record gets an offset even when none is given, (0, 0) in that case. Only the coordinates
  // are taken over, so moving the caller's point later has no effect here.
  offset = KtPoint::get(0, 0);
  if (offset_) {
    offset->x = offset_->x;
    offset->y = offset_->y;
  }
  death_effect = death_effect_.value_or("");
  flavor_text = flavor_text_.value_or("");
  flavor_name = flavor_name_.value_or("");
  spawn_locs = std::move(spawn_locs_);
  sfx_death = sfx_death_.value_or("");
  teleport_conditions = std::move(teleport_conditions_);
}

Ref<EnemyParams> EnemyParams::copy() {
  // init() would keep this list by reference, so the copy gets a new one with new records and
  // points. Null stays null, and an empty list stays an empty list.
  List<Ref<StructStringNumPoint>> locs;
  if (spawn_locs) {
    locs = std::make_shared<SpawnLocs>();
    for (const auto& s : *spawn_locs)
      locs->push_back(make<StructStringNumPoint>(s->str, s->num, clonePoint(s->pt)));
  }
  auto enemyStats = vellum::core::cast<EnemyStats>(stats);
  if (!enemyStats)
    throw vellum::core::Error("EnemyParams.copy: the stats of enemy " + Conventions::print(name) +
                              " are no enemy stats");
  // The attacks, types, hard_loc and offset go in as they are, because init() copies them. The
  // teleport conditions are left out of the call, since init() would share them; they are copied
  // one by one below.
  auto c = make<EnemyParams>(name, level, enemyStats, list_attacks, list_types, hard_loc, nickname,
                             spawn_type, spawn_count, offset, death_effect, flavor_text,
                             flavor_name, locs, sfx_death);
  c->stats_up = stats_up ? stats_up->copy() : nullptr;
  c->alt_target = alt_target;
  c->start_loc = start_loc;
  if (teleport_conditions) {
    c->teleport_conditions = std::make_shared<Conditions>();
    for (const auto& t : *teleport_conditions)
      c->teleport_conditions->push_back(
          vellum::core::cast<StructStringStringString>(Ref<StructStringStringString>(t)->copy()));
  }
  c->select_box_offset = newPoint(select_box_offset);
  c->select_box = newPoint(select_box);
  c->ui_offset = newPoint(ui_offset);
  c->wave_offset = newPoint(wave_offset);
  c->menu_offset = newPoint(menu_offset);
  c->zone_box_rect = zone_box_rect ? KtRect::get(zone_box_rect->x, zone_box_rect->y,
                                                 zone_box_rect->width, zone_box_rect->height)
                                   : nullptr;
  c->number_offset = newPoint(number_offset);
  c->hp_offset = newPoint(hp_offset);
  c->graphicName = graphicName;
  c->skinName = skinName;
  c->shadow_offset = newPoint(shadow_offset);
  c->shadow_size = shadow_size;
  if (list_colors) c->list_colors = std::make_shared<std::vector<int32_t>>(*list_colors);
  if (effect_offsets) {
    c->effect_offsets = std::make_shared<std::vector<Ref<StructStringPoint>>>();
    for (const auto& e : *effect_offsets)
      c->effect_offsets->push_back(Ref<StructStringPoint>(e)->copy());
  }
  if (multi_health) {
    c->multi_health = std::make_shared<std::vector<Ref<StructIntIntPair>>>();
    for (const auto& m : *multi_health)
      c->multi_health->push_back(make<StructIntIntPair>(Ref<StructIntIntPair>(m)->x, m->y));
  }
  return c;
}

void EnemyParams::destroy() {
  CreatureParams::destroy();
  loc = nullptr;
  clearList(spawn_locs);
  select_box_offset = select_box = wave_offset = menu_offset = nullptr;
  zone_box_rect = nullptr;
  offset = ui_offset = number_offset = hp_offset = nullptr;
  // Only this record's reference goes, so another holder would keep the entries, unlike with the
  // lists passed to clearList().
  effect_offsets = nullptr;
  clearList(teleport_conditions);
  clearList(multi_health);
  clearList(list_attacks);
  clearList(list_colors);
}

// Absent graphics, loc or stats come out as the word null, so a partly filled record can be
// printed too.
std::string EnemyParams::toString() {
  return "EnemyParams{\n...name=" + Conventions::print(name) + " graphic=" + textOf(graphics) +
         " loc=" + (loc ? loc->toString() : std::string("null")) + "\n stats=" + textOf(stats) +
         "\n}";
}

}  // namespace com::corvanta::vexil

// Registers the class under its name and base, with no fields or methods of its own.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::EnemyParams, "com.corvanta.vexil.EnemyParams",
                    com::corvanta::vexil::CreatureParams) {}
