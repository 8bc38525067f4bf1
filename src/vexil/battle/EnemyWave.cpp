/*
 * Builds a wave from its map values and the enemy type's parameters, and duplicates or releases
 * it. Both init and copy go through setup, which checks the rate, the count and the type before it
 * writes a field. The lists a wave holds are its own, so a change to one wave's types or attacks
 * does not reach another wave or the factory's parameters.
 */
#include "vexil/battle/EnemyWave.h"

#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/OmniData.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/IGameHost.h"

namespace com::corvanta::vexil {

using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

std::string describe(const std::string& type, double rate) {
  return "enemy wave \"" + type + "\" (rate " + Num::toText(rate) + ")";
}

Ref<EnemyAttack> copyAttack(const Ref<EnemyAttack>& attack) {
  return vellum::core::cast<EnemyAttack>(attack->copy());
}

}  // namespace

void EnemyWave::checkRate(const std::string& type, double rate) {
  // Written as a negation because each comparison with NaN is false: a test for rate <= 0 would
  // let NaN through.
  if (!(rate > 0)) throw Error(describe(type, rate) + ": the rate is not above 0");
}

void EnemyWave::checkCount(const std::string& type, int32_t count) {
  // The limit itself is accepted: 10000 passes and 10001 throws.
  if (count > MAX_COUNT)
    throw Error("enemy wave \"" + type + "\" (count " + std::to_string(count) +
                "): the count is past the most one wave sends (" + std::to_string(MAX_COUNT) + ")");
}

void EnemyWave::init(const std::string& type_, int32_t count_, int32_t level_, double rate_,
                     const std::vector<std::string>& start_loc_str_, double wait_,
                     double timeline_time_, double display_time_, const std::string& alt_target_,
                     const std::string& phase_pattern_, const std::string& difficulty_) {
  setup(type_, count_, level_, rate_, start_loc_str_, wait_, timeline_time_, display_time_,
        alt_target_, phase_pattern_, difficulty_);
}

void EnemyWave::setup(const std::string& type_, int32_t count_, int32_t level_, double rate_,
                      const std::vector<std::string>& start_loc_str_, double wait_,
                      double timeline_time_, double display_time_, const std::string& alt_target_,
                      const std::string& phase_pattern_, const std::string& difficulty_) {
  // Checked first, so a refused wave keeps what it had: a rate of 0 would make the time between
  // two enemies infinite, and a wave of an unknown type would have nothing to send.
  checkRate(type_, rate_);
  checkCount(type_, count_);
  Ref<EnemyParams> params;
  if (OmniData::OMNI && OmniData::OMNI->factory_enemy)
    params = OmniData::OMNI->factory_enemy->getEnemyParams(type_, false, difficulty_ == "casual");
  // A missing hub or enemy factory ends here too, since params then stays null.
  if (!params) throw Error(describe(type_, rate_) + ": the enemy type is unknown");

  activated = false;
  spawning = false;
  defeated = false;
  time_spawn = 0;
  type = type_;
  count = count_;
  orig_count = count_;
  level = level_;
  rate = rate_;
  difficulty = difficulty_;
  sec_spawn = 1 / rate;
  // The time from the first enemy to the last, so there is one gap fewer than enemies. With count
  // 5 and rate 2, sec_spawn is 0.5 and spawning_time is 4 * 0.5 = 2 seconds.
  spawning_time = (count - 1) * sec_spawn;
  start_loc_str = std::make_shared<std::vector<std::string>>(start_loc_str_);
  wait = wait_;
  timeline_time = timeline_time_;
  display_time = display_time_;
  alt_target = alt_target_;
  params->alt_target = alt_target;

  stats = nullptr;
  // A copy, because destroy calls destroy on the wave's stats and must not do that to the type's
  // own.
  if (params->stats) stats = vellum::core::cast<EnemyStats>(params->stats->copy());
  types = params->list_types ? std::make_shared<std::vector<std::string>>(*params->list_types)
                             : nullptr;
  attacks = std::make_shared<std::vector<Ref<EnemyAttack>>>();
  // The number of spawn locations the enemy type lists, 0 when it lists none; it is not a count of
  // enemies sent.
  spawn_count = 0;
  if (params->spawn_locs && !params->spawn_locs->empty())
    spawn_count = static_cast<int32_t>(params->spawn_locs->size());
  if (params->list_attacks)
    for (const auto& attack : *params->list_attacks) attacks->push_back(copyAttack(attack));
  nickname = params->nickname.value_or("");
  name = params->flavor_name.value_or("");

  phase_pattern = phase_pattern_;
  std::vector<std::string> parts;
  size_t start = 0;
  // Splits the pattern at its commas. "3,5" gives the parts "3" and "5", so phase_off is 3 and
  // phase_on is 5. On the last part comma is npos and the length passed to substr runs past the
  // end, which substr cuts to what is left.
  for (;;) {
    size_t comma = phase_pattern.find(',', start);
    parts.push_back(phase_pattern.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // A pattern without a comma, such as "3", is not read at all: both phases become 2. Parts after
  // the second are ignored.
  if (parts.size() < 2) {
    phase_off = 2;
    phase_on = 2;
  } else {
    // Zeroed first, so a phase does not keep its value from an earlier setup if readInt writes
    // nothing.
    phase_off = 0;
    phase_on = 0;
    Conventions::readInt(parts[0], phase_off);
    Conventions::readInt(parts[1], phase_on);
  }
}

// Runs the whole setup again, so the stats come fresh from the factory rather than from this wave.
// The current types and attacks then replace the ones setup loaded, which carries over changes
// made to them since.
Ref<EnemyWave> EnemyWave::copy() {
  Ref<EnemyWave> wave;
  try {
    wave = make<EnemyWave>(type, count, level, rate,
                           start_loc_str ? *start_loc_str : std::vector<std::string>(), wait,
                           timeline_time, display_time, alt_target, phase_pattern, difficulty);
  } catch (const Error& e) {
    IGameHost::get().handleError(e, "EnemyWave.copy() [new EnemyWave()]");
    return nullptr;
  }
  // setup took the remaining count as the original one. For a wave of 10 with 4 left, the copy has
  // count 4 and this puts orig_count back to 10.
  wave->orig_count = orig_count;
  wave->types = types ? std::make_shared<std::vector<std::string>>(*types) : nullptr;
  wave->attacks = std::make_shared<std::vector<Ref<EnemyAttack>>>();
  if (attacks) {
    try {
      for (const auto& attack : *attacks) wave->attacks->push_back(copyAttack(attack));
    } catch (const Error& e) {
      // A failure here is reported but does not drop the wave: it is returned with the attacks
      // copied before the error.
      IGameHost::get().handleError(e, "EnemyWave.copy() [copy attacks]");
    }
  }
  return wave;
}

// Each pointer is tested and then set to null, so a second call does nothing. Clearing a list
// before letting go of it also empties it for whoever else shares the pointer.
void EnemyWave::destroy() {
  if (start_loc_str) start_loc_str->clear();
  start_loc_str = nullptr;
  if (stats) stats->destroy();
  stats = nullptr;
  if (types) types->clear();
  types = nullptr;
  if (immunes) immunes->clear();
  immunes = nullptr;
  if (attacks) attacks->clear();
  attacks = nullptr;
}

std::string EnemyWave::toString() {
  return "EW{" + type + "," + Num::toText(count) + "," + Num::toText(rate) + "," +
         Num::toText(wait) + "}";
}

}  // namespace com::corvanta::vexil
