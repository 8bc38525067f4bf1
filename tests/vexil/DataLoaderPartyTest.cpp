// The class, skill, skill attack, hero, culture and colour steps of the data loader.
#include <gtest/gtest.h>

#include <cmath>

#include "kite/addons/ui/SwatchData.h"
#include "kite/editors/ColorIndex.h"
#include "kite/editors/ColorPalette.h"
#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/PosPoints.h"
#include "vexil/creatures/ProjectileGraphics.h"
#include "vexil/data/CultureBucket.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillEntry.h"
#include "vexil/party/SkillTree.h"
#include "vexil/util/StructStringStringInt.h"

namespace com::corvanta::vexil {
namespace {

using enums::ItemClass;
using vellum::core::make;
using vellum::core::Ref;

// The pairs of a list, "a=b" each, in order.
std::vector<std::string> pairs(const ArrayStringPair& p) {
  // The count is of pairs, so the index steps one pair at a time. An absent half shows as "?",
  // which keeps it apart from an empty text.
  std::vector<std::string> out;
  for (int32_t i = 0; i < ArrayStringPair::pairLength(p); ++i)
    out.push_back(ArrayStringPair::a(p, i).value_or("?") + "=" +
                  ArrayStringPair::b(p, i).value_or("?"));
  return out;
}

// Shows each effect as name and number, for example "spark=0.5". A null list and an empty one both
// give an empty vector, so tests that care about null look at the pointer itself.
std::vector<std::string> effects(const std::shared_ptr<Skill::Effects>& list) {
  std::vector<std::string> out;
  if (list)
    for (const auto& e : *list)
      out.push_back(e->str.value_or("?") + "=" + vellum::core::Num::toText(e->num));
  return out;
}

// The helpers write whole tables, so a test can call one again and bake again. References into the
// hub's lists belong to the bake that made them and have to be taken anew after the next one.
class DataLoaderPartyTest : public testing::UserFoldersFixture {
 protected:
  // The loader takes the hub from the base set-up, so that call has to stay in front.
  void SetUp() override {
    UserFoldersFixture::SetUp();
    loader = make<DataLoader>(hub);
  }
  // Gives the message of the library's Error, or an empty text when the step throws nothing, which
  // equals no expected message. Exceptions of other types pass through and fail the test.
  std::string failure(const std::function<void()>& step) {
    try {
      step();
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "";
  }
  // Defender data around the given class entries.
  void classes(const std::string& entries) {
    // The caps are fixed at 40, 4, "x" and 9 for level, boost, recruit and class. "x" is no number
    // and is read as 0.
    addText("assets/xml/defender.xml",
            "<d><level_cap value=\"40\"/><boost_cap value=\"4\"/><recruit_cap value=\"x\"/>"
            "<class_cap value=\"9\"/><class_data>" +
                entries + "</class_data></d>");
  }
  // A class entry with the required children and `more` inside.
  static std::string entry(const std::string& id, const std::string& more = "",
                           const std::string& attrs = "") {
    // attrs is placed straight after the id, so it has to start with a space. The elements in more
    // follow the required ones.
    return "<class_entry id=\"" + id + "\"" + attrs +
           "><graphic id=\"g\"/><sex default=\"male\"/>"
           "<range max=\"2\"/><cost value=\"5\"/>" +
           more + "</class_entry>";
  }
  void skills(const std::string& defenders) {
    // The table always carries an empty hidden_flavors in front of the defenders; tables written
    // out by hand in the error test do the same.
    addText("assets/xml/defender_skills.xml", "<s><hidden_flavors/>" + defenders + "</s>");
  }
  static std::string skill(const std::string& name, const std::string& type, int boost,
                           const std::string& more = "<info/>") {
    // Passing more replaces the default info element, so the caller then has to write one as well,
    // or the skill is rejected.
    return "<skill name=\"" + name + "\" type=\"" + type + "\"><reqs boost=\"" +
           std::to_string(boost) + "\"/>" + more + "</skill>";
  }
  Ref<DataLoader> loader;
};

// --- Classes ---

TEST_F(DataLoaderPartyTest, AFullyPopulatedClassEntry) {
  // Mixed case shows what is lower-cased (id, name, graphic, sex, target and range texts) and what
  // stays as written (item type and blurb).
  classes(
      "<class_entry id=\"Knight\" name=\"Sir K\"><graphic id=\"Knight_G\"/><hidden value=\"TRUE\"/>"
      "<big value=\"1\"/><sex default=\"Female\"/><target value=\"Weakest\" default=\"Last\"/>"
      "<item slot=\"2\" class=\"Weapon\" type=\"Sword\"/><item slot=\"4\" class=\"armor\" "
      "type=\"plate\"/>"
      "<range max=\"3.5\" min=\"1.25\" shape=\"Cone\" type=\"Ranged\"/><cost value=\"42.5\"/>"
      "<blurb txt=\"$Blurb\"/><boost value=\"false\" show_bars=\"true\"/>"
      "<type value=\"mcguffin,ally,minion\"/></class_entry>");
  loader->bakeCharClasses();
  EXPECT_EQ(hub->levelCap, 40);
  EXPECT_EQ(hub->boostCap, 4);
  EXPECT_EQ(hub->recruitCap, 0);
  EXPECT_EQ(hub->classCap, 9);
  ASSERT_EQ(hub->list_classes->size(), 1u);
  const auto& c = *(*hub->list_classes)[0];
  EXPECT_EQ(c.id, "knight");
  EXPECT_EQ(c.graphic, "knight_g");
  EXPECT_TRUE(c.isHidden);
  EXPECT_TRUE(c.isBig);
  EXPECT_EQ(c.name, "sir k");
  EXPECT_EQ(c.default_sex, "female");
  EXPECT_EQ(c.targetLogic, "weakest");
  EXPECT_EQ(c.targetDefault, "last");
  // Slots count from 1 and the highest one sets the length: slots 2 and 4 give four places, with
  // null at index 0 and 2.
  ASSERT_EQ(c.itemSlots->size(), 4u);
  EXPECT_EQ((*c.itemSlots)[0], nullptr);
  EXPECT_EQ((*c.itemSlots)[1]->itemClass, ItemClass::Weapon);
  EXPECT_EQ((*c.itemSlots)[1]->type, "Sword");
  EXPECT_EQ((*c.itemSlots)[2], nullptr);
  EXPECT_EQ((*c.itemSlots)[3]->itemClass, ItemClass::Armor);
  EXPECT_EQ(c.range_max, 3.5);
  EXPECT_EQ(c.range_min, 1.25);
  EXPECT_EQ(c.range_shape, "cone");
  EXPECT_EQ(c.range_type, "ranged");
  EXPECT_EQ(c.cost_summon, 42.5);
  EXPECT_EQ(c.blurb, "$Blurb");
  // The two attributes of the boost element are read apart, so a class that cannot be boosted may
  // still show its bars.
  EXPECT_FALSE(c.isBoostable);
  EXPECT_TRUE(c.showBoostBars);
  EXPECT_TRUE(c.isMcguffin);
  EXPECT_TRUE(c.isAlly);
  EXPECT_TRUE(c.isMinion);
  EXPECT_FALSE(c.isHealer);
  // The class bake already provides an empty tree and an empty attack list, so code can use both
  // before the skills are read.
  ASSERT_TRUE(c.skillTree);
  EXPECT_TRUE(c.skillTree->attacks->empty());
  EXPECT_TRUE(c.list_attacks->empty());
  // The lookup returns the hub's own object. It compares with the lower-cased id and does not fold
  // its argument, so "Knight" finds nothing.
  EXPECT_EQ(loader->getCharClass("knight").get(), &c);
  EXPECT_EQ(loader->getCharClass("Knight"), nullptr);
}

TEST_F(DataLoaderPartyTest, ClassDefaultsWhenTheDataSaysLittle) {
  // Class p has the required children without attributes. Class q has no target and no boost
  // element at all, which leads to other defaults.
  classes(
      "<class_entry id=\"p\"><graphic/><sex/><range/><cost/>"
      "<target value=\"Front\"/><boost value=\"no\"/></class_entry>" +
      entry("q"));
  loader->bakeCharClasses();
  const auto& p = *(*hub->list_classes)[0];
  // Without a name attribute the id serves as the name.
  EXPECT_EQ(p.name, "p");
  EXPECT_EQ(p.graphic, "");
  EXPECT_EQ(p.default_sex, "");
  EXPECT_EQ(p.range_max, 0);
  EXPECT_EQ(p.range_min, 0);
  EXPECT_EQ(p.range_shape, "");
  EXPECT_EQ(p.range_type, "");
  EXPECT_EQ(p.blurb, "");
  EXPECT_EQ(p.cost_summon, 0);
  EXPECT_EQ(p.targetLogic, "front");
  // A target element without a default attribute gives "first", the same as having no element. The
  // logic is "normal" when the element is absent, as q shows.
  EXPECT_EQ(p.targetDefault, "first");
  // "no" does not count as true, so the flag is off. Leaving the boost element out turns it on, as
  // q shows, and the bars are on in both cases.
  EXPECT_FALSE(p.isBoostable);
  EXPECT_TRUE(p.showBoostBars);
  EXPECT_FALSE(p.isHidden || p.isBig || p.isMcguffin || p.isAlly || p.isMinion);
  EXPECT_TRUE(p.itemSlots->empty());
  const auto& q = *(*hub->list_classes)[1];
  EXPECT_EQ(q.targetLogic, "normal");
  EXPECT_EQ(q.targetDefault, "first");
  EXPECT_TRUE(q.isBoostable);
  EXPECT_TRUE(q.showBoostBars);
  EXPECT_EQ(q.range_max, 2);
}

TEST_F(DataLoaderPartyTest, RoleFlagsAndHiddenValues) {
  struct Case {
    const char* more;
    bool mcguffin, ally, minion, hidden;
  };
  // The type list is split at commas without trimming and compared exactly: "mcguffin, ally"
  // yields " ally", which matches nothing, and "Minion" fails on its capital. The hidden value
  // ignores case and also takes "1", but not "yes".
  for (const Case& c :
       {Case{"<type value=\"mcguffin,ally\"/>", true, true, false, false},
        Case{"<type value=\"mcguffin, ally\"/>", true, false, false, false},
        Case{"<type value=\"Minion\"/><hidden value=\"yes\"/>", false, false, false, false},
        Case{"<type value=\"\"/><hidden value=\"True\"/>", false, false, false, true},
        Case{"<type value=\"minion,,x\"/><hidden value=\"1\"/>", false, false, true, true}}) {
    // Each row is baked over the one before, so a flag carried over from an earlier table would
    // show.
    classes(entry("k", c.more));
    loader->bakeCharClasses();
    const auto& k = *(*hub->list_classes)[0];
    EXPECT_EQ(k.isMcguffin, c.mcguffin) << c.more;
    EXPECT_EQ(k.isAlly, c.ally) << c.more;
    EXPECT_EQ(k.isMinion, c.minion) << c.more;
    EXPECT_EQ(k.isHidden, c.hidden) << c.more;
  }
}

TEST_F(DataLoaderPartyTest, ItemSlotsBySlotNumber) {
  // Slot 0 and an item without a slot number have no place and are dropped. The others go to the
  // index one below their slot, so slot 3 makes the list three long.
  classes(entry(
      "k",
      "<item slot=\"0\" class=\"weapon\" type=\"a\"/><item class=\"weapon\" type=\"b\"/>"
      "<item slot=\"1\" class=\"weapon\" type=\"c\"/><item slot=\"1\" class=\"gizmo\" type=\"d\"/>"
      "<item slot=\"3\" class=\"armour\" type=\"e\"/>"));
  loader->bakeCharClasses();
  const auto& slots = *(*hub->list_classes)[0]->itemSlots;
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0]->type, "d");  // the later slot 1 wins
  // "gizmo" is no known class and is read as Empty, yet the item is stored all the same.
  EXPECT_EQ(slots[0]->itemClass, ItemClass::Empty);
  EXPECT_EQ(slots[1], nullptr);
  EXPECT_EQ(slots[2]->type, "e");
}

TEST_F(DataLoaderPartyTest, ClassErrorsNameTheFileAndChangeNothing) {
  // This bake sets a level cap of 40 and a list of one class, against which the failing tables are
  // measured.
  classes(entry("old"));
  loader->bakeCharClasses();
  auto before = hub->list_classes;
  struct Case {
    std::string data, message;
  };
  // The third table has a level cap of 1 and a valid class in front of the broken one, and neither
  // may reach the hub. In the last, slot 64 is still accepted and slot 65 is the first beyond the
  // limit, so the message names 65 and the lower-cased id.
  for (const Case& c : std::vector<Case>{
           {"<d><class_data/></d>", "assets/xml/defender.xml: d is missing element level_cap"},
           {"<d><level_cap/><boost_cap/><recruit_cap/><class_cap/></d>",
            "assets/xml/defender.xml: d is missing element class_data"},
           {"<d><level_cap value=\"1\"/><boost_cap/><recruit_cap/><class_cap/><class_data>" +
                entry("a") +
                "<class_entry id=\"b\"><graphic/><sex/><cost/></class_entry></class_data></d>",
            "assets/xml/defender.xml: class_entry is missing element range"},
           {"<d><level_cap/><boost_cap/><recruit_cap/><class_cap/><class_data>" +
                entry("Big", "<item slot=\"64\" type=\"x\"/><item slot=\"65\" type=\"y\"/>") +
                "</class_data></d>",
            "assets/xml/defender.xml: class_entry \"big\": item slot 65 is over the limit of "
            "64"}}) {
    addText("assets/xml/defender.xml", c.data);
    EXPECT_EQ(failure([&] { loader->bakeCharClasses(); }), c.message);
    EXPECT_EQ(hub->list_classes, before);
    // Still 40 from the good table: the caps, though read ahead of the classes, are not stored
    // when the class data fails.
    EXPECT_EQ(hub->levelCap, 40);
  }
  classes("");
  // Empty class data is valid. The list is replaced by an empty one even though the hub already
  // has classes.
  loader->forceBakeCharClasses();
  EXPECT_TRUE(hub->list_classes->empty());
  EXPECT_EQ(hub->classCap, 9);
}

// --- Skills and their attacks ---

const char* kCleave =
    "<skill name=\"Big Cleave\" type=\"Attack\" posture=\"Offense\">"
    "<reqs level=\"3\" skill=\"Rage\" skill_lvl=\"2\" boost=\"2\"/>"
    "<graphic id=\"Arc\" rotations=\"8\" width=\"32\" height=\"16\" off_x=\"-4\" off_y=\"2\" "
    "frames=\"3\" framerate=\"12\" use_effect=\"true\"/>"
    "<graphic_pos><left x=\"-6\" y=\"1\"/><right x=\"6\"/><up y=\"-6\"/><down x=\"0.5\" "
    "y=\"6\"/></graphic_pos>"
    "<effects time=\"0.25\" sfx_loop=\"Whirl\" particle_count=\"4\">"
    "<effect id=\"Spark\" chance=\"0.5\" sfx=\"Clang\" sfx_chance=\"0.25\"/><effect id=\"Smoke\"/>"
    "<effect prime=\"true\" id=\"Dust\" chance=\"9\"/></effects>"
    "<flavor type=\"Bleed\" amount=\"2\" time=\"3\" rate=\"0.5\"/><flavor type=\"strike_through\" "
    "amount=\"2.7\"/>"
    "<info type=\"splash_projectile\" shape=\"Arc\" priority=\"2x\" single_target=\"true\" "
    "random_targets=\"true\" strike_through=\"True\" speed=\"1.5\" anim=\"Swing\" hitall=\"true\" "
    "heal=\"\" retarget=\"true\" sound=\"a\" sfx=\"b\" sfx_end=\"c\" sound_each=\"d\" "
    "sound_splash=\"e\" sfx_pierce=\"f\" orthogonal=\"true\" no_target=\"boss, flying\" "
    "counter=\"true\" extra=\"kept\"/>"
    "<stats attack_mult=\"1\" cooldown=\"1.2\" num_attacks=\"1\" radius=\"0.5\" bleed_amount=\"3\" "
    "splash_mult=\"0.5\"/>"
    "<stats attack_mult=\"1.2\" cooldown=\"1.1\" num_attacks=\"2\"/><stats "
    "attack_mult=\"1.5\"/></skill>";

TEST_F(DataLoaderPartyTest, AFullyPopulatedAttackSkillAndItsAttack) {
  // Classes have to be in the hub before bakeSkills, which finds the defender's class by its
  // lower-cased name and hands it the tree and the attacks.
  classes(entry("knight"));
  loader->bakeCharClasses();
  skills(std::string("<defender name=\"Knight\">") + kCleave + "</defender>");
  loader->bakeSkills();
  const auto& cls = *(*hub->list_classes)[0];
  const auto& tree = *cls.skillTree;
  // One skill still gives five places. Its boost of 2 puts it at index 1, which is also its index
  // value.
  ASSERT_EQ(tree.attacks->size(), 5u);
  ASSERT_TRUE((*tree.attacks)[1]);
  const Skill& s = *(*tree.attacks)[1];
  EXPECT_EQ(s.name, "big cleave");
  EXPECT_EQ(s.skillClass, "attack");
  EXPECT_EQ(s.reqLvl, 3);
  EXPECT_EQ(s.reqSkill, "rage");
  EXPECT_EQ(s.reqSkillLvl, 2);
  EXPECT_EQ(s.reqBoost, 2);
  EXPECT_EQ(s.posture, "offense");
  // Made from the class name, a letter for the kind of skill and the skill name, in upper case and
  // with spaces turned into underscores.
  EXPECT_EQ(s.locFlag, "$SKILL_KNIGHT_A_BIG_CLEAVE");
  EXPECT_EQ(s.index, 1);
  // One level for each stats element, three in this skill.
  EXPECT_EQ(s.maxLevel, 3);
  // The general entries come first, then the effects in document order. A prime effect keeps the
  // case of its id and its chance of 9 is not used, so it shows 0. Other ids are lower-cased, and
  // "Smoke" without a chance shows 0 too.
  EXPECT_EQ(effects(s.skillEffects),
            (std::vector<std::string>{"time=0.25", "sfxloop:Whirl=1", "particle_count=4",
                                      "spark=0.5", "sfx:clang=0.25", "smoke=0", "prime_Dust=0"}));
  ASSERT_EQ(s.defaultFlavors->size(), 2u);
  const auto& bleed = *(*s.defaultFlavors)[0];
  EXPECT_EQ(bleed.flavor, "bleed");
  EXPECT_EQ(bleed.amount, 2);
  EXPECT_EQ(bleed.time, 3);
  EXPECT_EQ(bleed.rate, 0.5);
  // Attributes the flavour element does not have become empty texts.
  EXPECT_EQ(bleed.vs_type, "");
  EXPECT_EQ(bleed.if_target, "");
  // Info pairs and level stats in document order, values as written.
  EXPECT_EQ(pairs(s.skillInfo).front(), "type=splash_projectile");
  EXPECT_EQ(pairs(s.skillInfo).back(), "extra=kept");
  EXPECT_EQ(pairs(s.skillInfo)[1], "shape=Arc");
  EXPECT_EQ(pairs((*s.levelStats)[1]),
            (std::vector<std::string>{"attack_mult=1.2", "cooldown=1.1", "num_attacks=2"}));

  ASSERT_EQ(hub->list_attacks->size(), 1u);
  const auto& a = *(*hub->list_attacks)[0];
  EXPECT_EQ(a.name, "big cleave");
  // The type splash_projectile is stored as guided_projectile plus the splashProjectile flag
  // checked below, so the type alone does not tell such an attack from other guided ones.
  EXPECT_EQ(a.type, "guided_projectile");
  EXPECT_EQ(a.shape, "Arc");
  // Reading stops at the first character that is no digit, so "2x" gives 2.
  EXPECT_EQ(a.priority, 2);
  EXPECT_EQ(a.speed, 1.5);
  EXPECT_EQ(a.anim, "Swing");
  // The level and boost needed for the attack are taken over from the reqs element of its skill.
  EXPECT_EQ(a.min_level, 3);
  EXPECT_EQ(a.min_boost, 2);
  // No stats element mentions crit or armour, so these three are the defaults.
  EXPECT_EQ(a.crit, 0);
  EXPECT_EQ(a.crit_delta, 1);
  EXPECT_EQ(a.armor_pierce, 0);
  EXPECT_TRUE(a.single_target);
  EXPECT_TRUE(a.random_targets);
  // strike_through "True" is no flag; the strike_through flavour pierces all the same.
  EXPECT_TRUE(a.is_pierce);
  // The flavour's amount of 2.7 is cut to a whole 2.
  EXPECT_EQ(a.pierce_targets, 2);
  EXPECT_TRUE(a.hit_all);
  EXPECT_TRUE(a.isHeal);
  EXPECT_EQ(a.healType, "");
  EXPECT_TRUE(a.does_retarget);
  EXPECT_EQ(a.sfx, "b");  // the later spelling wins
  EXPECT_EQ(a.sfx_end, "c");
  EXPECT_EQ(a.sfx_each, "d");
  EXPECT_EQ(a.sfx_splash, "e");
  EXPECT_EQ(a.sfx_pierce, "f");
  EXPECT_TRUE(a.is_orthogonal);
  // The list is split at the comma without trimming, so the second entry keeps its leading space.
  EXPECT_EQ(*a.no_target, (std::vector<std::string>{"boss", " flying"}));
  EXPECT_TRUE(a.is_counter);
  EXPECT_TRUE(a.splashProjectile);
  // The attack points back at the very skill object that stands in the tree.
  EXPECT_EQ(a.skill_ptr.get(), &s);
  // Level 1 applied: its tables, the flavour amount from "bleed_amount".
  EXPECT_EQ(a.get_skill_level(), 1);
  EXPECT_EQ(a.attack_mult, 1);
  EXPECT_EQ(a.coolDown, 1.2);
  EXPECT_EQ(a.num_attacks, 1);
  // The stats element calls this value radius.
  EXPECT_EQ(a.splash_radius, 0.5);
  EXPECT_EQ(a.splash_mult, 0.5);
  // The values of all levels are kept in level order: index 0 is level 1, whose 1 is in force
  // above.
  EXPECT_EQ(a.list_attack_mult, (std::vector<double>{1, 1.2, 1.5}));
  ASSERT_EQ(a.list_flavors->size(), 2u);
  // The skill's own flavour says 2, and bleed_amount of level 1 makes it 3 here. The attack works
  // on a copy, so levelling it does not alter the skill's default.
  EXPECT_EQ((*a.list_flavors)[0]->amount, 3);
  EXPECT_NE((*a.list_flavors)[0], (*s.defaultFlavors)[0]);
  EXPECT_EQ(effects(a.list_effects), effects(s.skillEffects));
  // The same entries as in the skill, but in objects of their own, as with the flavours.
  EXPECT_NE((*a.list_effects)[0], (*s.skillEffects)[0]);
  // pjGfx is held through another type, so a cast is needed to reach the fields. It gives null
  // when the object is of a different kind.
  auto* graphics = dynamic_cast<ProjectileGraphics*>(a.pjGfx.get());
  ASSERT_TRUE(graphics);
  EXPECT_EQ(graphics->name, "arc");
  EXPECT_EQ(graphics->rotations, 8);
  EXPECT_EQ(graphics->width, 32);
  EXPECT_EQ(graphics->height, 16);
  EXPECT_EQ(graphics->off_x, -4);
  EXPECT_EQ(graphics->off_y, 2);
  EXPECT_EQ(graphics->frames, 3);
  EXPECT_EQ(graphics->framerate, 12);
  EXPECT_TRUE(graphics->useEffect);
  ASSERT_TRUE(a.pos_points);
  // Each side is read from its own child of graphic_pos: up has a y of -6, and left has both
  // coordinates.
  EXPECT_EQ(a.pos_points->get_up()->y, -6);
  EXPECT_EQ(a.pos_points->get_down()->x, 0.5);
  EXPECT_EQ(a.pos_points->get_left()->x, -6);
  EXPECT_EQ(a.pos_points->get_left()->y, 1);
  EXPECT_EQ(a.pos_points->get_right()->x, 6);
  // The splash: a copy that splashes, not itself a splash projectile.
  ASSERT_TRUE(a.splashDamageAttack);
  EXPECT_EQ(a.splashDamageAttack->type, "splash");
  // The attack has single_target on, and its splash copy turns it off.
  EXPECT_FALSE(a.splashDamageAttack->single_target);
  EXPECT_FALSE(a.splashDamageAttack->splashProjectile);
  EXPECT_EQ(a.splashDamageAttack->name, "big cleave");
  // The class got the attack and heals through it.
  ASSERT_EQ(cls.list_attacks->size(), 1u);
  // Class and hub share one attack object, so a change made through either is seen through both.
  EXPECT_EQ((*cls.list_attacks)[0], (*hub->list_attacks)[0]);
  EXPECT_TRUE(cls.isHealer);
}

TEST_F(DataLoaderPartyTest, AnAttackFromBareInfo) {
  // No class is baked, so the defender matches none. Its attack is built all the same and stands
  // in the hub's list.
  skills("<defender name=\"k\">" + skill("poke", "attack", 1) + "</defender>");
  loader->bakeSkills();
  const auto& a = *(*hub->list_attacks)[0];
  EXPECT_EQ(a.type, "");
  EXPECT_EQ(a.shape, "");
  EXPECT_EQ(a.anim, "");
  EXPECT_EQ(a.sfx, "");
  EXPECT_EQ(a.priority, 0);
  // Without the attribute the speed is 1. Text that is no number gives NaN instead, as the next
  // test shows.
  EXPECT_EQ(a.speed, 1);
  EXPECT_FALSE(a.single_target || a.random_targets || a.is_pierce || a.hit_all || a.isHeal ||
               a.does_retarget || a.is_orthogonal || a.is_counter || a.splashProjectile);
  // An absent no_target gives an empty list and not null, so it can be walked without a check.
  EXPECT_TRUE(a.no_target->empty());
  // Effects, graphics, positions and splash are null when the skill has no data for them, so
  // readers have to test before use.
  EXPECT_EQ(a.list_effects, nullptr);
  EXPECT_EQ(a.pjGfx, nullptr);
  EXPECT_EQ(a.pos_points, nullptr);
  EXPECT_EQ(a.splashDamageAttack, nullptr);
  // No level tables: unusable until levelled.
  EXPECT_EQ(a.coolDown, 1000);
}

TEST_F(DataLoaderPartyTest, InfoValuesOfTheAttack) {
  struct Case {
    const char* info;
    double priority, speed;
    bool single;
    std::vector<std::string> noTarget;
  };
  // Priority is read as a whole number: "x2" gives 0 and "0x10" is taken as hexadecimal, 16. Speed
  // is read as a decimal: leading blanks and an exponent are fine, and "fast" gives NaN.
  // single_target takes exactly "true", so "True" and "1" leave it off.
  for (const Case& c : std::vector<Case>{
           {"priority=\"x2\" speed=\"fast\" single_target=\"True\" no_target=\"boss,flying\"",
            0,
            NAN,
            false,
            {"boss", "flying"}},
           {"priority=\"0x10\" speed=\" 2.5e0\" single_target=\"1\" no_target=\"boss\"",
            16,
            2.5,
            false,
            {"boss"}},
           {"priority=\"-3\" speed=\"\" single_target=\"true\" no_target=\"\"",
            -3,
            NAN,
            true,
            {""}}}) {
    skills("<defender name=\"k\">" +
           skill("poke", "attack", 1, std::string("<info ") + c.info + "/>") + "</defender>");
    loader->bakeSkills();
    const auto& a = *(*hub->list_attacks)[0];
    EXPECT_EQ(a.priority, c.priority) << c.info;
    // NaN is unequal even to itself, so EXPECT_EQ could not match it.
    if (std::isnan(c.speed))
      EXPECT_TRUE(std::isnan(a.speed)) << c.info;
    else
      EXPECT_EQ(a.speed, c.speed) << c.info;
    EXPECT_EQ(a.single_target, c.single) << c.info;
    EXPECT_EQ(*a.no_target, c.noTarget) << c.info;
  }
}

TEST_F(DataLoaderPartyTest, TreeLayoutAndHandover) {
  // Five classes, each for its own case: a full tree, a skill name used twice, no defender at all,
  // the hero, and a defender without skills.
  classes(entry("k") + entry("j") + entry("none") + entry("mcguffin") + entry("bare"));
  loader->bakeCharClasses();
  // Taken before the skills are baked, so that the tree can be compared by identity afterwards.
  auto before = (*hub->list_classes)[2]->skillTree;
  skills("<defender name=\"k\">" + skill("b6", "attack", 6) + skill("b0", "attack", 0) +
         skill("b7", "attack", 7) + skill("one", "attack", 1) + skill("two", "Attack", 1) +
         skill("p1", "passive", 0) + skill("aura", "passive_aura", 0) + skill("p2", "passive", 3) +
         skill("fake", "fake_attack", 2) +
         "</defender>"
         "<defender name=\"j\">" +
         skill("one", "attack", 3) + skill("own", "attack", 2) +
         "</defender>"
         "<defender name=\"mcguffin\" is_mcguffin=\"true\">" +
         skill("zap", "attack", 3) + skill("bolt", "attack", 1) + skill("trick", "fake_attack", 2) +
         "</defender>"
         "<defender name=\"unused\">" +
         skill("x", "attack", 1) + "</defender><defender name=\"bare\"/>");
  loader->bakeSkills();
  // Writes each place as name and index, with "-" for a null place, so gaps and numbering show in
  // one comparison.
  auto names = [](const Ref<SkillTree>& t, bool attacks) {
    std::vector<std::string> out;
    for (const auto& s : attacks ? *t->attacks : *t->passives)
      out.push_back(s ? *s->name + ":" + std::to_string(s->index) : "-");
    return out;
  };
  const auto& k = *(*hub->list_classes)[0];
  // A skill goes to the index one below its boost, from 1 to 6. Boost 0 and 7 have no place, two
  // replaces one because both have boost 1, and b6 stretches the list from five places to six.
  EXPECT_EQ(names(k.skillTree, true),
            (std::vector<std::string>{"two:0", "fake:1", "-", "-", "-", "b6:5"}));
  // Passives are numbered as they are read, whatever their boost: p2 with boost 3 gets index 1.
  // The passive_aura between them is left out and uses up no number.
  EXPECT_EQ(names(k.skillTree, false), (std::vector<std::string>{"p1:0", "p2:1"}));
  // A fake_attack stands among the attacks, yet its flag has the P that passives have.
  EXPECT_EQ((*k.skillTree->attacks)[1]->locFlag, "$SKILL_K_P_FAKE");
  EXPECT_EQ((*k.skillTree->attacks)[0]->locFlag, "$SKILL_K_A_TWO");
  // Every attack skill of k got an attack, placed or not, in skill order.
  std::vector<std::string> attacks;
  for (const auto& a : *k.list_attacks) attacks.push_back(*a->name);
  EXPECT_EQ(attacks, (std::vector<std::string>{"b6", "b0", "b7", "one", "two", "fake"}));
  // j's "one" resolves to the attack k built first.
  const auto& j = *(*hub->list_classes)[1];
  // Attacks are found by name and the first of a name wins. Index 3 of k's list is its "one" with
  // boost 1, so j gets that object and not one with the boost of 3 from its own data.
  EXPECT_EQ((*j.list_attacks)[0], (*k.list_attacks)[3]);
  EXPECT_EQ((*j.list_attacks)[0]->min_boost, 1);
  // A class no defender names keeps its tree.
  EXPECT_EQ((*hub->list_classes)[2]->skillTree, before);
  // The hero's attacks in data order, the fake one by its boost; no attacks for the class.
  const auto& m = *(*hub->list_classes)[3];
  // zap and bolt take index 0 and 1 as they are read, whatever their boost. Then trick goes to
  // index 1 for its boost of 2 and replaces bolt.
  EXPECT_EQ(names(m.skillTree, true), (std::vector<std::string>{"zap:0", "trick:1"}));
  EXPECT_TRUE(m.list_attacks->empty());
  // A defender without skills: five empty slots, no passives, no attacks.
  const auto& bare = *(*hub->list_classes)[4];
  EXPECT_EQ(names(bare.skillTree, true), (std::vector<std::string>(5, "-")));
  EXPECT_TRUE(bare.skillTree->passives->empty());
  EXPECT_TRUE(bare.list_attacks->empty());
  // Attacks of k (6), j (2), the fake one of the hero and the defender without a class.
  EXPECT_EQ(hub->list_attacks->size(), 10u);
}

TEST_F(DataLoaderPartyTest, GraphicsAndEffectsOnlyWithGraphics) {
  // Both skills have an effects element, but just the second has a graphic with an id. The effects
  // follow the graphic, so the first attack gets neither. The second has no graphic_pos and
  // therefore no position points.
  skills("<defender name=\"k\">" +
         skill("a", "attack", 1, "<graphic id=\"\"/><effects time=\"2\"/><info/>") +
         skill("b", "attack", 2, "<graphic id=\"g\"/><effects time=\"2\"/><info/>") +
         "</defender>");
  loader->bakeSkills();
  EXPECT_EQ((*hub->list_attacks)[0]->list_effects, nullptr);
  EXPECT_EQ((*hub->list_attacks)[0]->pjGfx, nullptr);
  EXPECT_EQ(effects((*hub->list_attacks)[1]->list_effects), std::vector<std::string>{"time=2"});
  EXPECT_EQ((*hub->list_attacks)[1]->pos_points, nullptr);
}

TEST_F(DataLoaderPartyTest, SkillErrorsNameTheElementAndChangeNothing) {
  // This bake gives the list that has to be in the hub still after each failing table.
  skills("<defender name=\"k\">" + skill("a", "attack", 1) + "</defender>");
  loader->bakeSkills();
  auto before = hub->list_attacks;
  struct Case {
    std::string data, message;
  };
  // The tables fail at different depths: in the first skill, in a second skill after a good one,
  // at a graphic_pos without a graphic, at a side left out of graphic_pos, and at a prime effect
  // without an id. The message names the innermost element concerned.
  for (const Case& c : std::vector<Case>{
           {"<s><hidden_flavors/><defender><skill/></defender></s>",
            "assets/xml/defender_skills.xml: skill is missing element reqs"},
           {"<s><hidden_flavors/><defender>" + skill("a", "attack", 1) +
                "<skill><reqs/></skill></defender></s>",
            "assets/xml/defender_skills.xml: skill is missing element info"},
           {"<s><hidden_flavors/><defender>" + skill("a", "attack", 1, "<graphic_pos/><info/>") +
                "</defender></s>",
            "assets/xml/defender_skills.xml: skill is missing element graphic"},
           {"<s><hidden_flavors/><defender>" +
                skill("a", "attack", 1,
                      "<graphic id=\"g\"/><graphic_pos><left/><right/><up/></graphic_pos><info/>") +
                "</defender></s>",
            "assets/xml/defender_skills.xml: graphic_pos is missing element down"},
           {"<s><hidden_flavors/><defender>" +
                skill("a", "attack", 1,
                      "<graphic id=\"g\"/><effects><effect prime=\"1\"/></effects><info/>") +
                "</defender></s>",
            "assets/xml/defender_skills.xml: effect is missing attribute id"}}) {
    addText("assets/xml/defender_skills.xml", c.data);
    EXPECT_EQ(failure([&] { loader->bakeSkills(); }), c.message);
    // Compared by identity, so attacks have to be collected aside and stored after the last
    // defender was read.
    EXPECT_EQ(hub->list_attacks, before);
  }
}

// --- Heroes ---

TEST_F(DataLoaderPartyTest, AFullyPopulatedHeroAndDefaults) {
  // The second hero has values that are no numbers and the third leaves them out. The two cases
  // give different results, which the checks below keep apart.
  addText("assets/xml/heroes.xml",
          "<h><hero handle=\"Ox\" name=\"Brann\" charClass=\"Berserker\"><info level=\"3\" "
          "xp=\"12.5\"/>"
          "<bio text=\"A Big Man\"/><skills points=\"4\"><skill type=\"Attack\" id=\"Cleave\" "
          "level=\"2\"/>"
          "<skill type=\"passive\" id=\"skin\"/></skills>"
          "<equip><Weapon type=\"Axe\" level=\"2\"/><gloves type=\"fur\"/><wpn "
          "type=\"Club\"/></equip></hero>"
          "<other/><hero><info level=\"x\" xp=\"y\"/><bio/><skills "
          "points=\"z\"/><equip><hat/></equip></hero>"
          "<hero><info/><bio/><skills/></hero></h>");
  loader->bakeHeroes();
  // The element other is no hero and is passed over, so four children give three heroes.
  ASSERT_EQ(hub->list_heroes->size(), 3u);
  const auto& h = *(*hub->list_heroes)[0];
  EXPECT_EQ(h.handle, "ox");
  EXPECT_EQ(h.name, "brann");
  EXPECT_EQ(h._class, "berserker");
  EXPECT_EQ(h.level, 3);
  EXPECT_EQ(h.xp, 12.5);
  EXPECT_EQ(h.bio, "A Big Man");
  EXPECT_EQ(h.points, 4);
  ASSERT_EQ(h.skills->size(), 2u);
  EXPECT_EQ((*h.skills)[0]->type, "attack");
  EXPECT_EQ((*h.skills)[0]->id, "cleave");
  EXPECT_EQ((*h.skills)[0]->level, 2);
  EXPECT_EQ((*h.skills)[1]->level, 0);
  // gloves is no item class, so that piece is dropped. Weapon and wpn are both accepted and keep
  // their spelling, and a piece without a level shows 0.
  ASSERT_EQ(h.equipment->size(), 2u);
  EXPECT_EQ((*h.equipment)[0]->toString(), "{a:Weapon, b:Axe, x:2}");
  EXPECT_EQ((*h.equipment)[1]->toString(), "{a:wpn, b:Club, x:0}");
  const auto& bad = *(*hub->list_heroes)[1];
  EXPECT_EQ(bad.handle, "");
  EXPECT_EQ(bad.level, 0);
  // "y" gives NaN here, while "x" for the level and "z" for the points give 0.
  EXPECT_TRUE(std::isnan(bad.xp));
  EXPECT_EQ(bad.points, 0);
  ASSERT_TRUE(bad.equipment);
  // An equip element without a usable piece gives an empty list. The third hero has no equip
  // element and gets null, so readers have to allow for both.
  EXPECT_TRUE(bad.equipment->empty());
  EXPECT_TRUE(bad.skills->empty());
  const auto& bare = *(*hub->list_heroes)[2];
  // -1 tells points that are absent from points that are 0.
  EXPECT_EQ(bare.points, -1);
  EXPECT_EQ(bare.xp, 0);
  EXPECT_EQ(bare.bio, "");
  EXPECT_EQ(bare.equipment, nullptr);
}

TEST_F(DataLoaderPartyTest, HeroErrorsChangeNothing) {
  // A root without heroes is valid and gives an empty list, which serves as the state to be kept.
  addText("assets/xml/heroes.xml", "<h/>");
  loader->bakeHeroes();
  auto before = hub->list_heroes;
  EXPECT_TRUE(before->empty());
  // Each round leaves out one required child and puts the broken hero behind a good one, so heroes
  // stored one by one would show up as a change.
  for (const char* missing : {"info", "bio", "skills"}) {
    std::string hero = "<hero>";
    for (const char* child : {"info", "bio", "skills"})
      if (std::string(child) != missing) hero += std::string("<") + child + "/>";
    addText("assets/xml/heroes.xml",
            "<h><hero><info/><bio/><skills/></hero>" + hero + "</hero></h>");
    EXPECT_EQ(failure([&] { loader->bakeHeroes(); }),
              std::string("assets/xml/heroes.xml: hero is missing element ") + missing);
    EXPECT_EQ(hub->list_heroes, before);
  }
}

// --- Cultures and colours ---

TEST_F(DataLoaderPartyTest, Cultures) {
  addText("assets/xml/names.xml",
          "<n><culture id=\"North\"><male><name val=\"Bjorn\"/><name/></male><female><name "
          "val=\"ASA\"/>"
          "</female><male><name val=\"ignored\"/></male></culture><culture "
          "id=\"x\"><male/><female/></culture></n>");
  loader->bakeCultures();
  ASSERT_EQ(hub->list_cultures->size(), 2u);
  const auto& c = *(*hub->list_cultures)[0];
  EXPECT_EQ(c.id, "north");
  // Names are lower-cased, and a name without val still takes a place as an empty text. Just the
  // first male element counts, so "ignored" does not appear.
  EXPECT_EQ(*c.list_names_male, (CultureBucket::Names{"bjorn", ""}));
  EXPECT_EQ(*c.list_names_female, (CultureBucket::Names{"asa"}));
  // The name table has no colours, so the palettes are null until checkCulturePallete fills them.
  EXPECT_FALSE(c.pallete_eye || c.pallete_skin || c.pallete_hair || c.pallete_hide);
  EXPECT_TRUE((*hub->list_cultures)[1]->list_names_male->empty());
  auto before = hub->list_cultures;
  // Here female is absent, and the cultures already in the hub have to stay.
  addText("assets/xml/names.xml", "<n><culture><male/></culture></n>");
  EXPECT_EQ(failure([&] { loader->bakeCultures(); }),
            "assets/xml/names.xml: culture is missing element female");
  EXPECT_EQ(hub->list_cultures, before);
}

TEST_F(DataLoaderPartyTest, ColoursAndCulturePalettes) {
  addText(
      "assets/xml/entities/colors.xml",
      "<c><swatch_data><swatch name=\"Red\" c0=\"0xFF0000\" c1=\"\" c2=\"nonsense\"/></swatch_data>"
      "<palette_data><palette name=\"hair_north_light\"><swatch name=\"RED\"/><swatch "
      "name=\"gone\"/>"
      "</palette><palette name=\"empty\"/></palette_data></c>");
  loader->bakeColors();
  ASSERT_TRUE(hub->color_index);
  auto red = loader->getSwatch("red");
  ASSERT_TRUE(red);
  // The swatch names three colours, yet the list has ten places. 0xFF0000 gets a full top byte and
  // becomes 0xFFFF0000, while "nonsense" gives plain 0.
  EXPECT_EQ(red->colors->size(), 10u);
  EXPECT_EQ((*red->colors)[0], 0xFFFF0000u);
  EXPECT_EQ((*red->colors)[1], 0u);
  EXPECT_EQ((*red->colors)[2], 0u);
  // Each call hands out another object, so swatches cannot be compared by handle.
  EXPECT_NE(loader->getSwatch("red"), red);
  EXPECT_EQ(loader->getSwatch("Red"), nullptr);
  // A palette without swatches is answered with null, just like a name that the index does not
  // have.
  EXPECT_EQ(loader->getPallete("empty"), nullptr);
  EXPECT_EQ(loader->getPallete("null"), nullptr);
  auto palette = loader->getPallete("hair_north_light");
  ASSERT_TRUE(palette);
  // "RED" finds the swatch stored as red. "gone" names no swatch and leaves a null place, so
  // readers of the list have to expect null.
  ASSERT_EQ(palette->list_colors->size(), 2u);
  EXPECT_EQ((*palette->list_colors)[1], nullptr);

  hub->list_cultures = std::make_shared<std::vector<Ref<CultureBucket>>>();
  // north stands twice to show that a palette goes to each culture with the id, not just to the
  // first.
  for (const char* id : {"north", "north", "south"})
    hub->list_cultures->push_back(make<CultureBucket>(id));
  // None of these fits a culture: a part without an id, an unknown part, an id left blank, and two
  // names whose capitals do not match.
  for (const char* name : {"hair", "beard_north", "hair_", "Hair_north", "skin_South"})
    loader->checkCulturePallete(make<ColorPalette>(name));
  for (const auto& c : *hub->list_cultures)
    EXPECT_FALSE(c->pallete_eye || c->pallete_skin || c->pallete_hair || c->pallete_hide) << c->id;
  // The name is split at its underscores: hair picks the field, north picks the cultures, and the
  // third piece does not matter.
  loader->checkCulturePallete(palette);
  const auto& a = *(*hub->list_cultures)[0];
  const auto& b = *(*hub->list_cultures)[1];
  ASSERT_TRUE(a.pallete_hair && b.pallete_hair);
  // Each culture gets its own copy, equal in text to the palette passed in but a separate object
  // from it and from the other culture's.
  EXPECT_NE(a.pallete_hair, b.pallete_hair);
  EXPECT_NE(a.pallete_hair, palette);
  EXPECT_EQ(a.pallete_hair->toString(), palette->toString());
  EXPECT_EQ((*hub->list_cultures)[2]->pallete_hair, nullptr);
  // Two pieces are enough for a match, and this time the field is the one for hide.
  loader->checkCulturePallete(make<ColorPalette>("hide_south"));
  EXPECT_EQ((*hub->list_cultures)[2]->pallete_hide->name, "hide_south");
}

// --- The shipped tables ---

TEST_F(DataLoaderPartyTest, ShippedTablesBakeIntoTheHub) {
  // Classes have to be baked before skills, because the skills step hands its trees and attacks to
  // classes already in the hub. The other way round the classes would be left with the empty trees
  // of their own bake.
  loader->bakeCultures();
  loader->bakeCharClasses();
  loader->bakeColors();
  loader->bakeHeroes();
  loader->bakeSkills();
  EXPECT_EQ(hub->levelCap, 60);
  EXPECT_EQ(hub->boostCap, 5);
  EXPECT_EQ(hub->recruitCap, 30);
  ASSERT_EQ(hub->list_classes->size(), 3u);
  auto berserker = loader->getCharClass("berserker");
  auto mcguffin = loader->getCharClass("mcguffin");
  ASSERT_TRUE(berserker && mcguffin && loader->getCharClass("archer"));
  EXPECT_TRUE(mcguffin->isMcguffin);
  EXPECT_EQ(berserker->itemSlots->size(), 1u);
  EXPECT_TRUE(berserker->canEquip(ItemClass::Weapon, "axe"));
  ASSERT_EQ(berserker->list_attacks->size(), 1u);
  EXPECT_EQ(*(*berserker->list_attacks)[0]->name, "cleave");
  EXPECT_EQ(berserker->skillTree->GetSkillType("thick skin"), "passive");
  EXPECT_EQ(berserker->getSkill("thick skin")->locFlag, "$SKILL_BERSERKER_P_THICK_SKIN");
  EXPECT_EQ(berserker->getSkill("cleave")->maxLevel, 3);
  // Looking up zap as a spell and as a skill name leads to the same skill object.
  EXPECT_EQ(mcguffin->skillTree->GetSkillBySpell("zap"), mcguffin->getSkill("zap"));
  // The hero's class has its skills in the tree but no attacks of its own, unlike the berserker
  // with cleave.
  EXPECT_TRUE(mcguffin->list_attacks->empty());
  ASSERT_EQ(hub->list_heroes->size(), 2u);
  EXPECT_EQ((*hub->list_heroes)[0]->_class, "mcguffin");
  EXPECT_EQ((*hub->list_heroes)[1]->_class, "berserker");
  ASSERT_EQ(hub->list_cultures->size(), 3u);
  EXPECT_EQ((*hub->list_cultures)[2]->id, "dragon");
  EXPECT_EQ(hub->list_cultures->front()->list_names_male->size(), 2u);
  EXPECT_EQ(hub->list_cultures->front()->list_names_female->size(), 2u);
  EXPECT_EQ(hub->color_index->_map_palettes->keys(), (std::vector<std::string>{"cloth", "paint"}));
}

}  // namespace
}  // namespace com::corvanta::vexil
