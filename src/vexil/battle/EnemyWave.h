#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"

namespace com::corvanta::vexil {

class EnemyAttack;
class EnemyStats;

// One wave of a battle: `count` enemies of one type and level entering from the start
// locations at `rate` a second, after `wait` seconds. Its stats, types and attacks are copies of
// the enemy type's, from the hub's enemy factory.
class EnemyWave : public vellum::core::Object,
                  public IDestroyable,
                  public kite::util::IKtDestroyable {
 public:
  using Texts = std::shared_ptr<std::vector<std::string>>;
  using Attacks = std::shared_ptr<std::vector<vellum::core::Ref<EnemyAttack>>>;

  void init(const std::string& type, int32_t count, int32_t level, double rate,
            const std::vector<std::string>& start_loc_str, double wait, double timeline_time = 1,
            double display_time = 1, const std::string& alt_target = "",
            const std::string& phase_pattern = "", const std::string& difficulty = "unknown");

  std::string type;
  int32_t count = 0;
  int32_t orig_count = 0;
  double rate = 0;
  int32_t level = 1;
  Texts start_loc_str;
  double sec_spawn = 0;
  double time_spawn = 0;
  double wait = 0;
  double spawning_time = 0;
  double timeline_time = 0;
  double display_time = 0;
  bool activated = false;
  bool spawning = false;
  bool defeated = false;
  vellum::core::Ref<EnemyStats> stats;
  Texts types;
  Attacks attacks;
  bool needsUpdate = false;
  std::string nickname;
  std::string name;
  bool isInfinite = false;
  std::string alt_target;
  Texts immunes;
  std::string phase_pattern;
  int32_t phase_off = 0;
  int32_t phase_on = 0;
  int32_t spawn_count = 0;
  std::string difficulty;

  void destroy() override;
  // A wave's own check of its rate, made before it is set up and on a mod's map before the game
  // reads it: a rate that is not above 0 (NaN too) raises an error naming the type and rate.
  static void checkRate(const std::string& type, double rate);
  // The most enemies one wave sends: each is spawned, walked and counted in the battle's sums,
  // so a count past it is refused as a value (naming the type and count), never looped over.
  static constexpr int32_t MAX_COUNT = 10000;
  static void checkCount(const std::string& type, int32_t count);
  // (Re)initialises the wave. A rate that is not above 0 (NaN too) or an enemy type the factory
  // does not know raises an error naming the wave's type and rate, and changes nothing.
  virtual void setup(const std::string& type, int32_t count, int32_t level, double rate,
                     const std::vector<std::string>& start_loc_str, double wait,
                     double timeline_time = 1, double display_time = 1,
                     const std::string& alt_target = "", const std::string& phase_pattern = "",
                     const std::string& difficulty = "unknown");
  // A fresh wave of the same data with this one's count left, orig_count, types and attacks;
  // timing and state flags start afresh. Null when it cannot be built (reported).
  virtual vellum::core::Ref<EnemyWave> copy();
  // "EW{type,count,rate,wait}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
