#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace com::corvanta::vexil {

class CreatureStats;
class EnemyAttack;
class EnemyParams;
class EnemySprite;

// The battle grades and the texts that describe enemies and their attacks between two levels:
// functions of their arguments, the locale and the hub's enemy factory and party.
class EnemyTexts {
 public:
  EnemyTexts() = delete;

  // "fail", or "pass"/"perfect" with the marks for protected allies: "+" all alive or "_n"
  // survivors, then "+" one came through perfect or "_n" several did.
  static std::string getVictoryStatus(bool won, bool perfect, int32_t allies = 0, int32_t alive = 0,
                                      int32_t perfectAllies = 0);
  struct BattleStatusText {
    std::string title;
    std::string description;
  };
  // Title and description of a grade; `units` are the names of the protected hero and then
  // the protected allies.
  static BattleStatusText getBattleStatusText(const std::string& grade,
                                              const std::vector<std::string>& units = {});
  // A stat of an enemy at two levels, rounded to `decimals`, as "a-b" or "a".
  static std::string statRange(const std::string& stat, int32_t level1, int32_t level2,
                               const std::string& difficulty, bool newline, double base,
                               double increase, int32_t decimals = 0);
  // The damage of the weakest and the strongest counted attack at both levels.
  static std::string statRangeAttack(const std::string& unused, const EnemyParams* enemy,
                                     int32_t level1, int32_t level2, const std::string& difficulty,
                                     bool includeAll = false, bool includeCounters = true);
  // The attack stat at the level times the attack's damage multiplier there; 0 without blocks.
  static double getEnemyAttackDmg(const CreatureStats* base, const CreatureStats* increase,
                                  const EnemyAttack* attack, int32_t level,
                                  const std::string& difficulty, bool round = false);
  // The lines that describe a kind of enemy between two levels; " ERROR " without a record.
  static std::string getEnemyDescShort(const EnemyParams* enemy, int32_t level1, int32_t level2,
                                       const std::string& difficulty);
  // Resisted and evaded flavours, back to back; from the record, else the sprite.
  static std::string getStrong(const EnemyParams* enemy, const EnemySprite* sprite);
  static std::string getWeak(const EnemyParams* enemy, const EnemySprite* sprite);
  // One line per immunity; "auto_kill" after "devour" and "confused" are left out.
  static std::string getImmune(const EnemyParams* enemy, const EnemySprite* sprite);
  static std::string getEnemyAttackSpellDesc(const EnemyAttack* attack, int32_t level1,
                                             int32_t level2, const std::string& difficulty);
  // "Name xN, ..." per distinct spawn key in order of first appearance.
  static std::string getSpawns(const std::string& difficulty, const EnemyParams* enemy,
                               const EnemySprite* sprite);
};

}  // namespace com::corvanta::vexil
