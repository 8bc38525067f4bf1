#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kite/math/KtPoint.h"
#include "vellum/core/Object.h"
#include "vexil/data/ScenarioReward.h"

namespace com::corvanta::vexil {

// One site of the world map: a battle, a place or a side quest, with its position, texts,
// playable difficulties and the rewards of both passes. Plain data, made by the map index.
class PearlData : public vellum::core::Object {
  VELLUM_CLASS(PearlData)
 public:
  using Text = std::optional<std::string>;
  using Rewards = std::vector<vellum::core::Ref<ScenarioReward>>;

  // Sets level, level_id, the map point (from the pool), id, description, type, destroy_desc
  // (absent: empty) and suppressed; nothing else.
  void init(Text level, Text level_id, double x, double y, int32_t id, Text description, Text type,
            Text destroy_desc = std::nullopt, bool suppressed = false);

  std::string button_text;
  int32_t id = 0;
  Text str_id;
  Text level;
  Text level_id;
  vellum::core::Ref<kite::math::KtPoint> mapCoords;
  int32_t litState = 0;
  Text description;
  Text destroy_desc;
  Text type;
  bool hasCasual = true;
  bool hasEasy = true;
  bool hasMed = false;
  bool hasHard = false;
  bool optional = false;
  bool suppressed = false;
  std::shared_ptr<Rewards> list_rewards;
  std::shared_ptr<Rewards> list_plus_rewards;

  static constexpr std::string_view BATTLE = "battle";
  static constexpr std::string_view PLACE = "place";

  // Drops the point and both reward lists (the rewards are not destroyed); harmless twice.
  virtual void destroy();
  // The first reward of the pass's list with that difficulty (exact) and finish; null when
  // the list is null or holds none.
  virtual vellum::core::Ref<ScenarioReward> getReward(const Text& difficulty, bool perfect,
                                                      bool plus = false);
  // Every reward of the pass's list with that difficulty (exact) and finish, in list order:
  // what a win of that kind pays.
  virtual std::vector<vellum::core::Ref<ScenarioReward>> getRewards(const Text& difficulty,
                                                                    bool perfect,
                                                                    bool plus = false);
  // Replaces both lists (null allowed) without destroying the old ones.
  virtual void setRewards(std::shared_ptr<Rewards> rewards, std::shared_ptr<Rewards> plusRewards);
  // "[level=..,level_id=..,mapCoords=(x,y),id=..,...,list_plus_rewards=[..]]"; a record never
  // initialised prints its position as "null".
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
