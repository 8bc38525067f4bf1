/*
 * Feeds enemy tables to DataLoader and checks the attack templates, enemies and hidden flavors it
 * puts on the hub. One large table drives the two field-by-field tests, while the others build
 * minimal tables from tableWith and enemy and add just the element under test. The normal table
 * replaces the hub's lists and the plus table appends to them, so bakeEnemies has to run before
 * bakePlusEnemies. Enemies refer to attack templates by id and receive their own copies. A failed
 * bake must leave the lists as they were, which the error test checks by pointer and by size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/ProjectileGraphics.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

// One template and one enemy that uses it, with every element the readers know.
const char* kFullTable = R"(<data><enemy_data>
  <attacks>
    <attack name="Spit" fancy_name="$Spit" type="Spell" priority="2.5" min_level="3"
            spell_id="Acid" graphic_id="Glob" isHelp="True" x_off="4" y_off="-2">
      <stats speed="1.5" damage="7" range="90" cooldown="2" x="1" y="2" z="3"/>
      <levelup damage="0.5" range="1" cooldown="-0.1" x="0.1" y="0.2" z="0.3"/>
      <flavor id="Burn" amount="3" time="2" rate="0.5" if_target="Wet"/>
      <flavor/>
      <offset graphic_id="Mouth" x="3" y="-7"/>
      <effects time="3">
        <effect id="Burn" chance="0.5" sfx="Fire" sfx_chance="0.25"/>
        <effect id="Frozen" prime="true" sfx="crack" chance="0.9"/>
        <effect id="slow" chance="0.1"/>
      </effects>
      <projectile id="Glob_Ball" width="9"/>
    </attack>
  </attacks>
  <hidden_flavors><flavor id="Secret"/><flavor/></hidden_flavors>
  <enemy name="Toad" nick="$TOAD">
    <graphic id="Toad_Gfx" skin="Green"/>
    <death_effect id="Splat"/>
    <stats hp="12.9" str="3" speed="1.25" psi="2" gold="1" xp="4" armor="1" armor_mult="0.1"
           regen="99"/>
    <levelup hp="0.5" speed="0.01" attack="0.4" psi="0.2" gold="0.1" xp="0.5" armor="0.2"
             armor_mult="0.01" regen="3" regen_mult="0.05"/>
    <flavor text="It said ''croak'' and ''ribbit''." name="$TOAD_NAME"/>
    <shadow x="2" y="5"/>
    <select_box_offset x="1" y="2"/>
    <select_box width="30" height="40"/>
    <ui_offset x="3" y="4"/>
    <menu_offset x="5" y="6"/>
    <wave_offset x="7" y="8"/>
    <zone_box x="-1" y="-2" w="10" h="20"/>
    <number_offset x="9" y="10"/>
    <hp_offset x="11" y="12"/>
    <effect_offset><effect id="Mouth" x="1" y="-3"/></effect_offset>
    <multi_health><hp value="100" levelup="10"/><hp value="50"/></multi_health>
    <spawn id="Tadpole" effect=""><loc x="1" y="2"/><loc x="3" y="4"/></spawn>
    <spawn id="Egg" effect="Pop"><loc x="5" y="6"/><loc/></spawn>
    <color value="0xFF112233"/>
    <color value="red"/>
    <weak value="Fire" effect="Evade" amount="0.5"/>
    <weak value="" effect="dodge" amount="1"/>
    <strong value="ice" amount="0.25"/>
    <type value="Big"/>
    <teleport><condition type="hp" value="0.5" loc="Pond"/></teleport>
    <walk value="Ground"/>
    <immunities><immune value="Poison"/></immunities>
    <sounds death="Squelch"/>
    <attack id="SPIT" chance="0.75" xoff="10" yoff="5"/>
  </enemy>
</enemy_data></data>)";

// The least table: one template and enemies built from `enemies`.
std::string tableWith(const std::string& enemies, const std::string& attack = "gnaw") {
  // The empty stats, levelup and hidden_flavors elements are needed, because the normal table is
  // rejected without them. Enemies in the argument can refer to the single template by the attack
  // name.
  return "<data><enemy_data><attacks><attack name='" + attack +
         "'><stats/><levelup/></attack></attacks><hidden_flavors/>" + enemies +
         "</enemy_data></data>";
}

// Holds the bare children an enemy needs; leaving out graphic or flavor, for example, is an error.
// Whatever is passed as extra follows them inside the element.
std::string enemy(const std::string& name, const std::string& extra = "") {
  return "<enemy name='" + name + "'><graphic/><stats/><levelup/><flavor/>" + extra + "</enemy>";
}

class DataLoaderEnemyTest : public testing::UserFoldersFixture {
 protected:
  // The base set-up runs first so that the loader is made over a prepared hub. One loader then
  // serves all bakes of a test, which lets the tests repeat and mix the two bake calls.
  void SetUp() override {
    UserFoldersFixture::SetUp();
    loader = make<DataLoader>(hub);
  }
  Ref<DataLoader> loader;

  // The plus flag selects both the path and the bake method, which have to match. The text is
  // stored under its path first, and a bake that succeeds gives "no error" so that the comparison
  // fails visibly.
  std::string bakeError(const std::string& table, bool plus = false) {
    addText(plus ? "assets/xml/enemy_plus.xml" : "assets/xml/enemy.xml", table);
    try {
      plus ? loader->bakePlusEnemies() : loader->bakeEnemies();
    } catch (const Error& e) {
      return e.message();
    }
    return "no error";
  }
  // Bakes a table with a single enemy and returns it. Each call starts the hub's list afresh, so
  // index 0 is the enemy just described.
  Ref<EnemyParams> only(const std::string& extra) {
    addText("assets/xml/enemy.xml", tableWith(enemy("e", extra)));
    loader->bakeEnemies();
    return hub->list_enemies->at(0);
  }
};

TEST_F(DataLoaderEnemyTest, AnAttackTemplateFieldByField) {
  addText("assets/xml/enemy.xml", kFullTable);
  loader->bakeEnemies();
  // The rest of the test indexes element 0, so a wrong size must stop it here.
  ASSERT_EQ(hub->list_enemy_attacks->size(), 1u);
  const Ref<EnemyAttack>& a = hub->list_enemy_attacks->at(0);
  // The table writes "Spit", "$Spit", "Spell", "Acid" and "Glob"; the template's texts are
  // lower-cased on reading, so ids can be matched whatever their case.
  EXPECT_EQ(a->name, "spit");
  EXPECT_EQ(a->fancyName, "$spit");
  EXPECT_EQ(a->type, "spell");
  EXPECT_TRUE(a->isSpell);
  // No attribute supplies this: it is "attack_" followed by the lower-cased name.
  EXPECT_EQ(a->anim, "attack_spit");
  EXPECT_DOUBLE_EQ(a->priority, 2.5);
  EXPECT_DOUBLE_EQ(a->min_level, 3);
  EXPECT_EQ(a->spell_id, "acid");
  EXPECT_EQ(a->graphic_id, "glob");
  EXPECT_TRUE(a->isHelp);
  EXPECT_DOUBLE_EQ(a->speed, 1.5);
  // The range of the stats element is stored twice, on the attack itself and in its stats record,
  // and both must agree.
  EXPECT_DOUBLE_EQ(a->range, 90);
  const auto& s = a->stats;
  EXPECT_DOUBLE_EQ(s->range, 90);
  EXPECT_DOUBLE_EQ(s->damage, 7);
  EXPECT_DOUBLE_EQ(s->cooldown, 2);
  EXPECT_DOUBLE_EQ(s->_x, 1);
  EXPECT_DOUBLE_EQ(s->_y, 2);
  EXPECT_DOUBLE_EQ(s->_z, 3);
  // The levelup element fills the _up fields of the same stats record, while an enemy has a
  // separate record for its growth.
  EXPECT_DOUBLE_EQ(s->damage_up, 0.5);
  EXPECT_DOUBLE_EQ(s->range_up, 1);
  EXPECT_DOUBLE_EQ(s->cooldown_up, -0.1);
  EXPECT_DOUBLE_EQ(s->x_up, 0.1);
  EXPECT_DOUBLE_EQ(s->y_up, 0.2);
  EXPECT_DOUBLE_EQ(s->z_up, 0.3);
  ASSERT_EQ(a->list_flavors->size(), 2u);
  const auto& f = a->list_flavors->at(0);
  EXPECT_EQ(f->flavor, "burn");
  EXPECT_DOUBLE_EQ(f->amount, 3);
  EXPECT_DOUBLE_EQ(f->time, 2);
  EXPECT_DOUBLE_EQ(f->rate, 0.5);
  EXPECT_EQ(f->if_target, "wet");
  EXPECT_EQ(f->vs_type, "");
  // A flavor element without attributes still makes a record, with an empty name.
  EXPECT_EQ(a->list_flavors->at(1)->flavor, "");
  ASSERT_EQ(a->list_offsets->size(), 1u);
  EXPECT_EQ(a->list_offsets->at(0)->toString(), "{mouth:(3,-7)}");
  // The template's offset is the same for the four directions. Compare the enemy's own attack
  // offset in the next test, which depends on the direction.
  EXPECT_EQ(a->pos_points->toString(),
            "UP:(x=4, y=-2) DOWN:(x=4, y=-2) LEFT:(x=4, y=-2) RIGHT:(x=4, y=-2)");
  std::vector<std::string> effects;
  for (const auto& e : *a->list_effects) effects.push_back(e->toString());
  // The effects become one flat list. The time attribute comes first, and burn gives two entries,
  // one for its chance and one for its sound. The prime effect gets the prefix prime_ with the
  // value 0, and neither its chance of 0.9 nor its sound appears. That makes 1 + 2 + 1 + 1 = 5
  // entries.
  EXPECT_EQ(effects, (std::vector<std::string>{"(time,3)", "(burn,0.5)", "(sfx:burn=fire,0.25)",
                                               "(prime_frozen,0)", "(slow,0.1)"}));
  // The field holds a more general type, so the cast also checks that a projectile's graphics were
  // made.
  auto pj = vellum::core::cast<ProjectileGraphics>(a->pjGfx);
  ASSERT_NE(pj, nullptr);
  EXPECT_EQ(pj->name, "glob_ball");
  EXPECT_TRUE(pj->useEffect);
  EXPECT_EQ(pj->width, 0) << "made new, not read from the element";
  // The hidden flavor without an id stays in the list as an empty string.
  EXPECT_EQ(*hub->list_enemy_hidden_flavors, (std::vector<std::string>{"secret", ""}));
}

TEST_F(DataLoaderEnemyTest, AnEnemyFieldByField) {
  addText("assets/xml/enemy.xml", kFullTable);
  loader->bakeEnemies();
  ASSERT_EQ(hub->list_enemies->size(), 1u);
  const Ref<EnemyParams>& e = hub->list_enemies->at(0);
  EXPECT_EQ(e->name, "toad");
  EXPECT_EQ(e->level, 1);
  EXPECT_EQ(e->nickname, "$toad") << "the key, read lower-cased, without a locale";
  EXPECT_EQ(e->graphicName, "toad_gfx");
  EXPECT_EQ(e->skinName, "green");
  EXPECT_EQ(e->death_effect, "splat");
  auto base = vellum::core::cast<EnemyStats>(e->stats);
  ASSERT_NE(base, nullptr);
  // The base hp is cut to a whole number, 12.9 to 12, while the growth per level keeps its
  // fraction of 0.5.
  EXPECT_DOUBLE_EQ(base->hp, 12);
  // The table calls this value str.
  EXPECT_DOUBLE_EQ(base->attack, 3);
  // A single speed attribute feeds both the attack speed and the walk speed, here and in the
  // levelup record.
  EXPECT_DOUBLE_EQ(base->attack_speed, 1.25);
  EXPECT_DOUBLE_EQ(base->walk_speed, 1.25);
  // The psi attribute is the reward; the psi field of the stats stays 0, as checked below.
  EXPECT_DOUBLE_EQ(base->psi_reward, 2);
  EXPECT_DOUBLE_EQ(base->gold_reward, 1);
  EXPECT_DOUBLE_EQ(base->xp_reward, 4);
  EXPECT_DOUBLE_EQ(base->armor_abs, 1);
  EXPECT_DOUBLE_EQ(base->armor_mult, 0.1);
  EXPECT_DOUBLE_EQ(base->regen_abs, 3) << "regeneration comes from levelup";
  EXPECT_DOUBLE_EQ(base->regen_mult, 0.05);
  // The table gives the enemy no range or defense cap, so these are the defaults of 1.
  EXPECT_DOUBLE_EQ(base->range, 1);
  EXPECT_DOUBLE_EQ(base->defense_cap, 1);
  EXPECT_DOUBLE_EQ(base->psi, 0);
  ASSERT_EQ(base->weaks->size(), 1u) << "an empty flavour makes no record";
  // The flavor keeps its capital letter, but the effect "Evade" is translated to "dodge".
  EXPECT_EQ(base->weaks->at(0).flavor, "Fire");
  EXPECT_EQ(base->weaks->at(0).effect, "dodge");
  EXPECT_DOUBLE_EQ(base->weaks->at(0).amount, 0.5);
  ASSERT_EQ(base->strongs->size(), 1u);
  // A strong element without an effect attribute gets "none" instead of failing.
  EXPECT_EQ(base->strongs->at(0).effect, "none");
  EXPECT_EQ(*base->types, std::vector<std::string>{"Big"});
  // The types are found both on the enemy and in its base stats, with their case kept.
  EXPECT_EQ(*e->list_types, std::vector<std::string>{"Big"});
  EXPECT_EQ(*base->walk_types, std::vector<std::string>{"Ground"});
  EXPECT_EQ(*base->immune, std::vector<std::string>{"Poison"});
  auto up = vellum::core::cast<EnemyStats>(e->stats_up);
  ASSERT_NE(up, nullptr);
  EXPECT_DOUBLE_EQ(up->hp, 0.5);
  EXPECT_DOUBLE_EQ(up->attack_speed, 0.01);
  EXPECT_DOUBLE_EQ(up->walk_speed, 0.01);
  EXPECT_DOUBLE_EQ(up->attack, 0.4);
  EXPECT_DOUBLE_EQ(up->psi_reward, 0.2);
  EXPECT_DOUBLE_EQ(up->gold_reward, 0.1);
  EXPECT_DOUBLE_EQ(up->xp_reward, 0.5);
  EXPECT_DOUBLE_EQ(up->armor_abs, 0.2);
  EXPECT_DOUBLE_EQ(up->armor_mult, 0.01);
  EXPECT_DOUBLE_EQ(up->regen_abs, 3);
  EXPECT_DOUBLE_EQ(up->regen_mult, 0.05);
  // The growth record has no list of weaknesses at all, so code must not walk it as it does the
  // base record's list.
  EXPECT_EQ(up->weaks, nullptr);
  // Two single quotes in the XML stand for one double quote, which could not be written plainly
  // inside the attribute.
  EXPECT_EQ(e->flavor_text, "It said \"croak\" and \"ribbit\".");
  // Unlike the nickname, this key keeps its upper case.
  EXPECT_EQ(e->flavor_name, "$TOAD_NAME");
  // The shadow element gives no size; its mere presence sets it to 1.
  EXPECT_DOUBLE_EQ(e->shadow_size, 1);
  EXPECT_DOUBLE_EQ(e->shadow_offset->x, 2);
  EXPECT_DOUBLE_EQ(e->shadow_offset->y, 5);
  // Turns a point into short text so that one comparison covers both coordinates. The casts drop
  // fractions, which is fine for the whole numbers in the table.
  auto xy = [](const Ref<kite::math::KtPoint>& p) {
    return std::to_string(int(p->x)) + "," + std::to_string(int(p->y));
  };
  EXPECT_EQ(xy(e->select_box_offset), "1,2");
  EXPECT_EQ(xy(e->select_box), "30,40");
  EXPECT_EQ(xy(e->ui_offset), "3,4");
  EXPECT_EQ(xy(e->menu_offset), "5,6");
  EXPECT_EQ(xy(e->wave_offset), "7,8");
  EXPECT_EQ(xy(e->number_offset), "9,10");
  EXPECT_EQ(xy(e->hp_offset), "11,12");
  EXPECT_DOUBLE_EQ(e->zone_box_rect->x, -1);
  EXPECT_DOUBLE_EQ(e->zone_box_rect->y, -2);
  EXPECT_DOUBLE_EQ(e->zone_box_rect->width, 10);
  EXPECT_DOUBLE_EQ(e->zone_box_rect->height, 20);
  ASSERT_EQ(e->effect_offsets->size(), 1u);
  // The id keeps its case here, while the offset of an attack template is lower-cased.
  EXPECT_EQ(e->effect_offsets->at(0)->toString(), "{Mouth:(1,-3)}");
  ASSERT_NE(e->multi_health, nullptr);
  ASSERT_EQ(e->multi_health->size(), 2u);
  EXPECT_EQ(e->multi_health->at(0)->x, 100);
  EXPECT_EQ(e->multi_health->at(0)->y, 10);
  // The second hp element has no levelup, which reads as 0.
  EXPECT_EQ(e->multi_health->at(1)->y, 0);
  // With several spawn elements the last one sets spawn_type. A non-empty effect is joined to the
  // id, so "Egg" with "Pop" becomes "Egg,effect=Pop".
  EXPECT_EQ(e->spawn_type, "Egg,effect=Pop");
  std::vector<std::string> locs;
  for (const auto& l : *e->spawn_locs)
    locs.push_back(*l->str + "@" + std::to_string(int(l->num)) + ":" +
                   std::to_string(int(l->pt->x)) + "," + std::to_string(int(l->pt->y)));
  // The locations of both spawn elements share one list, each tagged with the text of its own
  // spawn. Tadpole's empty effect adds no suffix, and a loc without coordinates lands at 0,0.
  EXPECT_EQ(locs, (std::vector<std::string>{"Tadpole@1:1,2", "Tadpole@1:3,4",
                                            "Egg,effect=Pop@1:5,6", "Egg,effect=Pop@1:0,0"}));
  // Colors may be numbers or names, and red becomes opaque 0xFFFF0000. The list is signed, hence
  // the casts of values above the signed range.
  EXPECT_EQ(*e->list_colors, (std::vector<int32_t>{int32_t(0xFF112233), int32_t(0xFFFF0000)}));
  ASSERT_EQ(e->teleport_conditions->size(), 1u);
  EXPECT_EQ(e->teleport_conditions->at(0)->a, "hp");
  EXPECT_EQ(e->teleport_conditions->at(0)->b, "0.5");
  EXPECT_EQ(e->teleport_conditions->at(0)->c, "Pond");
  EXPECT_EQ(e->sfx_death, "Squelch");
  ASSERT_EQ(e->list_attacks->size(), 1u);
  const auto& a = e->list_attacks->at(0);
  EXPECT_NE(a, hub->list_enemy_attacks->at(0)) << "an enemy holds its own copy";
  // The enemy asks for "SPIT" and the template is written "Spit"; the lookup succeeds because both
  // are lower-cased.
  EXPECT_EQ(a->name, "spit");
  EXPECT_DOUBLE_EQ(a->rate, 0.75);
  // The enemy's offset of 10,5 replaces the template's 4,-2. The horizontal part is mirrored for
  // LEFT and dropped for UP and DOWN, while the vertical part is the same in each direction.
  EXPECT_EQ(a->pos_points->toString(),
            "UP:(x=0, y=5) DOWN:(x=0, y=5) LEFT:(x=-10, y=5) RIGHT:(x=10, y=5)");
  EXPECT_DOUBLE_EQ(hub->list_enemy_attacks->at(0)->rate, 0) << "the template is untouched";
}

TEST_F(DataLoaderEnemyTest, Defaults) {
  auto e = only("");
  EXPECT_DOUBLE_EQ(e->shadow_size, 0);
  EXPECT_EQ(e->sfx_death, "death");
  // Without the element this list is null, whereas the spawn, teleport and effect offset lists
  // below exist and are empty.
  EXPECT_EQ(e->multi_health, nullptr);
  EXPECT_EQ(e->spawn_type, "");
  EXPECT_TRUE(e->spawn_locs->empty());
  EXPECT_TRUE(e->teleport_conditions->empty());
  EXPECT_TRUE(e->effect_offsets->empty());
  EXPECT_DOUBLE_EQ(e->select_box->x, 0);
  auto base = vellum::core::cast<EnemyStats>(e->stats);
  EXPECT_DOUBLE_EQ(base->hp, 0) << "every row assigns its field";
  EXPECT_DOUBLE_EQ(base->range, 1);
  EXPECT_TRUE(base->weaks->empty() && base->types->empty() && base->immune->empty());
  EXPECT_EQ(e->death_effect, "");

  // The fallback "death" applies only when the sounds element is absent; one without a death
  // attribute gives an empty name.
  EXPECT_EQ(only("<sounds/>")->sfx_death, "");
  // An empty element counts as no element, so a list that is not null has at least one entry.
  EXPECT_EQ(only("<multi_health/>")->multi_health, nullptr);
  EXPECT_DOUBLE_EQ(only("<shadow/>")->shadow_size, 1);
  EXPECT_EQ(only("<spawn id='a' effect=''/>")->spawn_type, "a");
  // An absent hp reads as 0, not as NaN; the next table shows the other case.
  EXPECT_TRUE(std::isnan(vellum::core::cast<EnemyStats>(only("")->stats)->hp) == false);
  // Written out by hand because enemy always puts in an empty stats element.
  addText("assets/xml/enemy.xml",
          tableWith("<enemy><graphic/><stats hp='x'/><levelup/><flavor/></enemy>"));
  loader->bakeEnemies();
  EXPECT_TRUE(std::isnan(hub->list_enemies->at(0)->stats->hp))
      << "a present number that does not parse";
}

TEST_F(DataLoaderEnemyTest, PlusEnemiesAppend) {
  addText("assets/xml/enemy.xml",
          tableWith(enemy("a", "<attack id='Gnaw'/>") + enemy("b") + enemy("c")));
  // The plus table brings a template of the same name and no hidden flavours.
  addText("assets/xml/enemy_plus.xml",
          "<data><enemy_data><attacks><attack name='gnaw' priority='9'><stats/><levelup/>"
          "</attack></attacks>" +
              enemy("d", "<attack id='gnaw'/>") + enemy("e") + "</enemy_data></data>");
  loader->bakeEnemies();
  auto hidden = hub->list_enemy_hidden_flavors;
  loader->bakePlusEnemies();
  // Three from the normal table and two from the plus table, in that order.
  ASSERT_EQ(hub->list_enemies->size(), 5u);
  std::string names;
  for (const auto& e : *hub->list_enemies) names += *e->name;
  EXPECT_EQ(names, "abcde");
  // A second template with the same name is added, not merged, so a name need not be unique in
  // this list.
  ASSERT_EQ(hub->list_enemy_attacks->size(), 2u);
  EXPECT_DOUBLE_EQ(hub->list_enemy_attacks->at(1)->priority, 9);
  // Enemy d comes from the plus table, which sets priority 9 for gnaw, yet its copy has 0 from the
  // normal table's template, found first.
  EXPECT_DOUBLE_EQ(hub->list_enemies->at(3)->list_attacks->at(0)->priority, 0)
      << "the first template of the name counts";
  // The plus table has no hidden_flavors element, which is allowed there, and the list must remain
  // the very same object.
  EXPECT_EQ(hub->list_enemy_hidden_flavors, hidden);

  // A plus table without attacks leaves the templates alone.
  addText("assets/xml/enemy_plus.xml", "<data><enemy_data>" + enemy("f") + "</enemy_data></data>");
  loader->bakePlusEnemies();
  // A second plus bake adds to what is there: 5 + 1 = 6.
  EXPECT_EQ(hub->list_enemies->size(), 6u);
  EXPECT_EQ(hub->list_enemy_attacks->size(), 2u);
  // The normal table again starts over.
  loader->bakeEnemies();
  // All three plus enemies and the extra template are gone again.
  EXPECT_EQ(hub->list_enemies->size(), 3u);
  EXPECT_EQ(hub->list_enemy_attacks->size(), 1u);
}

TEST_F(DataLoaderEnemyTest, ErrorsNameTheFileAndChangeNothing) {
  addText("assets/xml/enemy.xml", tableWith(enemy("a")));
  loader->bakeEnemies();
  // These refs keep the good lists in hand, so the loop can check both that the hub still points
  // at them and that their contents did not grow.
  auto enemies = hub->list_enemies;
  auto attacks = hub->list_enemy_attacks;
  auto hidden = hub->list_enemy_hidden_flavors;
  // Each table breaks one rule. An empty attacks element gives the same message as a missing
  // enemy_data, and a lookup that fails prints the id lower-cased.
  const std::pair<std::string, std::string> cases[] = {
      {"<data/>", "assets/xml/enemy.xml: enemy_data.attacks.attack node not found!"},
      {"<data><enemy_data><attacks/></enemy_data></data>",
       "assets/xml/enemy.xml: enemy_data.attacks.attack node not found!"},
      {"<data><enemy_data><attacks><attack/></attacks></enemy_data></data>",
       "assets/xml/enemy.xml: attack is missing element stats"},
      {"<data><enemy_data><attacks><attack><stats/><levelup/></attack></attacks></enemy_data>"
       "</data>",
       "assets/xml/enemy.xml: enemy_data is missing element hidden_flavors"},
      {tableWith(enemy("b", "<attack id='Bite'/>")),
       "assets/xml/enemy.xml: No Creature Attack found! (bite)"},
      {tableWith(enemy("b", "<color value='plaid'/>")),
       "assets/xml/enemy.xml: U.parseHex() unable to parse hex String plaid"},
      {tableWith("<enemy><stats/></enemy>"),
       "assets/xml/enemy.xml: enemy is missing element graphic"},
      {tableWith("<enemy><graphic/><stats/><levelup/></enemy>"),
       "assets/xml/enemy.xml: enemy is missing element flavor"},
      {tableWith(enemy("b", "<weak effect='dodge'/>")),
       "assets/xml/enemy.xml: weak is missing attribute value"},
      {tableWith(enemy("b", "<teleport><condition type='hp' value='1'/></teleport>")),
       "assets/xml/enemy.xml: condition is missing attribute loc"},
      {tableWith(enemy("b", "<spawn/>")), "assets/xml/enemy.xml: spawn is missing attribute id"},
  };
  // The bakes share one hub, so an error that left something behind would also disturb the later
  // cases.
  for (const auto& [table, message] : cases) {
    EXPECT_EQ(bakeError(table), message);
    EXPECT_EQ(hub->list_enemies, enemies);
    EXPECT_EQ(hub->list_enemy_attacks, attacks);
    EXPECT_EQ(hub->list_enemy_hidden_flavors, hidden);
    EXPECT_EQ(enemies->size(), 1u);
    EXPECT_EQ(attacks->size(), 1u);
  }
  // The template x is valid and only the enemy's attack id is wrong, so anything already appended
  // has to be taken back when the bake fails.
  EXPECT_EQ(bakeError("<data><enemy_data><attacks><attack name='x'><stats/><levelup/></attack>"
                      "</attacks>" +
                          enemy("p", "<attack id='nope'/>") + "</enemy_data></data>",
                      true),
            "assets/xml/enemy_plus.xml: No Creature Attack found! (nope)");
  EXPECT_EQ(enemies->size(), 1u) << "the plus table appends in place, and is undone in place";
  EXPECT_EQ(attacks->size(), 1u);
  // A table without enemy_data gives a different message here than in the normal bake, because the
  // plus table may leave out its attacks.
  EXPECT_EQ(bakeError("<data/>", true),
            "assets/xml/enemy_plus.xml: data is missing element enemy_data");
  library->roots.clear();
  library->entries.clear();
  // With the library emptied, only the start of the message is compared: position 0 means that it
  // opens with the file's path.
  EXPECT_EQ(bakeError("", false).find("assets/xml/enemy.xml: "), 0u);
}

TEST_F(DataLoaderEnemyTest, TheShippedTablesBake) {
  // The order matters: the normal bake would wipe out plus enemies loaded before it.
  loader->bakeEnemies();
  loader->bakePlusEnemies();
  // Rat, hulk, the bog king, the stand-in, then their second-pass forms.
  ASSERT_EQ(hub->list_enemies->size(), 7u);
  // The checks go by position, so reordering the shipped tables means changing the indices here.
  EXPECT_EQ(hub->list_enemies->at(0)->name, "mire_rat");
  EXPECT_EQ(hub->list_enemies->at(1)->spawn_locs->size(), 2u);
  EXPECT_EQ(hub->list_enemies->at(2)->name, "bog_king");
  EXPECT_EQ(hub->list_enemies->at(3)->name, "error") << "the factories' stand-in";
  EXPECT_EQ(hub->list_enemies->at(4)->name, "mire_rat_plus") << "the plus enemies after the others";
  EXPECT_EQ(hub->list_enemies->at(5)->spawn_locs->size(), 2u);
  EXPECT_EQ(hub->list_enemy_attacks->size(), 4u);
  EXPECT_EQ(*hub->list_enemy_hidden_flavors, std::vector<std::string>{"scripted"});
  // Reads the first attack of each enemy, so the shipped enemies need at least one.
  for (const auto& e : *hub->list_enemies)
    EXPECT_EQ(e->list_attacks->at(0)->name, *e->name == "error" ? "error" : "gnaw");
  // The ranged sample attack shows the effect its projectile names.
  const auto& spit = hub->list_enemy_attacks->at(2);
  // The cast result is tested before the next line reads the name through it.
  ASSERT_TRUE(std::dynamic_pointer_cast<ProjectileGraphics>(spit->pjGfx));
  EXPECT_EQ(std::dynamic_pointer_cast<ProjectileGraphics>(spit->pjGfx)->name, "spit_glob");
}

}  // namespace
}  // namespace com::corvanta::vexil
