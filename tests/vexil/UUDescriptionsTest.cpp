/*
 * Checks the texts GameTexts builds for stats, operators, stat changes and hidden flavours, and
 * how UU joins lines. The fixture supplies a sample locale through the shared OmniData::OMNI, and
 * most tests first write the rows they need into its "ui" table with put. The calls then look
 * those rows up and fill in their tokens, so the rows must be in place beforehand. Results are
 * compared as whole strings, which pins down signs, rounding and line breaks. The operator sign
 * test depends on no locale text and runs without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/LocaleHubFixture.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/Operator.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

using com::corvanta::vexil::GameTexts;
using com::corvanta::vexil::LexiconEx;
using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::UU;
using com::corvanta::vexil::enums::Operator;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The game's locale service over the sample locale, with small tables of our own in "ui".
class UUDescriptionsTest : public ::com::corvanta::vexil::testing::LocaleHubFixture {
 protected:
  void SetUp() override {
    LocaleHubFixture::SetUp();
  }
  void TearDown() override {
    LocaleHubFixture::TearDown();
  }
  // Adds rows to the loaded table or overwrites them in place. Flags not named keep what the
  // sample locale gave them, so a test must put a row itself when it relies on the exact words.
  void put(std::initializer_list<std::pair<const char*, const char*>> rows) {
    for (const auto& [flag, text] : rows)
      (*OmniData::OMNI->LOCALE_DATA->indexData->at("ui"))[flag] = text;
  }

};

}  // namespace

TEST_F(UUDescriptionsTest, StatLabelsUnderEverySpelling) {
  put({{"$MISC_ATTACK", "Attack"},
       {"$MISC_ATTACK_SHORT", "Atk"},
       {"$MISC_EVADE", "Evade"},
       {"$MISC_DEFENSE_SHORT", "Def"}});
  // The second argument chooses the full label over the short one, and short is the default: "ATK"
  // reads $MISC_ATTACK_SHORT, while "attack" with false reads $MISC_ATTACK.
  EXPECT_EQ(GameTexts::statTxt("ATK"), "Atk");
  EXPECT_EQ(GameTexts::statTxt("attack", false), "Attack");
  // Another name for evade, in mixed case, still finds $MISC_EVADE; "u" then upper-cases the text
  // that was found.
  EXPECT_EQ(GameTexts::statTxt("Dodge", false, "u"), "EVADE");
  EXPECT_EQ(GameTexts::statTxt("defense_mult"), "Def");
  // Names outside the table come back as given, not looked up and not lower-cased.
  EXPECT_EQ(GameTexts::statTxt("thorns"), "thorns");
  EXPECT_EQ(GameTexts::statTxt("Thorns", false, "u"), "Thorns");
  EXPECT_EQ(GameTexts::statTxt("eva"), "EVA");
}

TEST_F(UUDescriptionsTest, StatSentences) {
  put({{"$STAT_DESC_ATTACK", "Hits hard.$NTwice."},
       {"$STAT_DESC_ATTACK_ENEMY", "It hits you."},
       {"$STAT_DESC_THORNS", "Hurts back."},
       {"$STAT_DESC_SPEED", "<SPEED_SHOW_MULT>x attacks"},
       {"$STAT_DESC_SPEED_ENEMY", "Walks."},
       {"$STAT_DESC_EVADE_ENEMY", "It dodges."}});
  struct Case {
    const char* stat;
    bool star;
    bool enemy;
    const char* expected;
  };
  // The enemy form is preferred when asked for and falls back to the plain row, as for "thorns",
  // which has no enemy row. "attack_speed" reads the SPEED row and "walk_speed" its enemy row. $N
  // turns into a line break. The star goes in front of whatever comes out, even an empty text, so
  // "final_hit" gives "*". "defense_cap" and the capitalised "Attack" come back as their own
  // names.
  const Case cases[] = {
      {"attack", true, false, "*Hits hard.\nTwice."},
      {"attack", true, true, "*It hits you."},
      {"attack_enemy", false, false, "It hits you."},
      {"thorns", true, true, "*Hurts back."},
      {"attack_speed", true, false, "*10x attacks"},
      {"walk_speed", false, false, "Walks."},
      {"dodge", false, true, "It dodges."},
      {"defense_cap", true, false, "*defense_cap"},
      {"final_hit", true, false, "*"},
      {"strong", false, false, ""},
      {"Attack", false, false, "Attack"},
      // A key without text: what the locale gives for a missing key, the empty text.
      {"xp", true, false, "*"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GameTexts::getStatDescription(c.stat, c.star, c.enemy), c.expected) << c.stat;
}

TEST(UUOperatorTest, SignsAndLines) {
  struct Case {
    int32_t op;
    double value;
    const char* sign;
  };
  // A plus is written for zero and above, while a negative number brings its own minus, so adding
  // -5 gets no sign. NaN fails every ordered comparison and gets none either. Multiplication and
  // division show their sign whatever the value; the two escaped bytes are the division sign in
  // UTF-8. An operator outside the known ones, such as 9, gives an empty sign.
  const Case cases[] = {
      {Operator::ADD, 5, "+"},       {Operator::ADD, 0, "+"},       {Operator::ADD, -5, ""},
      {Operator::ADD, NAN, ""},      {Operator::SUBTRACT, 5, "-"},  {Operator::SUBTRACT, -5, ""},
      {Operator::SUBTRACT, NAN, ""}, {Operator::MULTIPLY, -1, "x"}, {Operator::DIVIDE, 2, "\xC3\xB7"},
      {Operator::SET, 5, ""},        {9, 5, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GameTexts::getOperatorSign(c.op, c.value), c.sign) << c.op << " " << c.value;

  struct Line {
    const char* text;
    const char* line;
    const char* expected;
  };
  // A break goes in only between a non-empty text and the new line, and only if the text does not
  // already end in one: "a\n" and "b" give one break, not two. Adding an empty line to "a" still
  // appends the break.
  const Line lines[] = {
      {"", "b", "b"}, {"a\n", "b", "a\nb"}, {"a", "b", "a\nb"}, {"a", "", "a\n"}, {"", "", ""},
  };
  for (const auto& l : lines) EXPECT_EQ(UU::addLine(l.text, l.line), l.expected) << l.text;
}

TEST_F(UUDescriptionsTest, OperatorLinesOfNamedValues) {
  put({{"$BOOK_COOLDOWN_OP", "Cooldown <X>"}, {"$BOOK_COST_OP", "Cost <X>"}});
  std::map<std::string, double> values{{"cooldown", 2}, {"cost", 1.5}};
  std::map<std::string, int32_t> ops{{"cooldown", Operator::SUBTRACT}, {"cost", Operator::MULTIPLY}};
  // The name leads to the row $BOOK_COOLDOWN_OP, and <X> is filled with sign and value together:
  // "-" and 2 give "-2". A name missing from the values, like "time" below, yields no line at all.
  EXPECT_EQ(GameTexts::getOperatorStr(values, ops, "cooldown"), "Cooldown -2");
  EXPECT_EQ(GameTexts::getOperatorStr(values, ops, "cost"), "Cost x1.5");
  EXPECT_EQ(GameTexts::getOperatorStr(values, ops, "time"), "");
  // Without an operator the value adds.
  EXPECT_EQ(GameTexts::getOperatorStr({{"cost", 3}}, {}, "cost"), "Cost +3");
}

TEST_F(UUDescriptionsTest, StatDeltas) {
  put({{"$MISC_PLUS_X_TO_HP", "<PLUS_OR_MINUS><X> HP"},
       {"$MISC_PLUS_X_TO_ATTACK", "<PLUS_OR_MINUS><X> attack"},
       {"$MISC_PLUS_X%_TO_DODGE", "<PLUS_OR_MINUS><X>% evade"},
       {"$MISC_PLUS_X_TO_RANGE", "<PLUS_OR_MINUS><X> range"},
       {"$MISC_PLUS_X_TO_ATTACK_SPEED", "<PLUS_OR_MINUS><X> speed"},
       {"$MISC_PLUS_X%_TO_ARMOR_MULT", "<PLUS_OR_MINUS><X>% armor"}});
  // The stat is optional because a null name is a valid input here and must give an empty text, as
  // the empty name does.
  struct Case {
    std::optional<std::string> stat;
    double value;
    const char* expected;
  };
  // Precision and scale depend on the stat: hp is whole, attack keeps one decimal, range two.
  // Dodge and armour are shown times 100 with a percent row, attack speed times 10, so 0.05 reads
  // 0.5. Halves round upward, not away from zero: 2.25 is 22.5 tenths and becomes 23, while -22.5
  // becomes -22 and shows as -2.2.
  const Case cases[] = {
      // Cut toward zero; the sign stands alone, so a negative change shows one minus.
      {"hp", -3.7, "-3 HP"},
      {"health", 3.7, "+3 HP"},
      {"attack", 2.25, "+2.3 attack"},
      {"attack", -2.25, "-2.2 attack"},
      {"dodge", 0.25, "+25% evade"},
      {"range", 1.234, "+1.23 range"},
      {"attack_speed", 0.05, "+0.5 speed"},
      {"armor_mult", -0.1, "-10% armor"},
      {"attack", 0, "+0 attack"},
      // A key without text comes back as asked, tokens untouched.
      {"ko_time", 1.5, "$MISC_PLUS_X_TO_KO_TIME"},
      {"", 1, ""},
      {std::nullopt, 1, ""},
      {"no such stat", 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GameTexts::getStatDeltaString(c.stat, c.value), c.expected)
        << c.stat.value_or("null");
  // A stem that names two stats is the stat rules' error.
  EXPECT_THROW(GameTexts::getStatDeltaString(std::string("regen"), 1), vellum::core::Error);
}

TEST_F(UUDescriptionsTest, HiddenFlavoursByContext) {
  // Neither list has been assigned by the test yet, and nothing is hidden.
  EXPECT_FALSE(GameTexts::isHiddenFlavor("troll"));
  EXPECT_FALSE(GameTexts::isHiddenFlavor("troll", "enemy"));
  OmniData::OMNI->list_ui_hidden_flavors =
      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"troll"});
  OmniData::OMNI->list_enemy_hidden_flavors =
      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"magic"});
  // Only the "enemy" context reads the enemy list; no context and "battle" both use the general
  // one. The lists are not combined, so "troll" stays visible for enemies and "magic" outside
  // them. Names must match in case.
  EXPECT_TRUE(GameTexts::isHiddenFlavor("troll"));
  EXPECT_TRUE(GameTexts::isHiddenFlavor("troll", "battle"));
  EXPECT_FALSE(GameTexts::isHiddenFlavor("troll", "enemy"));
  EXPECT_TRUE(GameTexts::isHiddenFlavor("magic", "enemy"));
  EXPECT_FALSE(GameTexts::isHiddenFlavor("magic"));
  EXPECT_FALSE(GameTexts::isHiddenFlavor("Troll"));
}

TEST_F(UUDescriptionsTest, SampleLocaleTexts) {
  // No rows are put in this test, so the sample locale's own templates and labels are what is
  // formatted.
  EXPECT_EQ(GameTexts::getStatDeltaString(std::string("attack"), 2.25), "+2.3 Attack");
  EXPECT_EQ(GameTexts::getStatDeltaString(std::string("dodge"), -0.25), "-25% Evade");
  EXPECT_EQ(GameTexts::statTxt("rng"), "RNG");
  // With the name alone, the star is on by default.
  EXPECT_EQ(GameTexts::getStatDescription("thorns"),
            "*Hurts whoever hits it.\nMelee attackers only.");
  EXPECT_EQ(
      OmniData::OMNI->LOCALE_DATA->get(std::string("$ITEM_SWORD_DESC"), std::string("items"), true),
      "A plain blade for a plain fight.");
}
