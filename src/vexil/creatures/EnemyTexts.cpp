/*
 * Turns battle results and enemy records into localized text. Numbers for a level come from
 * EnemyStats::getLevelUpStat or EnemyAttack::getAttackStat, are mostly rounded, and then join into
 * a range that shrinks to one number when both levels agree. The short enemy description is the
 * main consumer: it gathers stat ranges, resistances, immunities, walk kinds, attack lines and
 * spawns from the other functions and puts them in a fixed order. Nothing is kept between calls;
 * the hub is read just for a default hero name and for the enemy factory, and either may be
 * absent.
 */
#include "vexil/creatures/EnemyTexts.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "lexicon/Replace.h"
#include "vellum/core/Num.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/FlavorInteraction.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/StructStringNumPoint.h"

#include "kite/addons/ui/U.h"
#include "vexil/enums/Interaction.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Num;
using vellum::core::Ref;

namespace {

std::string num(double v) {
  return Num::toText(v);
}

// The comparison is exact, so callers that want near values to merge must round first: 3 and 3
// give "3", 3 and 5 give "3-5".
std::string range(double a, double b) {
  return a == b ? num(a) : num(a) + "-" + num(b);
}

std::string fill(const std::string& text, const std::vector<std::string>& flags,
                 const std::vector<std::string>& values) {
  return lexicon::Replace::flags(text, flags, values);
}

// Null for an absent block and also for a plain creature block, so callers can test for the
// enemy-only fields with one check.
const EnemyStats* enemyStats(const Ref<CreatureStats>& stats) {
  return dynamic_cast<const EnemyStats*>(stats.get());
}

// The stat block the strength texts read: the record's, else the sprite's.
const CreatureStats* statBlock(const EnemyParams* enemy, const EnemySprite* sprite) {
  // A record takes precedence even when its own block is absent: the result is then null and the
  // sprite is not consulted.
  if (enemy) return enemy->stats.get();
  if (sprite) return sprite->cStats.get();
  return nullptr;
}

std::string flavorName(const std::optional<std::string>& flavor) {
  return UU::sysTxt("$FLAV_" + Conventions::upper(flavor.value_or(std::string())));
}

bool hidden(const FlavorInteraction& entry) {
  return GameTexts::isHiddenFlavor(entry.flavor.value_or(std::string()), "enemy");
}

// One strength or weakness: its percentage and the flavour's name in capitals.
std::string interactionLine(const char* key, int32_t percent,
                            const std::optional<std::string>& flavor) {
  std::string text = UU::sysTxt(key);
  // The name must be known before filling, because an empty one changes the template. The pattern
  // with a trailing blank is removed first, and the one with a leading blank then catches a
  // placeholder that ends the text.
  const std::string name = UU::upperText(flavorName(flavor));
  // A flavour without a name takes its blank with it: "less damage", not "less  damage".
  if (name.empty())
    for (const char* with : {"<FLAVOR> ", " <FLAVOR>"})
      for (size_t at = text.find(with); at != std::string::npos; at = text.find(with))
        text.erase(at, std::strlen(with));
  return fill(text, {"<PERCENT>", "<FLAVOR>"}, {Num::toText(percent), name});
}

// Takes the difficulty before the numbers, while getLevelUpStat takes it last. Base and increase
// are both doubles, so swapping them would still compile.
double levelStat(const char* stat, int32_t level, const std::string& difficulty, double base,
                 double increase) {
  return EnemyStats::getLevelUpStat(stat, level, base, increase, difficulty);
}

}  // namespace

// ---- battle grades

std::string EnemyTexts::getVictoryStatus(bool won, bool perfect, int32_t allies, int32_t alive,
                                         int32_t perfectAllies) {
  if (!won) return "fail";
  std::string grade = perfect ? "perfect" : "pass";
  // Two marks may follow the grade, survivors first. A win with 3 allies, 2 alive and 1 of them
  // perfect gives "pass_2+"; all 3 alive and 2 perfect gives "pass+_2". A count of zero adds no
  // mark. Equality with `allies` is tested first, so a single surviving ally yields "+" and not
  // "_1".
  if (allies > 0) {
    if (alive == allies)
      grade += "+";
    else if (alive > 0)
      grade += "_" + Num::toText(alive);
    if (perfectAllies == 1)
      grade += "+";
    else if (perfectAllies > 0)
      grade += "_" + Num::toText(perfectAllies);
  }
  return grade;
}

EnemyTexts::BattleStatusText EnemyTexts::getBattleStatusText(
    const std::string& grade, const std::vector<std::string>& units) {
  // The hero is the first unit, or the party's _mcguffin when no units are given; with neither,
  // the name stays empty. These prepared names serve the table's grades, while the general path
  // further down inserts the units as they were passed.
  std::string hero;
  if (!units.empty())
    hero = units[0];
  else if (OmniData::OMNI && OmniData::OMNI->party_data && OmniData::OMNI->party_data->_mcguffin)
    hero = OmniData::OMNI->party_data->_mcguffin->get_name();
  // Names are kept in lower case; they are shown as every other screen shows them.
  const std::string ally =
      units.size() >= 2 ? kite::addons::ui::U::FU(units[1]) : std::string("???");
  hero = kite::addons::ui::U::FU(hero);

  struct Known {
    const char* grade;
    const char* id;
    bool withAlly;
  };
  static const Known KNOWN[] = {
      {"fail", "$PARTY_FAILED", false},        {"pass", "$PARTY_PASSED", false},
      {"perfect", "$PARTY_PERFECT", false},    {"pass+", "$PARTY_PASSED+", true},
      {"perfect+", "$PARTY_PERFECT+", true},   {"pass++", "$PARTY_PASSED++", true},
      {"perfect++", "$PARTY_PERFECT++", true},
  };
  // Grades outside the table, such as "pass_2", build their text id from the grade itself. The
  // table is needed because its ids differ from that pattern: "pass" maps to "$PARTY_PASSED".
  const std::string formed = "$PARTY_" + Conventions::upper(grade);
  BattleStatusText out;
  const Known* known = nullptr;
  for (const auto& k : KNOWN)
    if (grade == k.grade) known = &k;
  if (known) {
    out.title = UU::sysTxt(known->id);
    std::string desc = UU::sysTxt(std::string(known->id) + "_DESC");
    out.description = known->withAlly ? fill(desc, {"<MCG>", "<ALLY>"}, {hero, ally})
                                      : fill(desc, {"<MCG>"}, {hero});
  } else {
    out.title = UU::sysTxt(formed);
  }
  // Also reached by a known grade whose description came out empty; its title stays and just the
  // description is looked up again under the formed id. Placeholders are numbered from the hero
  // on: units[0] fills <MCG>, units[1] fills <ALLY1>, units[2] fills <ALLY2>.
  if (!known || out.description.empty()) {
    std::vector<std::string> flags, values;
    for (size_t i = 0; i < units.size(); ++i) {
      flags.push_back(i == 0 ? std::string("<MCG>") : "<ALLY" + std::to_string(i) + ">");
      values.push_back(units[i]);
    }
    out.description = fill(UU::sysTxt(formed + "_DESC"), flags, values);
  }
  return out;
}

// ---- enemy texts

std::string EnemyTexts::statRange(const std::string& stat, int32_t level1, int32_t level2,
                                  const std::string& difficulty, bool newline, double base,
                                  double increase, int32_t decimals) {
  double a = EnemyStats::getLevelUpStat(stat, level1, base, increase, difficulty);
  double b = EnemyStats::getLevelUpStat(stat, level2, base, increase, difficulty);
  // Scaling by a power of ten keeps the wanted decimals through integer rounding: with 2 decimals,
  // 1.256 becomes 125.6, then 126, then 1.26. Rounding comes before range(), so 10.2 and 10.4
  // without decimals print as a single "10".
  double m = 1;
  for (int32_t i = 0; i < decimals; ++i) m *= 10;
  a = Conventions::roundInt(a * m) / m;
  b = Conventions::roundInt(b * m) / m;
  std::string out = range(a, b);
  if (newline) out += "\n";
  return out;
}

std::string EnemyTexts::statRangeAttack(const std::string&, const EnemyParams* enemy,
                                        int32_t level1, int32_t level2,
                                        const std::string& difficulty, bool includeAll,
                                        bool includeCounters) {
  if (!enemy || !enemy->list_attacks || !enemy->stats || !enemy->stats_up) return std::string();
  // The infinities let the first counted attack set both ends. Attacks are ranked by base damage
  // alone, and the growth of the chosen one travels with it; on a tie the earlier attack stays.
  double lowDmg = std::numeric_limits<double>::infinity();
  double highDmg = -std::numeric_limits<double>::infinity();
  double lowUp = 0, highUp = 0;
  bool counted = false;
  for (const auto& attack : *enemy->list_attacks) {
    if (!attack || !attack->stats) continue;
    const std::string type = attack->type.value_or(std::string());
    if (!includeAll && (attack->isHelp || type == "death_splash")) continue;
    if (!includeCounters && type == "counter_melee") continue;
    counted = true;
    const double d = attack->stats->damage;
    if (d < lowDmg) {
      lowDmg = d;
      lowUp = attack->stats->damage_up;
    }
    if (d > highDmg) {
      highDmg = d;
      highUp = attack->stats->damage_up;
    }
  }
  // With nothing counted the bounds are still infinite and must not reach the arithmetic below.
  // Attacks that all have zero base damage give no text either, which lets the caller drop its
  // whole line.
  if (!counted || (lowDmg == 0 && highDmg == 0)) return std::string();
  const CreatureStats& b = *enemy->stats;
  const CreatureStats& u = *enemy->stats_up;
  const double atk1 = levelStat("attack", level1, difficulty, b.attack, u.attack);
  const double atk2 = levelStat("attack", level2, difficulty, b.attack, u.attack);
  // p and q are the weakest attack at the two levels, v and z the strongest. With attack 10 and 20
  // and multipliers fixed at 0.5 and 2, they are 5, 10, 20 and 40, so the text shows 5-10 as low
  // and 20-40 as high. When the pairs match, one range is enough.
  const int32_t p = Conventions::roundInt(EnemyAttack::getAttackStat(level1, lowDmg, lowUp) * atk1);
  const int32_t q = Conventions::roundInt(EnemyAttack::getAttackStat(level2, lowDmg, lowUp) * atk2);
  const int32_t v =
      Conventions::roundInt(EnemyAttack::getAttackStat(level1, highDmg, highUp) * atk1);
  const int32_t z =
      Conventions::roundInt(EnemyAttack::getAttackStat(level2, highDmg, highUp) * atk2);
  if (p == v && q == z) return range(p, q);
  std::string out;
  // A weakest attack that rounds to zero at both levels is left out, and the strongest range then
  // stands alone without label or brackets.
  const bool low = !(p == q && p == 0);
  if (low)
    out = fill(UU::sysTxt("$UI_LOW()", "", true), {"<X>"}, {range(p, q)}) +
          UU::sysTxt("$UI_HIGH", "", true) + "(";
  out += range(v, z);
  if (low) out += ")";
  return out;
}

double EnemyTexts::getEnemyAttackDmg(const CreatureStats* base, const CreatureStats* increase,
                                     const EnemyAttack* attack, int32_t level,
                                     const std::string& difficulty, bool round) {
  if (!base || !increase || !attack || !attack->stats) return 0;
  // Attack and multiplier are each scaled to the level before they are multiplied, so growth in
  // both compounds. A scaled attack of 12 and a multiplier of 1.5 give 18.
  const double atk = levelStat("attack", level, difficulty, base->attack, increase->attack);
  const double mult =
      levelStat("unknown", level, difficulty, attack->stats->damage, attack->stats->damage_up);
  const double dmg = atk * mult;
  return round ? Conventions::roundInt(dmg) : dmg;
}

std::string EnemyTexts::getEnemyDescShort(const EnemyParams* enemy, int32_t level1, int32_t level2,
                                          const std::string& difficulty) {
  if (!enemy) return " ERROR ";
  // A record missing its blocks reads them as zeros and empty lists.
  EnemyStats none;
  const CreatureStats& b = enemy->stats ? *enemy->stats : none;
  const CreatureStats& u = enemy->stats_up ? *enemy->stats_up : none;
  // Both stay null when the block is missing or is not an enemy block. The speed and walk lines
  // then disappear, and a missing growth block counts as zero speed growth.
  const EnemyStats* eb = enemyStats(enemy->stats);
  const EnemyStats* eu = enemyStats(enemy->stats_up);
  const std::string& d = difficulty;
  // Text is collected in three parts: r for the main stats, s for single attacks, e for
  // regeneration, resistances, immunities and walk kinds. They are joined near the end as r, s, e,
  // whatever the order they were filled in.
  std::string r, e, s;

  r = UU::sysTxt("$MISC_LEVEL_SHORT", "fu") + ": " +
      statRange("unknown", level1, level2, d, false, 1, 1);
  r += "\n" + UU::sysTxt("$MISC_HP_SHORT", "u") + ": " +
       statRange("hp", level1, level2, d, false, b.hp, u.hp);
  if (eb && eb->walk_speed != 0)
    r += "\n" + UU::sysTxt("$MISC_SPEED", "fu") + ": " +
         statRange("walk_speed", level1, level2, d, false, eb->walk_speed, eu ? eu->walk_speed : 0,
                   2);
  if (enemy->list_attacks && !enemy->list_attacks->empty()) {
    // Helping attacks, death splashes and counters are kept out of this range because they get
    // lines of their own further down.
    std::string a = statRangeAttack("", enemy, level1, level2, d, false, false);
    if (!a.empty()) r += "\n" + UU::sysTxt("$MISC_ATTACK", "fu") + ": " + a;
  }
  // The base values decide whether armour is mentioned at all; the values at level2 then choose
  // between the combined wording and a single one.
  if (b.armor_abs > 0 || b.armor_mult > 0) {
    const double m2 = levelStat("armor_mult", level2, d, b.armor_mult, u.armor_mult);
    const double m1 = levelStat("armor_mult", level1, d, b.armor_mult, u.armor_mult);
    const double a2 = levelStat("armor_abs", level2, d, b.armor_abs, u.armor_abs);
    const std::string x =
        statRange("armor_abs", level1, level2, d, false, b.armor_abs, u.armor_abs);
    // The resisted shares at both levels, as the equal case writes them.
    const std::string y = range(m1, m2);
    r += "\n" + UU::sysTxt("$MISC_ARMOR", "fu") + ": ";
    if (a2 > 0 && m2 > 0)
      r += fill(UU::sysTxt("$MISC_ABSORB_X_RESIST_Y", "", true), {"<X>", "<Y>"}, {x, y});
    else if (a2 > 0)
      r += fill(UU::sysTxt("$MISC_ABSORB_X", "", true), {"<X>"}, {x});
    else if (m2 > 0)
      r += fill(UU::sysTxt("$MISC_ABSORB_X", "", true), {"<X>"}, {y});
  }
  if (b.regen_abs > 0)
    e += "\n" + UU::sysTxt("$MISC_REGEN", "fu") + ": " +
         statRange("regen_abs", level1, level2, d, false, b.regen_abs, u.regen_abs, 1);
  // Darkness is only noted here, since its line has to follow the attack and extra parts. Phasing
  // goes straight into the main part.
  bool dark = false;
  if (enemy->list_types)
    for (const auto& type : *enemy->list_types) {
      if (type == "phasing") r += "\n" + UU::sysTxt("$MISC_PHASES", "fu");
      if (type == "dark") dark = true;
    }
  std::string t = getStrong(enemy, nullptr);
  if (!t.empty()) e += "\n" + t;
  t = getImmune(enemy, nullptr);
  if (!t.empty()) e += "\n" + t;
  if (eb && eb->walk_types && !eb->walk_types->empty()) {
    std::string w;
    std::vector<std::string> rest = *eb->walk_types;
    // The index stays put after an erase because the next element slides into its place. The swim
    // text is assigned rather than appended, so "water" and "sewage" together mention it once;
    // {"water", "road", "sewage"} leaves just "road" for the walking part.
    for (size_t i = 0; i < rest.size();) {
      if (rest[i] == "water" || rest[i] == "sewage") {
        w = UU::sysTxt("$MISC_SWIMS", "fu");
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    auto join = [](const std::vector<std::string>& list) {
      std::string out;
      for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + list[i];
      return out;
    };
    // An empty w means no swimming kind was found, so the full list is still the walking list.
    // Otherwise the remainder, if there is one, follows in the lower-case form.
    if (w.empty())
      w = UU::sysTxt("$MISC_WALKS_ON", "fu") + join(*eb->walk_types);
    else if (!rest.empty())
      w += ", " + UU::sysTxt("$MISC_WALKS_ON", "l") + join(rest);
    e += "\n" + w;
  }
  if (enemy->list_attacks)
    for (const auto& attack : *enemy->list_attacks) {
      if (!attack) continue;
      // Rounding both ends first lets equal whole numbers collapse to one. An attack without stats
      // yields 0 here.
      const std::string rd = range(getEnemyAttackDmg(&b, &u, attack.get(), level1, d, true),
                                   getEnemyAttackDmg(&b, &u, attack.get(), level2, d, true));
      const std::string type = attack->type.value_or(std::string());
      // The order of these tests matters: a spell is described as a spell even when it helps, and
      // a helping attack is listed as healing whatever its other type. Ordinary attacks match no
      // case, as the range above already covers them.
      if (type == "spell")
        s += "\n" + getEnemyAttackSpellDesc(attack.get(), level1, level2, d);
      else if (attack->isHelp)
        s += "\n" + UU::sysTxt("$MISC_HEAL", "fu") + ": " + rd + " " +
             UU::sysTxt("$MISC_HP_SHORT", "u");
      else if (type == "death_splash")
        s += "\n" + UU::sysTxt("$MISC_DEATH_SPLASH", "fu") + ": " + rd;
      else if (type == "counter_melee")
        s += "\n" + UU::sysTxt("$MISC_PORCUPINE", "fu") + ": " + rd;
    }
  if (!s.empty()) r += "\n" + s;
  if (!e.empty()) r += "\n" + e;
  if (dark) r += "\n" + UU::sysTxt("$MISC_DARK", "u") + " " + UU::sysTxt("$MISC_DARK_DESC");
  if (enemy->spawn_locs && !enemy->spawn_locs->empty())
    r += "\n" + UU::sysTxt("$MISC_SPAWNS", "fu") + ": " + getSpawns(d, enemy, nullptr);
  return r;
}

std::string EnemyTexts::getStrong(const EnemyParams* enemy, const EnemySprite* sprite) {
  const CreatureStats* stats = statBlock(enemy, sprite);
  if (!stats || !stats->strongs) return std::string();
  std::string r;
  for (const auto& entry : *stats->strongs) {
    if (hidden(entry)) continue;
    const std::string effect = enums::Interaction::_new(entry.effect);
    int32_t p;
    const char* key;
    // The two effects measure opposite things. A damage factor of 0.75 leaves three quarters, so
    // the resisted share is 25; a dodge amount of 0.3 is already the share and shows as 30. Other
    // effects have no text and are skipped.
    if (effect == "damage_mult") {
      p = Conventions::roundInt((1 - entry.amount) * 100);
      key = "$STRONG_DMG_MULT";
    } else if (effect == "dodge") {
      p = Conventions::roundInt(entry.amount * 100);
      key = "$STRONG_EVADE";
    } else {
      continue;
    }
    // No separator is added between entries, so the spacing has to come from the localized text.
    r += interactionLine(key, p, entry.flavor);
  }
  return r;
}

std::string EnemyTexts::getWeak(const EnemyParams* enemy, const EnemySprite* sprite) {
  const CreatureStats* stats = statBlock(enemy, sprite);
  if (!stats || !stats->weaks) return std::string();
  std::string r;
  for (const auto& entry : *stats->weaks) {
    if (hidden(entry) || entry.effect != "damage_mult") continue;
    // The factor counts from 1, so 1.5 reads as 50 percent extra damage.
    r += interactionLine("$WEAK_DMG_MULT", Conventions::roundInt((entry.amount - 1) * 100),
                         entry.flavor);
  }
  return r;
}

std::string EnemyTexts::getImmune(const EnemyParams* enemy, const EnemySprite* sprite) {
  const CreatureStats* stats = statBlock(enemy, sprite);
  if (!stats || !stats->immune) return std::string();
  std::string r;
  bool devourSeen = false;
  for (const auto& name : *stats->immune) {
    // The flag makes the result depend on list order: "auto_kill" is dropped after "devour" but
    // keeps its line when it comes first.
    if (name == "devour") devourSeen = true;
    if (name == "confused" || (name == "auto_kill" && devourSeen)) continue;
    std::string line = UU::uReplace(UU::sysTxt("$MISC_IMMUNE_TO"), "<SOMETHING>", flavorName(name));
    if (!r.empty()) r += "\n";
    r += line;
  }
  return r;
}

std::string EnemyTexts::getEnemyAttackSpellDesc(const EnemyAttack* attack, int32_t level1,
                                                int32_t level2, const std::string& difficulty) {
  if (!attack) return std::string();
  std::string r = UU::FU(UU::sysTxt(attack->fancyName, "", true)) + ": ";
  if (!attack->stats) return r;
  const EnemyAttackStats& st = *attack->stats;
  const std::string& d = difficulty;
  const double x1 = levelStat("unknown", level1, d, st._x, st.x_up);
  const double x2 = levelStat("unknown", level2, d, st._x, st.x_up);
  const double y1 = levelStat("unknown", level1, d, st._y, st.y_up);
  const double y2 = levelStat("unknown", level2, d, st._y, st.y_up);
  const std::string name = attack->name.value_or(std::string());
  // Fractions become whole percentages at both levels: 0.25 and 0.4 give "25-40". The percent sign
  // is not included, which is why the healing case adds its own.
  const auto pct = [&] {
    return range(Conventions::roundInt(x1 * 100), Conventions::roundInt(x2 * 100));
  };
  if (name == "frenzy") {
    r += fill(UU::sysTxt("$EN_SPELL_FRENZY_DESC", "", true), {"<PERCENT>", "<SEC>"},
              {pct(), range(y1, y2)});
  } else if (name == "healing") {
    // Assigns instead of appending, so the name prefix built above is dropped for healing. A spell
    // name that matches no case keeps just that prefix.
    r = fill(UU::sysTxt("$EN_SPELL_HEAL_DESC", "", true), {"<PERCENT>"}, {pct() + "%"});
  } else if (name == "dragon_fire") {
    // One damage value and a spread use different texts with different placeholders. The
    // comparison and the printed numbers are unrounded.
    if (x1 == x2)
      r += fill(UU::sysTxt("$EN_SPELL_DRAGON_FIRE_1_DESC", "", true), {"<DMG>"}, {num(x1)});
    else
      r += fill(UU::sysTxt("$EN_SPELL_DRAGON_FIRE_2_DESC", "", true), {"<LOW>", "<HIGH>"},
                {num(x1), num(x2)});
  }
  // Applies to whichever spell it was, after its own text. The amount is used as stored, without
  // level scaling: 0.1 shows as 10.
  if (attack->list_flavors)
    for (const auto& flavor : *attack->list_flavors)
      if (flavor && flavor->flavor == "reduce_health")
        r += fill(UU::sysTxt("$DECIMATE_BY", "", true), {"<PERCENT>"},
                  {Num::toText(Conventions::roundInt(flavor->amount * 100))});
  return r;
}

std::string EnemyTexts::getSpawns(const std::string& difficulty, const EnemyParams* enemy,
                                  const EnemySprite* sprite) {
  (void)sprite;  // sprites do not carry their spawn list yet
  if (!enemy || !enemy->spawn_locs) return std::string();
  // keys and counts run in parallel, and the linear search keeps the order of first appearance.
  // Spawns a, b, a give keys {a, b} and counts {2, 1}. A null entry, or one without a string, is
  // counted under the empty key.
  std::vector<std::string> keys;
  std::vector<int32_t> counts;
  for (const auto& entry : *enemy->spawn_locs) {
    const std::string k = entry && entry->str ? *entry->str : std::string();
    size_t i = 0;
    while (i < keys.size() && keys[i] != k) ++i;
    if (i == keys.size()) {
      keys.push_back(k);
      counts.push_back(1);
    } else {
      ++counts[i];
    }
  }
  const bool casual = difficulty == "casual";
  Ref<Factory_Enemy> factory = OmniData::OMNI ? OmniData::OMNI->factory_enemy : nullptr;
  // Without a hub or its factory, a factory made for this call does the lookups.
  if (!factory) factory = vellum::core::make<Factory_Enemy>();
  std::string r;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Counting used the whole key, and the effect suffix is cut only for the lookup. The same
    // enemy with and without an effect therefore appears as two entries, each with its own count.
    const size_t cut = keys[i].find(",effect=");
    const std::string id = cut == std::string::npos ? keys[i] : keys[i].substr(0, cut);
    Ref<EnemyParams> params = factory->getEnemyParams(id, false, casual);
    // An id the data does not know shows as itself.
    const std::string name =
        params && params->flavor_name ? UU::sysTxt(*params->flavor_name, "", true) : id;
    r += name + " x" + Num::toText(counts[i]);
    if (i + 1 < keys.size()) r += ", ";
  }
  return r;
}

}  // namespace com::corvanta::vexil
