/*
 * Bakes spell tables through DataLoader and checks the list that is left on the hub. The first
 * test bakes the table that the fixture already provides, while the others mostly supply their own
 * text through bake(). failure() wraps bake() and turns a thrown error into its message for
 * comparison. The hub outlives each loader, so a test can bake twice and see whether a failed bake
 * disturbed the earlier list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellAction.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class DataLoaderSpellsTest : public testing::UserFoldersFixture {
 protected:
  // Bakes a spells table of our own; the list it leaves.
  OmniData::List<Spell> bake(const std::string& text) {
    // The text has to be in place before the bake, which reads the table under this path; the
    // expected error messages start with the same path.
    addText("assets/xml/spells.xml", text);
    make<DataLoader>(hub)->bakeSpells();
    return hub->list_base_spells;
  }
  // Gives "no error" when the bake succeeds, so a missing error shows up as a plain mismatch. Only
  // the library's own Error is caught; another exception would escape and fail the test.
  std::string failure(const std::string& text) {
    try {
      bake(text);
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "no error";
  }
};

TEST_F(DataLoaderSpellsTest, SampleTableBakesEverySpell) {
  make<DataLoader>(hub)->bakeSpells();
  auto list = hub->list_base_spells;
  ASSERT_TRUE(list);
  // ASSERT ends the test here on a wrong size, before the fixed indexes below could run past the
  // end of the list.
  ASSERT_EQ(list->size(), 7u);
  auto& zap = *(*list)[0];
  EXPECT_EQ(zap.str_id, "zap");
  EXPECT_EQ(zap.name, "Zap");
  EXPECT_EQ(zap.type, "zap");
  EXPECT_EQ(zap.num_id, 1);
  EXPECT_EQ(zap.cost, 20);
  EXPECT_EQ(zap._x, 12);
  EXPECT_EQ(zap._y, 3);
  EXPECT_EQ(zap.magnitude, 1);
  EXPECT_EQ(zap.sound, "spell_zap");
  EXPECT_EQ(zap._text_flag_raw, "$spell_zap_txt");
  EXPECT_FALSE(zap.unique);
  EXPECT_TRUE(zap.placeAnywhere);
  ASSERT_TRUE(zap.offset);
  EXPECT_EQ(zap.offset->y, -0.5);
  auto effect = zap.spellEffect.asMap();
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->get("blend").asString(), "add");
  EXPECT_EQ(effect->get("halo_colors").asArray()->size(), 2u);
  // With its top byte at FF the colour is above the largest signed 32-bit value, so both sides are
  // compared as unsigned bits.
  EXPECT_EQ(static_cast<uint32_t>(effect->get("color").asInt()), 0xFFB8E0FFu);
  ASSERT_EQ(zap.spellActions->size(), 2u);
  auto& hit = *(*zap.spellActions)[0];
  EXPECT_EQ(hit.verb, SpellVerb::Damage);
  EXPECT_EQ(hit.targetType, "enemy");
  EXPECT_EQ(hit.getValueF("damage", &zap), 12);
  auto& stun = *(*zap.spellActions)[1];
  // The level is set on the baked spell itself before getFlavor receives it; the 3.5 expected
  // below is the time at level 3.
  zap.level = 3;
  auto flavor = stun.getFlavor(zap);
  ASSERT_TRUE(flavor);
  EXPECT_EQ(flavor->flavor, "stun");
  EXPECT_EQ(flavor->time, 3.5);
  EXPECT_EQ(stun.getFlavorList(zap, 1)->size(), 0u);

  auto& global = *(*list)[1];
  EXPECT_EQ(global.cost, 45);
  EXPECT_EQ(global.cost_str, "45");
  EXPECT_TRUE(global.unique);
  auto g = global.spellEffect.asMap();
  ASSERT_TRUE(g);
  EXPECT_DOUBLE_EQ(g->get("quakeAmount").asFloat(), 0.012);
  EXPECT_EQ(static_cast<uint32_t>(g->get("flashColor").asInt()), 0xFFFFF4D0u);
  EXPECT_EQ(g->get("tile").asMap()->get("graphic").asString(), "fx_rubble");
  EXPECT_EQ((*global.spellActions)[0]->getValueI("targets", &global, 1), -1);
  EXPECT_EQ((*global.spellActions)[1]->verb, SpellVerb::GiveStatus);

  auto& surge = *(*list)[2];
  EXPECT_EQ(surge.cost, 30);
  EXPECT_EQ(surge.cost_str, "30");
  EXPECT_FALSE(surge.placeAnywhere);
  EXPECT_TRUE(surge.spellEffect.isNull());
  EXPECT_EQ((*surge.spellActions)[0]->verb, SpellVerb::Boost);

  auto& blink = *(*list)[3];
  EXPECT_EQ(blink.str_id, "blink");
  // A spell without effect has a null effect value, but its action list is empty and not null, so
  // it can be looped over without a check.
  EXPECT_TRUE(blink.spellEffect.isNull());
  ASSERT_TRUE(blink.spellActions);
  EXPECT_TRUE(blink.spellActions->empty());
  EXPECT_FALSE(blink.offset);
}

TEST_F(DataLoaderSpellsTest, EmptyAndBareElementsTakeTheDefaults) {
  EXPECT_TRUE(bake("<spells><other/></spells>")->empty());
  // Only direct children of the root count: the list has one entry, the bare spell with an empty
  // str_id, and "deep" inside the nested element is left out.
  auto list = bake("<spells><spell/><nested><spell name='deep'/></nested></spells>");
  ASSERT_EQ(list->size(), 1u);
  auto& s = *(*list)[0];
  EXPECT_EQ(s.str_id, "");
  EXPECT_EQ(s.name, "");
  EXPECT_EQ(s.type, "");
  EXPECT_EQ(s.text, "");
  EXPECT_EQ(s.sound, "");
  EXPECT_EQ(s.cost_str, "0");
  EXPECT_EQ(s.cost, 0);
  EXPECT_EQ(s.num_id, 0);
  EXPECT_EQ(s.magnitude, 0);
  EXPECT_EQ(s._x, 0);
  EXPECT_EQ(s._z, 0);
  EXPECT_FALSE(s.unique);
  // Without a place element a spell may be placed anywhere, so the flag defaults to true, unlike
  // unique.
  EXPECT_TRUE(s.placeAnywhere);
  EXPECT_FALSE(s.offset);
  EXPECT_TRUE(s.spellEffect.isNull());
  EXPECT_TRUE(s.spellActions->empty());
}

TEST_F(DataLoaderSpellsTest, AttributesAreReadAndLowerCased) {
  auto list = bake(R"(<spells>
    <spell name="Fire_Ball" cost="Y" y="25" txt="$Fire_TXT" type="ZAP" sound="Boom" num="abc" magnitude="x2"/>
    <spell name="b" cost="12" x="abc"/>
    <spell name="b" cost="abc"><offset/><place/></spell>
    <spell><place anywhere="FALSE"/><place anywhere="true"/><offset x="1" y="2"/><offset x="9"/></spell>
    <spell><place anywhere="0"/></spell>
    <spell><place anywhere="no"/></spell>
    <spell><place anywhere="TRUE"/></spell>
    <spell><place anywhere="1"/></spell>
  </spells>)");
  ASSERT_EQ(list->size(), 8u);
  auto& fire = *(*list)[0];
  EXPECT_EQ(fire.str_id, "fire_ball");
  // The same attribute feeds both fields: "Fire_Ball" becomes "fire_ball" as str_id, while the
  // name loses the underscore and keeps one capital, "Fireball".
  EXPECT_EQ(fire.name, "Fireball");
  // A cost of "Y" takes its number from the y attribute, here 25.
  EXPECT_EQ(fire.cost, 25);
  EXPECT_EQ(fire._text_flag_raw, "$fire_txt");
  EXPECT_EQ(fire.type, "zap");
  EXPECT_EQ(fire.sound, "boom");
  // Text that is not a number gives 0 for num and magnitude, and for cost in the third spell.
  EXPECT_EQ(fire.num_id, 0);
  EXPECT_EQ(fire.magnitude, 0);
  EXPECT_EQ((*list)[1]->cost, 12);
  // Unlike the integer fields, x turns "abc" into NaN, which equals nothing, not even itself,
  // hence isnan.
  EXPECT_TRUE(std::isnan((*list)[1]->_x));
  EXPECT_EQ((*list)[2]->str_id, "b");  // a second spell of one name is kept too
  EXPECT_EQ((*list)[2]->cost, 0);
  ASSERT_TRUE((*list)[2]->offset);
  EXPECT_EQ((*list)[2]->offset->x, 0);
  // A place element without the anywhere attribute keeps the default of true.
  EXPECT_TRUE((*list)[2]->placeAnywhere);
  EXPECT_FALSE((*list)[3]->placeAnywhere);  // only the first place and offset count
  EXPECT_EQ((*list)[3]->offset->x, 1);
  EXPECT_EQ((*list)[3]->offset->y, 2);
  // The last four spells cover the accepted spellings: "0" and "no" give false, "TRUE" and "1"
  // give true.
  EXPECT_FALSE((*list)[4]->placeAnywhere);
  EXPECT_FALSE((*list)[5]->placeAnywhere);
  EXPECT_TRUE((*list)[6]->placeAnywhere);
  EXPECT_TRUE((*list)[7]->placeAnywhere);
}

TEST_F(DataLoaderSpellsTest, AFailingTableNamesFileSpellAndElementAndKeepsTheOldList) {
  auto before = bake("<spells><spell name='old'/></spells>");
  struct Case {
    const char* text;
    const char* message;
  };
  // In the first case a valid spell precedes the failing one, so a half-built list would be
  // noticed if it reached the hub. The messages print "arc" for 'Arc' because the name is already
  // lower-cased.
  const Case cases[] = {
      {"<spells><spell name='ok'/><spell name='Arc' type='zap'><effect/></spell></spells>",
       "assets/xml/spells.xml: spell \"arc\", element effect: effect is missing element style"},
      {"<spells><spell name='arc' type='zap'><effect><style "
       "color='nope'/></effect></spell></spells>",
       "assets/xml/spells.xml: spell \"arc\", element style: U.parseHex() unable to parse hex "
       "String nope"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure(c.text), c.message);
    EXPECT_EQ(hub->list_base_spells, before);
  }
  std::string many = "<spells><spell name='n'>";
  // 257 actions are one more than the limit of 256, the smallest count that must fail.
  for (int i = 0; i < 257; ++i) many += "<action/>";
  many += "</spell></spells>";
  EXPECT_EQ(failure(many), "assets/xml/spells.xml: spell \"n\" has more than 256 action elements");
  // For malformed XML only the path is checked, which leaves the parser free in its wording.
  EXPECT_NE(failure("<spells><spell>").find("assets/xml/spells.xml"), std::string::npos);
  EXPECT_EQ(hub->list_base_spells, before);

  auto noTable = make<DataLoader>(hub);
  try {
    // Passing an empty element directly skips the file lookup, so the message names the table and
    // not a path.
    noTable->_bakeSpells(vellum::xml::XmlElement());
    ADD_FAILURE();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "the data table \"spells\" is missing");
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
