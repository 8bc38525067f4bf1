/*
 * Fills, searches and prints the record of one map site. init sets the site's own fields but not
 * its reward lists, which arrive through setRewards, so both lookups come back empty until that is
 * called. The lookups pick a list by pass and match entries the same way, and differ only in
 * stopping at the first match or gathering them all.
 */
#include "vexil/data/PearlData.h"

#include "vellum/core/Reflect.h"

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

void PearlData::init(Text level_, Text level_id_, double x, double y, int32_t id_,
                     Text description_, Text type_, Text destroy_desc_, bool suppressed_) {
  level = std::move(level_);
  level_id = std::move(level_id_);
  mapCoords = kite::math::KtPoint::get(x, y);
  id = id_;
  description = std::move(description_);
  type = std::move(type_);
  // After init this text always holds a value, while the other optional texts stay null when null
  // is passed.
  destroy_desc = destroy_desc_.value_or("");
  suppressed = suppressed_;
}

// The remaining fields keep their values, so the record still prints, with "null" for these three.
void PearlData::destroy() {
  mapCoords = nullptr;
  list_rewards = nullptr;
  list_plus_rewards = nullptr;
}

vellum::core::Ref<ScenarioReward> PearlData::getReward(const Text& difficulty, bool perfect,
                                                       bool plus) {
  // There is no fallback between passes: a null plus list gives null even when the ordinary list
  // has a match.
  const std::shared_ptr<Rewards>& list = plus ? list_plus_rewards : list_rewards;
  if (!list) return nullptr;
  // A reward keeps its difficulty as text, never null: a null difficulty matches nothing.
  if (!difficulty) return nullptr;
  for (const auto& r : *list)
    if (r && r->difficulty == *difficulty && r->perfect == perfect) return r;
  return nullptr;
}

std::vector<vellum::core::Ref<ScenarioReward>> PearlData::getRewards(const Text& difficulty,
                                                                     bool perfect, bool plus) {
  std::vector<vellum::core::Ref<ScenarioReward>> out;
  const std::shared_ptr<Rewards>& list = plus ? list_plus_rewards : list_rewards;
  if (!list || !difficulty) return out;
  // With entries hard/false, hard/true, hard/true, asking for "hard" and true returns the last
  // two, where getReward returns only the second.
  for (const auto& r : *list)
    if (r && r->difficulty == *difficulty && r->perfect == perfect) out.push_back(r);
  return out;
}

void PearlData::setRewards(std::shared_ptr<Rewards> rewards,
                           std::shared_ptr<Rewards> plusRewards) {
  // The vectors are shared, not copied, so a caller keeping its pointer sees and makes changes
  // here too.
  list_rewards = std::move(rewards);
  list_plus_rewards = std::move(plusRewards);
}

namespace {
// A null list prints "null", an empty one "[]", and a null entry prints "null" in its place.
std::string printList(const std::shared_ptr<PearlData::Rewards>& list) {
  if (!list) return "null";
  std::string out = "[";
  for (size_t i = 0; i < list->size(); ++i) {
    if (i) out += ",";
    out += (*list)[i] ? (*list)[i]->toString() : "null";
  }
  return out + "]";
}
std::string flag(bool b) { return b ? "true" : "false"; }
}  // namespace

std::string PearlData::toString() {
  using C = Conventions;
  std::string coords = mapCoords ? "(" + C::print(mapCoords->x) + "," + C::print(mapCoords->y) + ")"
                                 : std::string("null");
  // str_id, litState and the four difficulty flags are not printed, so equal texts do not prove
  // equal records.
  return "[level=" + C::print(level) + ",level_id=" + C::print(level_id) +
         ",mapCoords=" + coords + ",id=" + C::print(id) + ",description=" + C::print(description) +
         ",type=" + C::print(type) + ",destroy_desc=" + C::print(destroy_desc) +
         ",suppressed=" + flag(suppressed) + ",optional=" + flag(optional) +
         ",button_text=" + button_text + ",list_rewards=" + printList(list_rewards) +
         ",list_plus_rewards=" + printList(list_plus_rewards) + "]";
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PearlData, "com.corvanta.vexil.PearlData",
                    vellum::core::Object) {
  c.constructor();
}
