/*
 * Parses short XML and JSON texts into actions, then checks what stays in the ordered string
 * pairs, what moves into fields, and what the typed readers make of a pair's text. A numeric text
 * may name a magnitude of a spell, so the fixture supplies one with x 5, y 0 and z 3.9. It also
 * puts a fresh OmniData in the global OMNI and restores the earlier one afterwards. Later tests
 * combine an action with a spell to get flavours, and check copying and destroying.
 */
#include "vexil/spells/SpellAction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vellum/core/Dynamic.h"
#include "vellum/core/JsonReader.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/Spell.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

Ref<SpellAction> action(const std::string& attributes) {
  auto doc = XmlElement::parse("<action " + attributes + "/>", "test");
  return SpellAction::fromXML(doc.element("action"));
}

// A missing half of a pair shows as "?", which keeps it apart from a text that is present but
// empty.
std::vector<std::pair<std::string, std::string>> pairs(const SpellAction& a) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int32_t i = 0; i < ArrayStringPair::pairLength(a.values); ++i)
    out.emplace_back(ArrayStringPair::a(a.values, i).value_or("?"),
                     ArrayStringPair::b(a.values, i).value_or("?"));
  return out;
}

class SpellActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    spell = make<Spell>("zap", "bolt", 1, "5", "", 5.0, 0.0, 3.9, 0, "", vellum::core::Dynamic(),
                        nullptr, false, nullptr);
  }
  void TearDown() override { OmniData::OMNI = saved; }

  Ref<OmniData> saved;
  Ref<Spell> spell;
};

TEST_F(SpellActionTest, ReadersKeepThePairsInOrderWithoutTheReservedNames) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // Here target_type, verb, x, y, z, target and exclusive do not become pairs. The plural targets
  // does, so a reserved name has to match in full.
  auto a = action(R"(target_type="enemy" verb="Damage" damage="x" x="1" y="2" z="3" target="a" )"
                  R"(exclusive="TRUE" shape="cone" targets="3")");
  EXPECT_EQ(a->targetType, "enemy");
  EXPECT_EQ(a->verb, SpellVerb::Damage);
  EXPECT_TRUE(a->exclusive);
  EXPECT_EQ(pairs(*a), (Pairs{{"damage", "x"}, {"shape", "cone"}, {"targets", "3"}}));

  // JSON numbers turn into texts, 5 into "5" and -2.5 into "-2.5". The number 1 counts as true for
  // exclusive, and "all" is stored as "-1".
  auto j = SpellAction::fromJSON(vellum::core::JsonReader::parse(
      R"({"verb":"give status","status":"poison","amount":5,"x":1,"exclusive":1,"rate":-2.5,"targets":"all"})",
      16));
  EXPECT_EQ(j->targetType, "");
  EXPECT_EQ(j->verb, SpellVerb::GiveStatus);
  EXPECT_TRUE(j->exclusive);
  EXPECT_EQ(pairs(*j),
            (Pairs{{"status", "poison"}, {"amount", "5"}, {"rate", "-2.5"}, {"targets", "-1"}}));

  // A JSON null is a pair without a text, read as the empty text.
  auto nul = SpellAction::fromJSON(vellum::core::JsonReader::parse(R"({"hp":null})", 4));
  ASSERT_EQ(ArrayStringPair::pairLength(nul->values), 1);
  EXPECT_FALSE(ArrayStringPair::b(nul->values, 0));
  EXPECT_EQ(nul->getValue("hp", "none"), "");

  auto bare = action("");
  EXPECT_EQ(bare->targetType, "");
  EXPECT_EQ(bare->verb, SpellVerb::Unknown);
  EXPECT_FALSE(bare->exclusive);
  EXPECT_TRUE(pairs(*bare).empty());
}

TEST_F(SpellActionTest, TargetsAllEmptyAbsentAndOtherTexts) {
  struct Case {
    const char* attributes;
    const char* stored;  // null: no pair
    int32_t read;        // getValueI with the default 1
  };
  // The match for "all" is case-sensitive: "ALL" is kept as written, is no number and so reads as
  // the default 1. The text z takes the spell's 3.9, cut to 3.
  const Case cases[] = {
      {R"(targets="all")", "-1", -1}, {R"(targets="")", "1", 1},  {"", nullptr, 1},
      {R"(targets="ALL")", "ALL", 1}, {R"(targets="4")", "4", 4}, {R"(targets="z")", "z", 3}};
  for (const auto& c : cases) {
    auto a = action(c.attributes);
    auto p = pairs(*a);
    if (c.stored) {
      ASSERT_EQ(p.size(), 1u) << c.attributes;
      EXPECT_EQ(p[0].second, c.stored) << c.attributes;
    } else {
      EXPECT_TRUE(p.empty()) << c.attributes;
    }
    EXPECT_EQ(a->getValueI("targets", spell.get(), 1), c.read) << c.attributes;
  }
}

TEST_F(SpellActionTest, NumbersMayNameTheSpellsMagnitudes) {
  // A fractional level separates the two readers: getValueF gives 2.5, getValueI cuts it to 2.
  spell->level = 2.5;
  struct Case {
    const char* attributes;
    const char* key;
    bool withSpell;
    double def;
    double f;  // NaN: expect NaN
    int32_t i;
  };
  const double nan = std::nan("");
  // The text x reads 5 with a spell and the default 7 without one. The exponent form "1e5" is not
  // taken as a number and also gives 7, whereas a lone "-" reads as NaN, which getValueI turns
  // into 0. Integers are cut toward zero, so -.5 gives 0 and not -1.
  const Case cases[] = {
      {R"(amount="level")", "amount", true, 7, 2.5, 2},
      {R"(amount="x")", "amount", true, 7, 5, 5},
      {R"(amount="x")", "amount", false, 7, 7, 7},
      {R"(level="abc")", "level", true, 7, 0, 0},  // the key names a magnitude: 0, not 7
      {R"(amount="abc")", "amount", true, 7, 7, 7},
      {R"(amount="1e5")", "amount", true, 7, 7, 7},
      {R"(amount="-")", "amount", true, 7, nan, 0},
      {R"(amount="2.7")", "amount", true, 7, 2.7, 2},
      {R"(amount="-.5")", "amount", true, 7, -0.5, 0},
      {"", "amount", true, 7, 7, 7},
  };
  for (const auto& c : cases) {
    auto a = action(c.attributes);
    const Spell* s = c.withSpell ? spell.get() : nullptr;
    double f = a->getValueF(c.key, s, c.def);
    if (std::isnan(c.f))
      EXPECT_TRUE(std::isnan(f)) << c.attributes;
    else
      EXPECT_EQ(f, c.f) << c.attributes;
    EXPECT_EQ(a->getValueI(c.key, s, static_cast<int32_t>(c.def)), c.i) << c.attributes;
  }
  auto a = action(R"(flag="TRUE" off="no" shape="")");
  EXPECT_TRUE(a->getValueBool("flag"));
  EXPECT_FALSE(a->getValueBool("off", true));
  EXPECT_TRUE(a->getValueBool("shape", true));
  // A missing key gives the default, but a key with an empty text gives that empty text.
  EXPECT_EQ(a->getValueStr("radius", "circle"), "circle");
  EXPECT_EQ(a->getValueStr("shape", "circle"), "");
  EXPECT_EQ(a->getXYZ("flag", spell.get(), 4), 4);
}

TEST_F(SpellActionTest, VerbsIgnoreCaseSpacesDashesAndUnderscores) {
  struct Case {
    std::optional<std::string> text;
    SpellVerb verb;
  };
  const Case cases[] = {{"Give_Status", SpellVerb::GiveStatus},
                        {"give-status", SpellVerb::GiveStatus},
                        {"GIVE STATUS", SpellVerb::GiveStatus},
                        {"heal", SpellVerb::Heal},
                        {"Heal Percent", SpellVerb::HealPercent},
                        {"DAMAGE", SpellVerb::Damage},
                        {"splash", SpellVerb::Splash},
                        {"Remove-Status", SpellVerb::RemoveStatus},
                        {"create", SpellVerb::Create},
                        {"boost", SpellVerb::Boost},
                        {"zap", SpellVerb::Unknown},
                        {"", SpellVerb::Unknown},
                        {std::nullopt, SpellVerb::Unknown}};
  for (const auto& c : cases)
    EXPECT_EQ(SpellAction::strToVerb(c.text), c.verb) << c.text.value_or("null");
}

TEST_F(SpellActionTest, FlavourGrowsOncePerLevelAboveTheFirst) {
  auto remove = action(R"(verb="Remove-Status" flavor="stun")");
  auto stun = remove->getFlavor(*spell);
  ASSERT_TRUE(stun);
  EXPECT_EQ(stun->flavor, "stun");

  spell->level = 3;
  // For give_status the name comes from status and the flavor attribute is ignored; Remove-Status
  // above took it from flavor. Level 3 means two steps of growth: amount is x, so 5 + 2 * 2 = 9,
  // and time is 4 + 2 * 0.5 = 5.
  auto poison = action(
      R"(verb="give_status" status="poison" flavor="burn" amount="x" amount_up="2" time="4" )"
      R"(time_up="0.5" vs_type="beast" if_target="other")");
  auto f = poison->getFlavor(*spell);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->flavor, "poison");
  EXPECT_EQ(f->amount, 9);
  EXPECT_EQ(f->time, 5);
  EXPECT_EQ(f->rate, 1);
  EXPECT_EQ(f->amount2, 0);
  EXPECT_EQ(f->vs_type, "beast");
  EXPECT_EQ(f->if_target, "other");

  auto damage = action(R"(verb="damage" damage="5")");
  EXPECT_FALSE(damage->getFlavor(*spell));
  // Passing false asks for an object with an empty name where the default call gives null.
  auto none = damage->getFlavor(*spell, false);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->flavor, "");
}

TEST_F(SpellActionTest, FlavourListLimitsANamedFlavourToTheFirstTargets) {
  auto own = make<CreatureAttackFlavor>("stun", 1.0, 2.0);
  spell->list_flavors = std::make_shared<std::vector<Ref<CreatureAttackFlavor>>>();
  spell->list_flavors->push_back(own);
  spell->list_flavors->push_back(make<CreatureAttackFlavor>("burn"));

  auto names = [](const SpellAction::Flavors& list) {
    std::vector<std::string> out;
    for (const auto& f : *list) out.push_back(f->flavor);
    return out;
  };
  using Names = std::vector<std::string>;
  // The target index counts from 0, so with stun:1 index 0 still gets the action's stun after the
  // spell's two flavours. From index 1 on the name is dropped from the whole list, the spell's own
  // stun included, which leaves burn.
  auto limited = action(R"(verb="givestatus" status="stun" max_flavor_targets="stun:1")");
  auto first = limited->getFlavorList(*spell, 0);
  EXPECT_EQ(names(first), (Names{"stun", "burn", "stun"}));
  EXPECT_EQ((*first)[0], own);  // the spell's own flavours, not copies
  EXPECT_EQ(names(limited->getFlavorList(*spell, 1)), (Names{"burn"}));
  EXPECT_EQ(names(limited->getFlavorList(*spell, 5)), (Names{"burn"}));

  // A limit of 0, a missing one or one that is no number means no limit, so index 3 still gets all
  // three entries.
  for (const char* text : {"stun:0", "stun", "stun:", "stun:x"}) {
    auto a = action(std::string(R"(verb="givestatus" status="stun" max_flavor_targets=")") + text +
                    "\"");
    EXPECT_EQ(names(a->getFlavorList(*spell, 3)), (Names{"stun", "burn", "stun"})) << text;
  }
  // A damage action still adds an entry, without a name.
  EXPECT_EQ(names(action(R"(verb="damage")")->getFlavorList(*spell)), (Names{"stun", "burn", ""}));
}

TEST_F(SpellActionTest, CopySharesNoPairsAndSetValueAddsNone) {
  auto a = action(R"(verb="heal" target_type="defender" exclusive="1" hp="10")");
  a->setValue("damage", "3");
  EXPECT_EQ(a->getValue("damage", "none"), "none");
  auto c = a->copy();
  c->setValue("hp", "99");
  EXPECT_EQ(a->getValue("hp"), "10");
  EXPECT_EQ(c->getValue("hp"), "99");
  EXPECT_EQ(c->verb, SpellVerb::Heal);
  EXPECT_EQ(c->targetType, "defender");
  EXPECT_TRUE(c->exclusive);

  a->destroy();
  // After destroy the text readers give the empty text and not the default, while getValueF gives
  // the default 4 for hp. The key x names a magnitude and so gives 0, although the spell's x is 5.
  EXPECT_EQ(a->getValue("hp", "gone"), "");
  EXPECT_EQ(a->getValueStr("hp", "gone"), "");
  EXPECT_EQ(a->getValueF("hp", spell.get(), 4), 4);
  EXPECT_EQ(a->getValueF("x", spell.get(), 4), 0);
  a->setValue("hp", "1");
  EXPECT_EQ(a->copy()->values.elements, nullptr);
}

TEST_F(SpellActionTest, ArrayReadsEveryActionChildInOrder) {
  auto doc = XmlElement::parse(
      R"(<spell><action verb="heal"/><effect/><action verb="damage"/><other/></spell>)", "test");
  // Children with other names are skipped without leaving gaps, and a parent without action
  // children gives an empty list, not null.
  auto list = SpellAction::arrayFromXML(doc.element("spell"));
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->verb, SpellVerb::Heal);
  EXPECT_EQ((*list)[1]->verb, SpellVerb::Damage);
  EXPECT_TRUE(SpellAction::arrayFromXML(doc.element("spell").element("effect"))->empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
