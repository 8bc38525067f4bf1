/*
 * Carries a battle's outcome and turns a win into one comma-separated line and back. pendingText
 * and fromPendingText are two halves of one format, so field order and count have to change in
 * both together. A record read back goes through the same init as a fresh one, with the parts the
 * line does not hold left at their defaults. destroy releases the lists, after which
 * countMcguffins can no longer be used.
 */
#include "vexil/data/RewardParameters.h"

#include <cmath>
#include <vector>

#include "vellum/core/Num.h"

namespace com::corvanta::vexil {

namespace {

// The number of fields pendingText writes; the splitting loop and the indices into f in
// fromPendingText depend on it.
constexpr size_t PENDING_FIELDS = 10;
constexpr int32_t MAX_PENDING_WAVES = 1000000;

}  // namespace

// Perfect, experience, scrap, bonus battle, waves witnessed and beaten, the new game plus it
// unlocks, the grade, the difficulty and last the level, whose id may hold anything.
std::string RewardParameters::pendingText() const {
  using vellum::core::Num;
  // Nothing is escaped: the level can hold commas because it stands last, while a comma in the
  // grade or the difficulty would shift the fields after it.
  return std::string(perfect ? "1" : "0") + "," + Num::toText(xp) + "," + Num::toText(gold) +
         "," + (bonus_battle ? "1" : "0") + "," + std::to_string(max_wave_witnessed) + "," +
         std::to_string(max_wave_defeated) + "," + (unlockedNewGamePlus ? "1" : "0") + "," +
         statusStr + "," + difficulty.value_or("") + "," + level.value_or("");
}

// `why` has to come in empty, because flag and amount report success by why.empty(); a message
// left from an earlier call would refuse a good record.
vellum::core::Ref<RewardParameters> RewardParameters::fromPendingText(const std::string& text,
                                                                       std::string& why) {
  using vellum::core::Num;
  std::vector<std::string> f;
  size_t from = 0;
  // Stops after nine fields so that the rest of the text, commas included, becomes the level:
  // "1,120,50,0,8,7,0,A,hard,cave,2" gives the level "cave,2".
  for (size_t comma; f.size() + 1 < PENDING_FIELDS &&
                     (comma = text.find(',', from)) != std::string::npos;
       from = comma + 1)
    f.push_back(text.substr(from, comma - from));
  f.push_back(text.substr(from));
  // Only too few fields can end up here, since the loop above never cuts more than nine.
  if (f.size() != PENDING_FIELDS) {
    why = "has " + std::to_string(f.size()) + " fields, not " + std::to_string(PENDING_FIELDS);
    return nullptr;
  }
  const auto flag = [&](const std::string& v, const char* name, bool& out) {
    if (v != "0" && v != "1") why = std::string("gives ") + name + " as \"" + v + "\", not 0 or 1";
    out = v == "1";
    return why.empty();
  };
  const auto amount = [&](const std::string& v, const char* name, double& out) {
    size_t used = 0;
    out = Num::parseFloat(v, &used);
    // The negated comparison also refuses NaN, which `out < 0` would let through; the length check
    // refuses trailing characters, as in "12x".
    if (v.empty() || used != v.size() || !(out >= 0) || out > MAX_PENDING_AMOUNT)
      why = std::string("gives ") + name + " as \"" + v + "\", not an amount from 0 to " +
            Num::toText(MAX_PENDING_AMOUNT);
    return why.empty();
  };
  const auto waves = [&](const std::string& v, const char* name, int32_t& out) {
    double n = 0;
    // The limit is checked before the cast below, so the number fits 32 bits. A failure in amount
    // has its message replaced by the one about counts.
    if (!amount(v, name, n) || n != std::trunc(n) || n > MAX_PENDING_WAVES) {
      why = std::string("gives ") + name + " as \"" + v + "\", not a count from 0 to " +
            std::to_string(MAX_PENDING_WAVES);
      return false;
    }
    out = static_cast<int32_t>(n);
    return true;
  };
  bool perfect = false, bonus = false, unlocked = false;
  double xp = 0, gold = 0;
  int32_t witnessed = 0, defeated = 0;
  if (f[7].empty() || f[8].empty() || f[9].empty()) {
    why = "names no grade, difficulty or level";
    return nullptr;
  }
  // The chain ends at the first bad field, so `why` speaks of that one.
  if (!flag(f[0], "the perfect", perfect) || !amount(f[1], "the experience", xp) ||
      !amount(f[2], "the scrap", gold) || !flag(f[3], "the bonus battle", bonus) ||
      !waves(f[4], "the waves witnessed", witnessed) ||
      !waves(f[5], "the waves beaten", defeated) || !flag(f[6], "the new game plus", unlocked))
    return nullptr;
  // The victory flag is a constant true because the line records only wins. Rewards and
  // statusArray stay null, so countMcguffins must not be called on this record.
  auto r = vellum::core::make<RewardParameters>(f[9], f[8], true, perfect, xp, gold, nullptr,
                                                std::nullopt, witnessed, defeated, bonus,
                                                std::nullopt, nullptr, f[7], unlocked);
  // Has to come after the record is made, as init clears pending. The text is kept exactly as
  // read, not written anew.
  r->pending = text;
  return r;
}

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
  // A new vector holding the same reward objects: destroy can empty it without touching the
  // caller's list, but a change to a reward shows in both.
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
  pending.clear();
}

void RewardParameters::destroy() {
  basic_reward = nullptr;
  // Emptied before it is dropped, so whoever else shares this vector finds it empty too.
  if (list_rewards) {
    while (!list_rewards->empty()) list_rewards->pop_back();
  }
  list_rewards = nullptr;
  statusArray = nullptr;
}

// Null records are skipped and a status that is no number is not counted; any other record is read
// as a map. Statuses 0, 2 and 1 with a minimum of 1 count as 2.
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
