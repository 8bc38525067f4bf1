#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vexil/data/ScenarioReward.h"

namespace com::corvanta::vexil {

// The outcome of one finished battle, built by the battle screen and handed on to the screens
// that record and show it.
class RewardParameters : public vellum::core::Object {
 public:
  using Text = std::optional<std::string>;
  using Rewards = std::vector<vellum::core::Ref<ScenarioReward>>;

  // The rewards are copied into a list of the record's own (none stays none); statusArray, one
  // record per protected hero with a number "status" (0 lost, 1 won, 2 perfect), is kept as
  // given.
  void init(Text level, Text difficulty, bool victory, bool perfect, double xp, double gold,
            const std::shared_ptr<Rewards>& list_rewards,
            std::optional<bool> exalted = std::nullopt,
            std::optional<int32_t> max_wave_witnessed = std::nullopt,
            std::optional<int32_t> max_wave_defeated = std::nullopt,
            std::optional<bool> bonus_battle = std::nullopt, Text mcguffin = std::nullopt,
            vellum::core::Ref<vellum::core::DynamicArray> statusArray = nullptr,
            Text statusStr = std::nullopt, std::optional<bool> unlockedNewGamePlus = std::nullopt);

  Text level;
  Text difficulty;
  bool victory = false;
  bool perfect = false;
  double xp = 0;
  double gold = 0;
  std::shared_ptr<Rewards> list_rewards;
  vellum::core::Ref<vellum::core::DynamicArray> list_reward_achievements;
  vellum::core::Ref<ScenarioReward> basic_reward;
  vellum::core::Ref<vellum::core::DynamicArray> statusArray;
  bool exalted = false;
  int32_t max_wave_witnessed = 0;
  int32_t max_wave_defeated = 0;
  bool bonus_battle = false;
  bool gameOver = false;
  std::string gameOverScene;
  std::string mcguffin;
  std::string statusStr;
  bool unlockedNewGamePlus = false;
  // The slot's record of this win, kept pending from the moment the battle shows it won until
  // its results are paid (empty for none): a game ended between shows the results again.
  std::string pending;

  // The win as that record holds it: what the results are made from, comma-separated.
  std::string pendingText() const;
  // The win a record holds, for its results to be made again; none, with `why` said, when the
  // text is not one pendingText writes. Amounts are kept within MAX_PENDING_AMOUNT.
  static vellum::core::Ref<RewardParameters> fromPendingText(const std::string& text,
                                                             std::string& why);
  static constexpr double MAX_PENDING_AMOUNT = 1e9;

  // Drops basic_reward, empties this record's reward list (the rewards stay intact) and drops
  // it, and drops statusArray.
  virtual void destroy();
  // How many hero records have a numeric status of at least `minimum`; statusArray must be
  // present.
  virtual int32_t countMcguffins(int32_t minimum);
};

}  // namespace com::corvanta::vexil
