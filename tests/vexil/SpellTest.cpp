/*
 * Builds spells straight from constructor arguments and checks how their parts depend on each
 * other: the cost text on the magnitudes, and the description on a template, the magnitudes and
 * the level. Copy and destroy are checked for ownership, by comparing object identities and by
 * looking at shared objects afterwards. The last tests turn the effect element of a spell's XML
 * into a dynamic map, whose keys and errors are compared exactly. The fixture gives each test its
 * own OmniData, so a locale set in one test does not reach the next.
 */
#include "vexil/spells/Spell.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kite/math/KtPoint.h"
#include "lexicon/Lexicon.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/SpellAction.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/StructStringNumPair.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

class SpellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
  }
  void TearDown() override { OmniData::OMNI = saved; }

  // Fixes what these tests do not vary: num_id 1, magnitude 0, no sound, and no effect, offset or
  // actions.
  static Ref<Spell> spell(const std::string& id, const std::string& cost, const std::string& text,
                          double x = 0, double y = 0, double z = 0) {
    return make<Spell>("zap", id, 1, cost, text, x, y, z, 0, "", Dynamic(), nullptr, false,
                       nullptr);
  }
  static XmlElement element(const std::string& text) {
    return XmlElement::parse(text, "test").element("spell");
  }

  Ref<OmniData> saved;
};

TEST_F(SpellTest, CostTextAndCostStayInStep) {
  struct Case {
    const char* text;
    double x, y;
    double cost;
    const char* costStr;
  };
  // A letter stands for a magnitude, in either case, and is replaced by its number: "x" with 40
  // becomes "40". With x at 0 a new spell keeps the letter, although its cost is 0. Other texts
  // are read from the front and written back in short form, so "7abc" gives 7, "2.50" gives "2.5"
  // and "abc" gives "0".
  const Case cases[] = {{"x", 40, 0, 40, "40"}, {"x", 0, 0, 0, "x"},    {"abc", 0, 0, 0, "0"},
                        {"12", 0, 0, 12, "12"}, {"Y", 0, 25, 25, "25"}, {"2.50", 0, 0, 2.5, "2.5"},
                        {"", 0, 0, 0, "0"},     {"7abc", 0, 0, 7, "7"}};
  for (const auto& c : cases) {
    auto s = spell("chain_lightning", c.text, "", c.x, c.y);
    EXPECT_EQ(s->cost, c.cost) << c.text;
    EXPECT_EQ(s->cost_str, c.costStr) << c.text;
  }
  auto s = spell("chain_lightning", "x", "", 40);
  EXPECT_EQ(s->str_id, "chain_lightning");
  EXPECT_EQ(s->name, "Chainlightning");
  // NaN is stored and returned as 0, so it reaches neither the cost nor its text.
  EXPECT_EQ(s->set_cost(std::nan("")), 0);
  EXPECT_EQ(s->cost_str, "0");
  EXPECT_EQ(s->set_cost(25), 25);
  EXPECT_EQ(s->cost_str, "25");
  EXPECT_EQ(s->set_cost_str("Z"), "0");  // z is 0, which differs from 25
  EXPECT_EQ(s->cost, 0);
  s->set_vars(std::make_shared<std::vector<double>>(std::vector<double>{9, 9, 9}));
  EXPECT_EQ(s->cost, 0);  // later magnitudes leave the cost alone
}

TEST_F(SpellTest, DescriptionGoldens) {
  // Marks a next magnitude as absent, which a plain 0 could not do, because 0 is a valid next
  // value.
  const double N = Spell::NOT_GIVEN;
  struct Case {
    const char* text;
    double x, y, z, nx, ny, nz;
    const char* want;
  };
  // The comparison part holds next minus current, after rounding and in the same unit: 0.25 to 0.3
  // in percent form is 30 - 25, so "@+5%@". The plus sign is fixed, hence "+-2" for a drop from 5
  // to 3. Numbers keep two decimals and halves round upward: 0.005 gives 0.01, but -0.005 gives 0.
  // In the MAX% row the percent form looks for "$X%", so the bare "$X" stays unfilled.
  const Case cases[] = {
      {"Deals $X damage over $Y seconds$NLevel $LVL", 10, 2.5, 0, N, N, N,
       "Deals 10 damage over 2.5 seconds\nLevel 0"},
      {"Slows by $X%", 0.25, 0, 0, N, N, N, "Slows by 25%"},
      {"Slows by $X%", 0.25, 0, 0, 0.3, 0, 0, "Slows by 25% @+5%@"},
      {"Heals $Y% of health", 0, 0.25, 0, N, N, N, "Heals 25% of health"},
      {"$X", 5, 0, 0, 7, 0, 0, "5 @+2@"},
      {"$X", 5, 0, 0, 3, 0, 0, "5 @+-2@"},
      {"$X $Y $Z", 5, 1, 2, 7, 1, N, "5 1 2"},  // two next values only: no comparison
      {"$X $Y $Z", 5, 1, 2, 5, 1, 2, "5 1 2"},  // nothing changes: no comparison part
      {"$X", 1.0 / 3, 0, 0, N, N, N, "0.33"},
      {"$X", 0.005, 0, 0, N, N, N, "0.01"},
      {"$X", -0.005, 0, 0, N, N, N, "0"},
      {"$X", std::nan(""), 0, 0, N, N, N, "0"},
      {"MAX% $X", 0.5, 0, 0, N, N, N, "MAX% $X"},  // "X%" anywhere turns on the percent form
      {"$Z%+$Z%", 0, 0, 0.125, N, N, N, "12.5%+12.5%"},
      {"a$N$Nb", 0, 0, 0, N, N, N, "a\n\nb"},
  };
  for (const auto& c : cases) {
    auto s = spell("s", "1", c.text);
    EXPECT_EQ(s->getText(c.x, c.y, c.z, c.nx, c.ny, c.nz), c.want) << c.text;
  }
  auto s = spell("s", "1", "Deals $X damage over $Y seconds$NLevel $LVL", 10, 2.5);
  EXPECT_EQ(s->text, "Deals 10 damage over 2.5 seconds\nLevel 0");
  // Setting the level does not rebuild the stored text; getText reads the current level when it is
  // called.
  s->level = 4;
  EXPECT_EQ(s->getText(1, 2, 3), "Deals 1 damage over 2 seconds\nLevel 4");
  EXPECT_EQ(s->text, "Deals 10 damage over 2.5 seconds\nLevel 0");  // getText stores nothing
}

TEST_F(SpellTest, TemplateComesFromTheLocaleWhenThereIsOne) {
  loom::Assets::initialize();
  OmniData::OMNI->LOCALE_DATA = make<LexiconEx>();
  OmniData::OMNI->LOCALE_DATA->init("en-US", nullptr, true, true);
  (*OmniData::OMNI->LOCALE_DATA->indexData->at("ui"))["$SPELL_TEST_TXT"] = "Burns for $X";
  // The constructor already resolves the template, so the locale entry has to exist before the
  // spell is made. The lower-case key finds the upper-case entry. Three stages stay readable: the
  // key as written, the template with $X in it, and the filled text.
  auto s = spell("s", "1", "$spell_test_txt", 4);
  EXPECT_EQ(s->text, "Burns for 4");
  EXPECT_EQ(s->_text_orig, "Burns for $X");
  EXPECT_EQ(s->_text_flag_raw, "$spell_test_txt");
  // A key the locale does not have stands for itself.
  EXPECT_EQ(spell("s", "1", "$no_such_key")->text, "$no_such_key");
}

TEST_F(SpellTest, SetVarsPadsTheCallersList) {
  auto s = spell("s", "1", "$X/$Y/$Z", 1, 2, 3);
  // The zeros are added to the caller's own vector, and that same vector is returned. A missing
  // entry becomes 0 and does not keep the old value, so y goes from 2 to 0 and the text is
  // rebuilt.
  auto list = std::make_shared<std::vector<double>>(std::vector<double>{4});
  EXPECT_EQ(s->set_vars(list), list);
  EXPECT_EQ(*list, (std::vector<double>{4, 0, 0}));
  EXPECT_EQ(s->_y, 0);
  EXPECT_EQ(s->text, "4/0/0");
  EXPECT_EQ(*s->get_vars(), (std::vector<double>{4, 0, 0}));
  // A null list is accepted and answered with a new one of three entries.
  EXPECT_EQ(s->set_vars(nullptr)->size(), 3u);
}

TEST_F(SpellTest, CopyOwnsEverythingItCarries) {
  auto doc = element(
      R"(<spell name="zap" type="global"><effect><tiles dir_x="1" dir_y="2"/></effect></spell>)");
  auto actions = SpellAction::arrayFromXML(
      XmlElement::parse(R"(<s><action verb="damage" damage="3"/></s>)", "t").element("s"));
  auto s = make<Spell>("global", "zap", 3, "x", "Lv $LVL", 5.0, 0.0, 0.0, 2, "boom",
                       Spell::effectFromXML(doc), make<KtPoint>(3, 4), true, actions, false);
  s->level = 3;
  s->max_level = 9;
  s->radius = 2;
  s->setCooldown(1.5);
  auto flavors = std::make_shared<std::vector<Ref<CreatureAttackFlavor>>>();
  flavors->push_back(make<CreatureAttackFlavor>("burn", 2.0));
  s->setFlavors(flavors);
  // setFlavors stores copies, so the caller's flavours stay separate from the spell's.
  EXPECT_NE((*s->list_flavors)[0], (*flavors)[0]);
  s->effects = std::make_shared<std::vector<Ref<StructStringNumPair>>>();
  s->effects->push_back(make<StructStringNumPair>("stun", 0.5));

  auto c = s->copy();
  ASSERT_TRUE(c->offset);
  EXPECT_NE(c->offset, s->offset);
  EXPECT_EQ(c->offset->x, 3);
  EXPECT_EQ(c->offset->y, 4);
  // Changing the source after the copy shows that the two offsets share no storage.
  s->offset->x = 10;
  EXPECT_EQ(c->offset->x, 3);
  EXPECT_EQ(c->level, 3);
  EXPECT_EQ(c->max_level, 9);
  EXPECT_EQ(c->radius, 2);
  EXPECT_EQ(c->COOLDOWN_TIME, 1.5);
  EXPECT_EQ(c->cost, 5);
  EXPECT_EQ(c->num_id, 3);
  EXPECT_EQ(c->magnitude, 2);
  EXPECT_EQ(c->sound, "boom");
  EXPECT_TRUE(c->unique);
  EXPECT_FALSE(c->placeAnywhere);
  EXPECT_FALSE(c->isCopy);
  EXPECT_EQ(c->text, "Lv 0");  // built before the level was copied
  ASSERT_EQ(c->list_flavors->size(), 1u);
  EXPECT_NE((*c->list_flavors)[0], (*s->list_flavors)[0]);
  EXPECT_EQ((*c->list_flavors)[0]->amount, 2);
  ASSERT_EQ(c->effects->size(), 1u);
  EXPECT_NE((*c->effects)[0], (*s->effects)[0]);
  EXPECT_EQ((*c->effects)[0]->num, 0.5);
  ASSERT_EQ(c->spellActions->size(), 1u);
  EXPECT_NE((*c->spellActions)[0], (*s->spellActions)[0]);
  // The direction lies two maps deep, as a point object inside the tile map. A copy of the outer
  // map alone would leave both spells with the same point.
  auto tile = c->spellEffect.asMap()->get("tile").asMap();
  auto direction = tile->get("direction").as<Ref<KtPoint>>();
  EXPECT_NE(direction,
            s->spellEffect.asMap()->get("tile").asMap()->get("direction").as<Ref<KtPoint>>());
  EXPECT_EQ(direction->y, 2);

  auto plain = spell("p", "1", "");
  auto pc = plain->copy();
  // Parts the source lacks stay null in the copy and do not turn into empty lists.
  EXPECT_FALSE(pc->offset || pc->list_flavors || pc->effects || pc->spellActions);
  EXPECT_TRUE(pc->spellEffect.isNull());
}

TEST_F(SpellTest, DestroyReleasesWhatTheSpellOwns) {
  auto actions = SpellAction::arrayFromXML(
      XmlElement::parse(R"(<s><action verb="damage" damage="3"/></s>)", "t").element("s"));
  // This extra reference keeps the action reachable once destroy has emptied the list. The spell
  // holds the caller's list itself, so the caller sees it emptied and the action's pairs released.
  auto action = (*actions)[0];
  auto s =
      make<Spell>("zap", "z", 1, "1", "", 0.0, 0.0, 0.0, 0, "", Dynamic(), nullptr, false, actions);
  s->setFlavors(nullptr);
  s->destroy();
  EXPECT_FALSE(s->spellActions || s->list_flavors || s->effects);
  EXPECT_TRUE(actions->empty());
  EXPECT_FALSE(action->values.elements);
  // A second destroy has to cope with parts that are already null.
  s->destroy();
}

TEST_F(SpellTest, ZapEffectRecord) {
  // The style's attributes land in the same flat map as those of the effect, and the blend name is
  // put in lower case. A colour of six digits gets full opacity, so #00FF00 becomes 0xFF00FF00.
  // Colours are held as signed integers, hence the casts to uint32_t below.
  auto e = Spell::effectFromXML(
      element(R"(<spell name="Zap" type="zap"><effect blend="ADD" times="0.1,0.25" alphas="1,0.5">
      <style thickness="2" color="0xFF80C0FF" displacement="6" detail="0.5" halo_colors="0xFF0000FF,#00FF00"/>
    </effect></spell>)"));
  auto m = e.asMap();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->keys(), (std::vector<std::string>{"blend", "thickness", "color", "displacement",
                                                 "detail", "halo_colors", "times", "alphas"}));
  EXPECT_EQ(m->get("blend").asString(), "add");
  EXPECT_EQ(m->get("thickness").asFloat(), 2);
  EXPECT_EQ(static_cast<uint32_t>(m->get("color").asInt()), 0xFF80C0FFu);
  EXPECT_EQ(m->get("displacement").asFloat(), 6);
  EXPECT_EQ(m->get("detail").asFloat(), 0.5);
  auto halo = m->get("halo_colors").asArray();
  ASSERT_EQ(halo->size(), 2u);
  EXPECT_EQ(static_cast<uint32_t>((*halo)[0].asInt()), 0xFF0000FFu);
  EXPECT_EQ(static_cast<uint32_t>((*halo)[1].asInt()), 0xFF00FF00u);
  EXPECT_EQ((*m->get("times").asArray())[1].asFloat(), 0.25);
  EXPECT_EQ(m->get("alphas").asArray()->size(), 2u);

  // An empty style is enough for a record: numbers default to 0 and blend to "normal", while
  // colours and times are null.
  auto plain =
      Spell::effectFromXML(element(R"(<spell type="zap"><effect><style/></effect></spell>)"))
          .asMap();
  EXPECT_EQ(plain->get("blend").asString(), "normal");
  EXPECT_TRUE(plain->get("color").isNull());
  EXPECT_TRUE(plain->get("halo_colors").isNull());
  EXPECT_TRUE(plain->get("times").isNull());
  EXPECT_EQ(plain->get("thickness").asFloat(), 0);
}

TEST_F(SpellTest, GlobalEffectRecord) {
  // Quake and flash are flattened into prefixed keys, but tiles becomes a nested map with dir_x
  // and dir_y joined in one point. The missing alphas still has a key, with a null value. Unlike a
  // zap's blend, the tile's keeps its capitals.
  auto m =
      Spell::effectFromXML(element(R"(<spell type="global"><effect graphic="Quake_Rocks" times="1">
      <quake amount="4" time="0.5"/><flash color="0xFFFFFFFF" time="0.2"/>
      <tiles dir_x="-1" dir_y="0.5" graphic="Dust" blend="Screen"/></effect></spell>)"))
          .asMap();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->keys(),
            (std::vector<std::string>{"blend", "times", "quakeAmount", "quakeTime", "flashColor",
                                      "flashTime", "graphic", "alphas", "tile"}));
  EXPECT_EQ(m->get("quakeAmount").asFloat(), 4);
  EXPECT_EQ(m->get("quakeTime").asFloat(), 0.5);
  // The bits 0xFFFFFFFF read as a signed 32-bit integer are -1.
  EXPECT_EQ(m->get("flashColor").asInt(), -1);
  EXPECT_EQ(m->get("flashTime").asFloat(), 0.2);
  EXPECT_EQ(m->get("graphic").asString(), "Quake_Rocks");
  EXPECT_TRUE(m->get("alphas").isNull());
  auto tile = m->get("tile").asMap();
  EXPECT_EQ(tile->keys(), (std::vector<std::string>{"graphic", "direction", "blend"}));
  EXPECT_EQ(tile->get("graphic").asString(), "Dust");
  EXPECT_EQ(tile->get("blend").asString(), "Screen");
  auto dir = tile->get("direction").as<Ref<KtPoint>>();
  EXPECT_EQ(dir->x, -1);
  EXPECT_EQ(dir->y, 0.5);

  auto bare = Spell::effectFromXML(element(R"(<spell type="global"><effect/></spell>)")).asMap();
  EXPECT_EQ(bare->get("quakeAmount").asFloat(), 0);
  EXPECT_EQ(bare->get("flashColor").asInt(), 0);
  EXPECT_TRUE(bare->get("tile").isNull());
  EXPECT_EQ(bare->get("graphic").asString(), "");
}

TEST_F(SpellTest, OnlyZapAndGlobalAsWrittenHaveAnEffect) {
  // The type is compared with its case, so "Zap" counts as unknown. A zap without an effect
  // element gives null, whereas one whose effect lacks a style throws, as the next test shows.
  for (const char* text : {R"(<spell type="Zap"><effect><style/></effect></spell>)",
                           R"(<spell type="blink"><effect/></spell>)", R"(<spell type="zap"/>)"})
    EXPECT_TRUE(Spell::effectFromXML(element(text)).isNull()) << text;
}

TEST_F(SpellTest, EffectErrorsNameTheSpellAndTheElement) {
  struct Case {
    const char* text;
    const char* want;
  };
  // The message puts the spell's name in lower case and names the innermost element being read.
  // For a list of colours it quotes the bad entry alone, "zz", and not the whole attribute.
  const Case cases[] = {
      {R"(<spell name="Arc" type="zap"><effect/></spell>)",
       "spell \"arc\", element effect: effect is missing element style"},
      {R"(<spell name="arc" type="zap"><effect><style color="purple-ish"/></effect></spell>)",
       "spell \"arc\", element style: U.parseHex() unable to parse hex String purple-ish"},
      {R"(<spell name="arc" type="zap"><effect><style halo_colors="0xFF0000FF,zz"/></effect></spell>)",
       "spell \"arc\", element style: U.parseHex() unable to parse hex String zz"},
      {R"(<spell name="quake" type="global"><effect><flash color="nope"/></effect></spell>)",
       "spell \"quake\", element flash: U.parseHex() unable to parse hex String nope"},
  };
  for (const auto& c : cases) {
    try {
      Spell::effectFromXML(element(c.text));
      // Reached when nothing was thrown; without it a case that raises no error would pass
      // unnoticed.
      ADD_FAILURE() << c.text;
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), c.want);
    }
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
