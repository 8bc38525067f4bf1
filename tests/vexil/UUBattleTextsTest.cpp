/*
 * Checks the exact texts that EnemyTexts makes from battle grades and enemy records: victory
 * titles, stat ranges, the short description, strengths, immunities, spells and spawns. The
 * fixture works on the real English locale, and put() writes single entries over it where a case
 * needs wording of its own. Enemies start from a bare record, so a test sets just the fields whose
 * lines it wants to see. Several results also depend on lists in the global OmniData hub, which
 * the tests fill before they ask for a text. Blanks, line breaks and order are part of each
 * expected string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexil/LocaleHubFixture.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/EnemyTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/FlavorInteraction.h"
#include "vexil/util/StructStringNumPoint.h"

using namespace com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The real English locale; small tables of our own where a case needs a text of its own.
class UUBattleTextsTest : public com::corvanta::vexil::testing::LocaleHubFixture {
 protected:
  // Adds the entry or replaces the one the locale had, in the hub's shared "ui" table. The table
  // itself must exist, since at() throws when it does not.
  void put(const std::string& flag, const std::string& text) {
    (*OmniData::OMNI->LOCALE_DATA->indexData->at("ui"))[flag] = text;
  }

  // An enemy with plain stats: no speed, no armour, no lists.
  static Ref<EnemyParams> enemy(double hp = 100, double hpUp = 10) {
    // The record carries two blocks: the values at level 1 and what each further level adds. Speed
    // and attack are set to 0 so that the short description has no line for them, leaving the
    // level and the health.
    auto p = make<EnemyParams>("grub", 1, make<EnemyStats>());
    p->stats_up = make<EnemyStats>();
    auto& b = base(p);
    b.hp = hp;
    b.walk_speed = 0;
    b.attack = 0;
    up(p).hp = hpUp;
    up(p).walk_speed = 0;
    return p;
  }
  // The record holds its block by a more general type, hence the cast. The block must be present
  // and really be an EnemyStats, because the result is dereferenced unchecked; do not call this or
  // up() after a test has cleared the block.
  static EnemyStats& base(const Ref<EnemyParams>& p) {
    return *dynamic_cast<EnemyStats*>(p->stats.get());
  }
  static EnemyStats& up(const Ref<EnemyParams>& p) {
    return *dynamic_cast<EnemyStats*>(p->stats_up.get());
  }
  // Builds an attack from its damage at level 1 and the growth per level. The last flag marks a
  // helper, an attack meant for the enemy's own side, such as a heal.
  static Ref<EnemyAttack> attack(const std::string& name, const std::string& type, double damage,
                                 double damageUp = 0, bool help = false) {
    auto st = make<EnemyAttackStats>(0, damage, 1, 0, damageUp, 0);
    return make<EnemyAttack>(name, type, st, 0, 0, std::nullopt, 0, help);
  }
  static void addAttack(const Ref<EnemyParams>& p, const Ref<EnemyAttack>& a) {
    // The list is made with the first attack, so an enemy without attacks keeps a null list and
    // the texts have to cope with that.
    if (!p->list_attacks) p->list_attacks = std::make_shared<EnemyParams::Attacks>();
    p->list_attacks->push_back(a);
  }

};

}  // namespace

// ---- grades

TEST_F(UUBattleTextsTest, GradesFollowOutcomeAndAllyMarks) {
  // A loss is "fail" whatever the other values say. After a win, a first mark tells of the allies
  // left alive and a second of the unhurt ones: a single ally alive and unhurt gives "pass++", one
  // of three gives "pass_1+", and two of three alive but hurt give "perfect_2". With no allies, or
  // none alive, the plain grade stands, even when the alive count is 5.
  struct Case {
    bool won, perfect;
    int allies, alive, perfectAllies;
    const char* grade;
  } cases[] = {
      {false, true, 3, 3, 3, "fail"},       {true, true, 0, 5, 5, "perfect"},
      {true, false, 0, 0, 0, "pass"},       {true, false, 1, 1, 1, "pass++"},
      {true, true, 3, 2, 0, "perfect_2"},   {true, false, 2, 2, 2, "pass+_2"},
      {true, true, 2, 0, 0, "perfect"},     {true, false, 3, 1, 1, "pass_1+"},
      {true, true, 1, 1, 0, "perfect+"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EnemyTexts::getVictoryStatus(c.won, c.perfect, c.allies, c.alive, c.perfectAllies),
              c.grade)
        << c.grade;
  // The ally counts may be left out, which reads as a battle without allies.
  EXPECT_EQ(EnemyTexts::getVictoryStatus(true, true), "perfect");
}

// The first name is the hero's and the second the ally's. A grade that speaks of the hero alone
// ignores the second name.
TEST_F(UUBattleTextsTest, KnownGradesHaveTextsOfTheirOwn) {
  struct Case {
    const char* grade;
    const char* title;
    const char* desc;
  } cases[] = {
      {"fail", "Failed", "Ada fell, and the vigil with them."},
      {"pass", "Passed", "Ada made it through."},
      {"perfect", "Perfect", "Ada made it through without a scratch."},
      {"pass+", "Passed+", "Ada and Bo both made it through."},
      {"perfect+", "Perfect+", "Ada came through unhurt, and Bo made it too."},
      {"pass++", "Passed++", "Ada made it through, and Bo came through unhurt."},
      {"perfect++", "Perfect++", "Ada and Bo both came through unhurt."},
  };
  for (const auto& c : cases) {
    auto t = EnemyTexts::getBattleStatusText(c.grade, {"Ada", "Bo"});
    EXPECT_EQ(t.title, c.title) << c.grade;
    EXPECT_EQ(t.description, c.desc) << c.grade;
  }
  // One unit: the ally is unknown.
  EXPECT_EQ(EnemyTexts::getBattleStatusText("pass+", {"Ada"}).description,
            "Ada and ??? both made it through.");
  // The hero table's names are kept in lower case; the popup writes them as the party does.
  EXPECT_EQ(EnemyTexts::getBattleStatusText("pass+", {"wren", "brannoc"}).description,
            "Wren and Brannoc both made it through.");
}

TEST_F(UUBattleTextsTest, CountedGradesFormTheirIdsFromTheGrade) {
  put("$PARTY_PERFECT_2", "Perfect, two allies");
  put("$PARTY_PERFECT_2_DESC", "<MCG> with <ALLY1> and <ALLY2>.");
  // The id is the grade in capitals behind "$PARTY_", with "_DESC" added for the description. The
  // names fill the markers in order: "A" for the hero, then "B" and "C" for the allies.
  auto t = EnemyTexts::getBattleStatusText("perfect_2", {"A", "B", "C"});
  EXPECT_EQ(t.title, "Perfect, two allies");
  EXPECT_EQ(t.description, "A with B and C.");
  // No list binds nothing.
  EXPECT_EQ(EnemyTexts::getBattleStatusText("perfect_2").description,
            "<MCG> with <ALLY1> and <ALLY2>.");
  // An empty known description falls back on the id formed from the grade.
  put("$PARTY_PASSED_DESC", "");
  // The known text of "pass" is stored under PASSED, while the id formed from the grade says PASS.
  // Emptying the first makes the second one show.
  put("$PARTY_PASS_DESC", "<MCG> passed.");
  EXPECT_EQ(EnemyTexts::getBattleStatusText("pass", {"Ada"}).description, "Ada passed.");
}

// ---- ranges and the short description

TEST_F(UUBattleTextsTest, StatRangesRoundAndJoin) {
  // Level 1 is the base, so level 3 is two steps of growth. On normal, health compounds: 100 × 1.1
  // × 1.1 = 121. On casual it grows evenly: 100 + 2 × 10 = 120.
  EXPECT_EQ(EnemyTexts::statRange("hp", 1, 3, "normal", false, 100, 10), "100-121");
  EXPECT_EQ(EnemyTexts::statRange("hp", 1, 3, "casual", false, 100, 10), "100-120");
  // Plain compounding over 35 steps would give about 2,810, so the 800 shows that growth is held
  // back at high levels. Casual stays even: 100 + 35 × 10 = 450.
  EXPECT_EQ(EnemyTexts::statRange("hp", 1, 36, "normal", false, 100, 10), "100-800");
  EXPECT_EQ(EnemyTexts::statRange("hp", 1, 36, "casual", false, 100, 10), "100-450");
  EXPECT_EQ(EnemyTexts::statRange("unknown", 0, 0, "normal", false, 1, 1), "1");
  // The flag adds a line break after the value. Equal levels give one number, not a range.
  EXPECT_EQ(EnemyTexts::statRange("unknown", 2, 2, "normal", true, 1, 1), "2\n");
  // The stored value of 1.255 lies slightly below it, so two places give 1.25 and not 1.26.
  EXPECT_EQ(EnemyTexts::statRange("walk_speed", 4, 4, "normal", false, 1.255, 0, 2), "1.25");
  EXPECT_EQ(EnemyTexts::statRange("regen_abs", 1, 2, "normal", false, 1, 0.25, 1), "1-1.3");
}

TEST_F(UUBattleTextsTest, AttackRangeShowsWeakestAndStrongestHits) {
  auto p = enemy();
  // The enemy's own attack value multiplies the damage of its attacks. At 1 the hits show as they
  // are: at level 3, 3 + 2 × 1 = 5 for the bite and 8 + 2 × 2 = 12 for the maul.
  base(p).attack = 1;
  up(p).attack = 0;
  addAttack(p, attack("bite", "melee", 3, 1));
  addAttack(p, attack("maul", "melee", 8, 2));
  EXPECT_EQ(EnemyTexts::statRangeAttack("", p.get(), 1, 3, "normal", false, false),
            "low (3-5) high (8-12)");
  EXPECT_EQ(EnemyTexts::statRangeAttack("", p.get(), 1, 1, "normal", false, false),
            "low (3) high (8)");
  // A zero weakest hit leaves the low piece out.
  (*p->list_attacks)[0]->stats->damage = 0;
  (*p->list_attacks)[0]->stats->damage_up = 0;
  EXPECT_EQ(EnemyTexts::statRangeAttack("", p.get(), 1, 3, "normal", false, false), "8-12");
  // Helpers, death splashes and counters are not counted unless asked for.
  auto q = enemy();
  // An attack value of 2 turns the damage of 5 into the 10 expected below. When the weakest and
  // strongest hits are equal, one bare number is written without the low and high labels.
  base(q).attack = 2;
  addAttack(q, attack("mend", "melee", 5, 0, true));
  addAttack(q, attack("pop", "death_splash", 5));
  addAttack(q, attack("spikes", "counter_melee", 5));
  EXPECT_EQ(EnemyTexts::statRangeAttack("", q.get(), 1, 1, "normal", false, false), "");
  EXPECT_EQ(EnemyTexts::statRangeAttack("", q.get(), 1, 1, "normal", false, true), "10");
  EXPECT_EQ(EnemyTexts::statRangeAttack("", q.get(), 1, 1, "normal", true, false), "10");
  // An ordinary attack that deals nothing still leaves the text empty, rather than showing a 0.
  addAttack(q, attack("nip", "melee", 0));
  EXPECT_EQ(EnemyTexts::statRangeAttack("", q.get(), 1, 1, "normal", false, false), "");
}

TEST_F(UUBattleTextsTest, ShortDescriptionLines) {
  EXPECT_EQ(EnemyTexts::getEnemyDescShort(nullptr, 1, 1, "normal"), " ERROR ");
  auto p = enemy();
  EXPECT_EQ(EnemyTexts::getEnemyDescShort(p.get(), 1, 3, "normal"), "Lvl: 1-3\nHP: 100-121");
  // A level of 0 is shown as 1, and equal levels are written as one number.
  EXPECT_EQ(EnemyTexts::getEnemyDescShort(p.get(), 0, 0, "casual").substr(0, 7), "Lvl: 1\n");
  EXPECT_EQ(EnemyTexts::getEnemyDescShort(p.get(), 1, 3, "casual"), "Lvl: 1-3\nHP: 100-120");
  base(p).walk_speed = 1.255;
  base(p).attack = 1;
  addAttack(p, attack("bite", "melee", 3, 1));
  // The helper's 2 must not enter the attack line. It appears further down as the amount healed.
  addAttack(p, attack("mend", "heal", 2, 0, true));
  // The doubled entries show that the two types are treated differently: "phasing" writes its line
  // each time it is listed, while "dark" writes one closing line however often it occurs.
  p->list_types = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"phasing", "dark", "phasing", "dark"});
  base(p).walk_types = std::make_shared<CreatureStats::Names>(
      CreatureStats::Names{"water", "path"});
  base(p).regen_abs = 2;
  EXPECT_EQ(EnemyTexts::getEnemyDescShort(p.get(), 1, 1, "normal"),
            "Lvl: 1\nHP: 100\nSpeed: 1.25\nAttack: 3\nPhases through walls\nPhases through walls"
            "\n\nHeals: 2 HP"
            "\n\nRegeneration: 2\nSwims, walks on: path"
            "\nDARK Only seen by light or by keen eyes.");
}

TEST_F(UUBattleTextsTest, ArmourAndTerrainLines) {
  // Returns the description from the armour line onwards. The enemy has nothing that writes a
  // later line, so the result is that line alone. If the word were missing, substr would throw and
  // the test would fail.
  auto armour = [](double abs, double absUp, double mult, double multUp, int l1, int l2) {
    auto p = enemy();
    base(p).armor_abs = abs;
    up(p).armor_abs = absUp;
    base(p).armor_mult = mult;
    up(p).armor_mult = multUp;
    std::string text = EnemyTexts::getEnemyDescShort(p.get(), l1, l2, "normal");
    return text.substr(text.find("Armor"));
  };
  // Absorption grows by 1 a level, so level 3 gives 2 + 2 × 1 = 4. In the next case there is no
  // flat amount, and the share is written in its place without the word "resists".
  EXPECT_EQ(armour(2, 1, 0, 0, 1, 3), "Armor: absorbs 2-4");
  EXPECT_EQ(armour(0, 0, 0.25, 0, 1, 3), "Armor: absorbs 0.25");
  EXPECT_EQ(armour(2, 0, 0.25, 0, 1, 1), "Armor: absorbs 2, resists 0.25");
  // Different resisted shares are written as their own range.
  EXPECT_EQ(armour(2, 0, 0.25, 0.25, 1, 2), "Armor: absorbs 2, resists 0.25-0.5");
  EXPECT_EQ(armour(2, -2, 0, 0, 1, 2), "Armor: ");

  // Takes the last line of the description, which for an otherwise plain enemy is the one about
  // terrain.
  auto terrain = [](std::vector<std::string> walks) {
    auto p = enemy();
    base(p).walk_types = std::make_shared<CreatureStats::Names>(walks);
    std::string text = EnemyTexts::getEnemyDescShort(p.get(), 1, 1, "normal");
    return text.substr(text.rfind('\n') + 1);
  };
  EXPECT_EQ(terrain({"water"}), "Swims");
  EXPECT_EQ(terrain({"sewage"}), "Swims");
  // Water and sewage both mean swimming, and the word is written once for the two. Other grounds
  // are listed after it, joined by commas without a blank.
  EXPECT_EQ(terrain({"water", "sewage"}), "Swims");
  EXPECT_EQ(terrain({"water", "path"}), "Swims, walks on: path");
  EXPECT_EQ(terrain({"path", "wall"}), "Walks on: path,wall");
}

TEST_F(UUBattleTextsTest, RecordsWithoutBlocksReadAsEmpty) {
  auto p = enemy();
  // Without a growth block nothing rises with the level, so the health at level 2 equals that at
  // level 1 and is written as one number. An attack without stats adds no line.
  p->stats_up = nullptr;
  addAttack(p, attack("bite", "melee", 3));
  (*p->list_attacks)[0]->stats = nullptr;
  EXPECT_EQ(EnemyTexts::getEnemyDescShort(p.get(), 1, 2, "normal"), "Lvl: 1-2\nHP: 100");
  // Without the base block the health reads as 0 and the description is still written.
  p->stats = nullptr;
  EXPECT_EQ(EnemyTexts::getEnemyDescShort(p.get(), 1, 1, "normal"), "Lvl: 1\nHP: 0");
  EXPECT_EQ(EnemyTexts::getStrong(p.get(), nullptr), "");
  EXPECT_EQ(EnemyTexts::getEnemyAttackDmg(nullptr, nullptr, nullptr, 1, "normal"), 0);
}

// ---- strengths, weaknesses, immunities, spells and spawns

TEST_F(UUBattleTextsTest, StrengthsAndWeaknesses) {
  auto p = enemy();
  // Each entry is a flavour, a kind and a value. A multiplier of 0.25 means 75% less damage, and a
  // dodge of 0.3 means 30% evaded. "evade" and "dmg_mult" are worded like "dodge" and
  // "damage_mult", and "save" writes nothing.
  base(p).strongs = std::make_shared<CreatureStats::Interactions>(CreatureStats::Interactions{
      {"burn", "damage_mult", 0.25}, {"poison", "dodge", 0.3}, {"stun", "evade", 0.5},
      {"slow", "dmg_mult", 0.5}, {"burn", "save", 0.5}, {"critical", "dodge", 0.9}});
  // Flavours on this hub list are kept out of the texts, which is why "critical" is missing from
  // the strengths and from the weaknesses below.
  OmniData::OMNI->list_enemy_hidden_flavors =
      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"critical"});
  EXPECT_EQ(EnemyTexts::getStrong(p.get(), nullptr),
            "Takes 75% less BURN damage. Evades 30% of POISON attacks. "
            "Evades 50% of STUN attacks. Takes 50% less SLOW damage. ");
  // A multiplier of 1.5 reads as 50% more damage. A dodge among the weaknesses writes no sentence.
  base(p).weaks = std::make_shared<CreatureStats::Interactions>(CreatureStats::Interactions{
      {"burn", "damage_mult", 1.5}, {"poison", "dodge", 2}, {"critical", "damage_mult", 2}});
  EXPECT_EQ(EnemyTexts::getWeak(p.get(), nullptr), "Takes 50% more BURN damage. ");
  // A flavour the tables do not name leaves no doubled blank where its name would stand.
  base(p).weaks = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"unnamed", "damage_mult", 1.5}});
  EXPECT_EQ(EnemyTexts::getWeak(p.get(), nullptr), "Takes 50% more damage. ");
  // The earlier weaknesses are put back, because the sprite below shares this same block and
  // should give the same sentence as the record did.
  base(p).weaks = std::make_shared<CreatureStats::Interactions>(CreatureStats::Interactions{
      {"burn", "damage_mult", 1.5}, {"poison", "dodge", 2}, {"critical", "damage_mult", 2}});
  // From a sprite when no record is given.
  auto sprite = make<EnemySprite>();
  sprite->cStats = p->stats;
  EXPECT_EQ(EnemyTexts::getWeak(nullptr, sprite.get()), "Takes 50% more BURN damage. ");
  EXPECT_EQ(EnemyTexts::getWeak(nullptr, nullptr), "");
}

TEST_F(UUBattleTextsTest, Immunities) {
  auto immune = [](std::vector<std::string> names) {
    auto p = enemy();
    base(p).immune = std::make_shared<CreatureStats::Names>(names);
    return EnemyTexts::getImmune(p.get(), nullptr);
  };
  put("$FLAV_DEVOUR", "devour");
  put("$FLAV_AUTO_KILL", "instant death");
  // Order matters here. "auto_kill" writes no line once "devour" has been listed before it, but
  // when it comes first both lines are written.
  EXPECT_EQ(immune({"devour", "auto_kill"}), "Immune to devour.");
  EXPECT_EQ(immune({"auto_kill", "devour"}), "Immune to instant death.\nImmune to devour.");
  EXPECT_EQ(immune({"confused"}), "");
  EXPECT_EQ(immune({"burn", "poison"}), "Immune to burn.\nImmune to poison.");
}

TEST_F(UUBattleTextsTest, SpellDescriptions) {
  put("$EN_FRENZY", "frenzy");
  // Builds a spell with two values and their growth per level. What the values mean depends on the
  // spell's name: for "frenzy" the first is a share and the second a time in seconds.
  auto spell = [](const std::string& name, double x, double xUp, double y, double yUp) {
    auto st = make<EnemyAttackStats>(0, 0, 1, 0, 0, 0, x, y, 0, xUp, yUp, 0);
    auto a = make<EnemyAttack>(name, "spell", st, 0, 0, std::nullopt, 0, false, "$EN_FRENZY");
    return a;
  };
  auto frenzy = spell("frenzy", 0.5, 0.1, 5, 0);
  // The share grows evenly from 0.5 to 0.5 + 2 × 0.1 = 0.7 at level 3, while the seconds have no
  // growth and stay one number.
  EXPECT_EQ(EnemyTexts::getEnemyAttackSpellDesc(frenzy.get(), 1, 3, "normal"),
            "Frenzy: speeds up nearby enemies by 50-70% for 5 seconds.");
  EXPECT_EQ(EnemyTexts::getEnemyAttackSpellDesc(frenzy.get(), 2, 2, "normal"),
            "Frenzy: speeds up nearby enemies by 60% for 5 seconds.");
  auto heal = spell("healing", 0.2, 0.05, 0, 0);
  EXPECT_EQ(EnemyTexts::getEnemyAttackSpellDesc(heal.get(), 2, 2, "normal"),
            "Heals nearby enemies for 25% of their health.");
  // Here the first value is plain damage, not a share. Without growth the two levels agree and one
  // number is written.
  auto fire = spell("dragon_fire", 10, 0, 0, 0);
  EXPECT_EQ(EnemyTexts::getEnemyAttackSpellDesc(fire.get(), 1, 3, "normal"),
            "Frenzy: breathes fire for 10 damage.");
  // With growth the text uses "to" instead of a dash and keeps the fraction: 10 + 2.5 = 12.5.
  fire->stats->x_up = 2.5;
  EXPECT_EQ(EnemyTexts::getEnemyAttackSpellDesc(fire.get(), 1, 2, "normal"),
            "Frenzy: breathes fire for 10 to 12.5 damage.");
  // "gloom" has no wording of its own, so its flavours are described instead. The same flavour
  // listed twice gives two sentences, which are not merged.
  auto other = spell("gloom", 1, 0, 0, 0);
  other->list_flavors = std::make_shared<CreatureAttack::Flavors>();
  for (double amount : {0.1, 0.25}) {
    auto f = make<CreatureAttackFlavor>();
    f->init("reduce_health", amount);
    other->list_flavors->push_back(f);
  }
  EXPECT_EQ(EnemyTexts::getEnemyAttackSpellDesc(other.get(), 1, 1, "normal"),
            "Frenzy:  Cuts health by 10%. Cuts health by 25%.");
  // A missing name shows its key.
  other->fancyName = "$EN_NOBODY";
  EXPECT_EQ(EnemyTexts::getEnemyAttackSpellDesc(other.get(), 1, 1, "normal").substr(0, 12),
            "$EN_NOBODY: ");
}

TEST_F(UUBattleTextsTest, SpawnsAreCountedByKey) {
  // The hub's list is what turns an id into a name. "ghoul" is left out of it on purpose below and
  // shows its bare id.
  OmniData::OMNI->list_enemies = std::make_shared<std::vector<Ref<EnemyParams>>>();
  for (auto [id, name] : {std::pair{"mite", "$EN_MITE"}, std::pair{"wisp", "$EN_WISP"}}) {
    auto e = make<EnemyParams>(id, 1, make<EnemyStats>());
    e->flavor_name = name;
    OmniData::OMNI->list_enemies->push_back(e);
  }
  put("$EN_MITE", "Mite");
  put("$EN_WISP", "Wisp");
  auto p = enemy();
  p->spawn_locs = std::make_shared<EnemyParams::SpawnLocs>();
  for (const char* key : {"mite", "wisp,effect=smoke", "mite", "mite", "wisp,effect=flash",
                          "ghoul"})
    p->spawn_locs->push_back(make<StructStringNumPoint>(key));
  // Entries are counted by their whole key but named by the part before the comma, so the two
  // wisps with different effects stay apart under one name. The order is that of first appearance.
  EXPECT_EQ(EnemyTexts::getSpawns("normal", p.get(), nullptr),
            "Mite x3, Wisp x1, Wisp x1, ghoul x1");
  EXPECT_EQ(EnemyTexts::getSpawns("casual", nullptr, nullptr), "");
  std::string desc = EnemyTexts::getEnemyDescShort(p.get(), 1, 1, "normal");
  EXPECT_EQ(desc.substr(desc.rfind('\n') + 1), "Spawns: Mite x3, Wisp x1, Wisp x1, ghoul x1");
}
