#include "vexil/data/RewardParameters.h"

namespace com::corvanta::vexil {

void RewardParameters::init(Text level_, Text difficulty_, bool victory_, bool perfect_, double xp_,
                            double gold_, const std::shared_ptr<Rewards>& rewards,
                            std::optional<bool> exalted_,
                            std::optional<int32_t> max_wave_witnessed_,
                            std::optional<int32_t> max_wave_defeated_,
                            std::optional<bool> bonus_battle_, Text mcguffin_,
                            vellum::core::Ref<vellum::core::DynamicArray> statusArray_,
                            Text statusStr_, std::optional<bool> unlockedNewGamePlus_) {
  level = std::move(level_);
  difficulty = std::move(difficulty_);
  victory = victory_;
  perfect = perfect_;
  xp = xp_;
  gold = gold_;
  list_rewards = rewards ? std::make_shared<Rewards>(*rewards) : nullptr;
  list_reward_achievements = nullptr;
  basic_reward = nullptr;
  statusArray = std::move(statusArray_);
  exalted = exalted_.value_or(false);
  max_wave_witnessed = max_wave_witnessed_.value_or(0);
  max_wave_defeated = max_wave_defeated_.value_or(0);
  bonus_battle = bonus_battle_.value_or(false);
  gameOver = false;
  gameOverScene.clear();
  mcguffin = mcguffin_.value_or("mcguffin_mcguffin");
  statusStr = statusStr_.value_or("");
  unlockedNewGamePlus = unlockedNewGamePlus_.value_or(false);
}

void RewardParameters::destroy() {
  basic_reward = nullptr;
  if (list_rewards) {
    while (!list_rewards->empty()) list_rewards->pop_back();
  }
  list_rewards = nullptr;
  statusArray = nullptr;
}

int32_t RewardParameters::countMcguffins(int32_t minimum) {
  const vellum::core::DynamicArray& records = *statusArray;
  int32_t count = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const vellum::core::Dynamic& record = records[i];
    if (record.isNull()) continue;
    vellum::core::Dynamic status = record.asMap()->get("status");
    if (status.isNumber() && status.asFloat() >= minimum) ++count;
  }
  return count;
}

}  // namespace com::corvanta::vexil
