/*
 * Builds small items, asks GameTexts for their texts and compares the whole strings, punctuation
 * and line breaks included. The fixture puts short marker words into the locale tables that its
 * base has set up, so those rows must be in place before a text is asked for. The ability helpers
 * make one ability at a time, and text() wraps it in an item and passes it to getSpecialStr. The
 * hub in OmniData::OMNI is shared state: the last tests hang a party and an item index on it,
 * which the texts then read.
 */
#include <gtest/gtest.h>

#include "loom/Assets.h"
#include "vexil/LocaleHubFixture.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/Operator.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemDef.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/FlavorInteraction.h"
#include "vexil/spells/SpecialAddFlavor.h"
#include "vexil/spells/SpecialAugmentFlavor.h"
#include "vexil/spells/SpecialAugmentSpell.h"
#include "vexil/spells/SpecialStat.h"
#include "vexil/spells/SpecialStrong.h"
#include "vexil/spells/SpecialThorns.h"
#include "vexil/util/LexiconEx.h"

using namespace com::corvanta::vexil;
using enums::Operator;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The real locale service over the sample locale, with the words these texts use put into
// its tables; each text a short marker so the tests read what was put together.
class UUItemTextsTest : public ::com::corvanta::vexil::testing::LocaleHubFixture {
 protected:
  void SetUp() override {
    LocaleHubFixture::SetUp();
    put({{"$MISC_DAMAGE_RESIST", "resist"},
         {"$MISC_EVADE", "evade"},
         {"$MISC_VS", "vs"},
         {"$SPECIAL_SAVE_VS", "<PERCENT>% save vs <FLAVOR>"},
         {"$FLAV_POISON", "poison"},
         {"$FLAV_UNDEAD", "undead"},
         {"$FLAV_SLOW", "slow"},
         {"$FLAV_BURN", "burn"},
         {"$FLAV_CRITICAL", "critical"},
         {"$MISC_THORNS", "thorns"},
         {"$MISC_ATTACK_SHORT", "atk"},
         {"$MISC_AMOUNT_SHORT", "amt"},
         {"$MISC_SECOND_SHORT", "sec"},
         {"$MISC_CHANCE", "Chance"},
         {"$MISC_SPEED_SHORT", "spd"},
         {"$SPECIAL_IMPROVES", "Improves <FLAVOR>:"},
         {"$SPECIAL_PLUS_FLAV", "Adds <FLAVOR>:"},
         {"$MISC_DAMAGE_SHORT", "dmg"},
         {"$MISC_OF_DAMAGE", "of damage"},
         {"$TYPE_UNDEAD", "Undead"},
         {"$MISC_ATTACK", "Attack"},
         {"$MISC_PLUS_X_TO_ATTACK", "<PLUS_OR_MINUS><X> attack"},
         {"$BOOK_PSI_TAX", "Tax <X>"},
         {"$BOOK_COST_OP", "Cost <X>"}});
  }
  void TearDown() override {
    LocaleHubFixture::TearDown();
  }
  void put(std::initializer_list<std::pair<const char*, const char*>> rows,
           const char* context = "ui") {
    // Writes into the live tables through a reference: a flag already there is overwritten, other
    // rows stay, and a missing context is made first so that at() finds it. OMNI and its locale
    // data must exist, so the base SetUp runs before the first put.
    auto& index = *OmniData::OMNI->LOCALE_DATA->indexData;
    if (!index.count(context)) index[context] = std::make_shared<lexicon::Lexicon::TextMap>();
    for (const auto& [flag, text] : rows) (*index.at(context))[flag] = text;
  }
  static Ref<Item> itemWith(std::vector<Ref<SpecialAbility>> abilities) {
    auto item = make<Item>("sword", "$ITEM_SWORD_DESC", enums::ItemClass::Weapon, "sword", 2);
    item->specials = std::make_shared<Item::Specials>(std::move(abilities));
    return item;
  }
  static Ref<SpecialAbility> strong(const char* flavor, const char* effect, double amount) {
    auto s = make<SpecialStrong>();
    s->interaction = FlavorInteraction(std::string_view(flavor), std::string_view(effect), amount);
    return s;
  }
  static Ref<SpecialAbility> addFlavor(const char* name, double amount, double time, double rate,
                                       const char* vs = "") {
    // A non-empty vs puts the enemy type in front of the text; the empty default leaves that
    // prefix out.
    auto s = make<SpecialAddFlavor>();
    s->flavor = make<CreatureAttackFlavor>(std::string(name), amount, time, rate, std::string(vs));
    return s;
  }
  static Ref<SpecialAbility> stat(const char* name, double amount, int32_t op) {
    auto s = make<SpecialStat>();
    s->stat = name;
    s->amount = amount;
    s->op = op;
    return s;
  }
  // Goes through a whole item, so a lone ability also shows that no paragraph break is added round
  // it.
  static std::string text(const Ref<SpecialAbility>& ability) {
    return GameTexts::getSpecialStr(itemWith({ability}));
  }

};

}  // namespace

TEST_F(UUItemTextsTest, StrongAbilities) {
  struct Case {
    const char* flavor;
    const char* effect;
    double amount;
    const char* expected;
  };
  // damage_mult shows what is held off: 1 - 0.75 is 25%. A multiplier above 1 stops at 0%, but one
  // below 0 goes past 100, -0.5 giving 150%. dodge and save show the amount itself, dodge stopping
  // at 0%. A type_ prefix makes the flavour an enemy type and puts vs before its name.
  const Case cases[] = {
      {"poison", "damage_mult", 0.75, "25% POISON resist"},
      {"poison", "damage_mult", 1.5, "0% POISON resist"},
      {"poison", "damage_mult", -0.5, "150% POISON resist"},
      {"poison", "dodge", 0.3, "30% evade POISON"},
      {"poison", "dodge", -1, "0% evade POISON"},
      // A flavour without a text is named by itself.
      {"acid", "dodge", 0.3, "30% evade ACID"},
      {"poison", "save", 0.4, "40% save vs POISON"},
      {"type_undead", "damage_mult", 0.5, "50% resist vs UNDEAD"},
      {"type_undead", "dodge", 0.2, "20% evade vs UNDEAD"},
      {"type_undead", "save", 0.2, "20% save vs UNDEAD"},
      // An enemy type without a text falls back to the type's name.
      {"type_golem", "damage_mult", 0.5, "50% resist vs GOLEM"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text(strong(c.flavor, c.effect, c.amount)), c.expected) << c.flavor << c.effect;
}

TEST_F(UUItemTextsTest, ThornsAndStatAbilities) {
  auto thorns = [](double amount, const char* name) {
    auto t = make<SpecialThorns>();
    t->amount = amount;
    t->flavor = make<CreatureAttackFlavor>(std::string(name), 3.0, 2.0, 0.25);
    return Ref<SpecialAbility>(t);
  };
  // An empty flavour name drops the second part and an amount of 0 drops the bracket. Without the
  // bracket two dashes join the flavour on, with it a plus. The lambda's 3, 2 and 0.25 come out as
  // amount, seconds and 25% chance.
  EXPECT_EQ(text(thorns(0, "")), "Thorns");
  EXPECT_EQ(text(thorns(0.5, "")), "Thorns(50% atk)");
  EXPECT_EQ(text(thorns(0.5, "burn")), "Thorns(50% atk) + BURN:\nAmt:3, 2 sec, 25% Chance");
  EXPECT_EQ(text(thorns(0, "burn")), "Thorns -- BURN:\nAmt:3, 2 sec, 25% Chance");

  struct Case {
    double amount;
    int32_t op;
    const char* expected;
  };
  // A factor is shown as its change from 1: 1.25 is +25%, dividing by 2 is 1/2 - 1 = -50%, and by
  // 0.5 is +100%. SET gives no text. ADD and SUBTRACT fill the locale's own phrase with sign and
  // number, 2.25 rounded half up to 2.3.
  const Case cases[] = {
      {1.25, Operator::MULTIPLY, "+25% ATTACK"}, {0.8, Operator::MULTIPLY, "-20% ATTACK"},
      {2, Operator::DIVIDE, "-50% ATTACK"},      {0.5, Operator::DIVIDE, "+100% ATTACK"},
      {5, Operator::SET, ""},                    {5, Operator::SUBTRACT, "-5 attack"},
      {2.25, Operator::ADD, "+2.3 attack"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text(stat("attack", c.amount, c.op)), c.expected) << c.amount << " " << c.op;
}

TEST_F(UUItemTextsTest, FlavourAbilities) {
  auto augment = [](const char* flavor, std::map<std::string, double> values,
                    std::map<std::string, int32_t> ops) {
    auto a = make<SpecialAugmentFlavor>();
    a->flavor = flavor;
    a->valueMap = std::move(values);
    a->operatorMap = std::move(ops);
    return Ref<SpecialAbility>(a);
  };
  // No operator means adding. For slow a bigger amount is less speed, so 0.2 shows as -20%. The
  // comma after the amount stays even when nothing follows, and SUBTRACT leaves just the heading.
  EXPECT_EQ(text(augment("slow", {{"amount", 0.2}}, {})), "Improves SLOW:\n-20% SPD, ");
  EXPECT_EQ(text(augment("slow", {{"amount", 0.5}}, {{"amount", Operator::MULTIPLY}})),
            "Improves SLOW:\nx0.5 Slow, ");
  EXPECT_EQ(text(augment("slow", {{"amount", 0.2}}, {{"amount", Operator::SUBTRACT}})),
            "Improves SLOW:\n");
  // Parts with a value of 0 are left out. Time is plain seconds and rate a percentage, -0.1 as
  // -10%; multiplied, both show the bare factor.
  EXPECT_EQ(text(augment("burn", {{"amount", 2}, {"time", 0}, {"rate", 0}}, {})),
            "Improves BURN:\n+2 Amt, ");
  EXPECT_EQ(text(augment("burn", {{"time", 1.5}, {"rate", -0.1}}, {})),
            "Improves BURN:\n+1.5 sec, -10% Chance");
  EXPECT_EQ(text(augment("burn", {{"time", 2}, {"rate", 3}},
                         {{"time", Operator::MULTIPLY}, {"rate", Operator::MULTIPLY}})),
            "Improves BURN:\nx2 sec, x3 Chance");

  // Against a type, critical shows its multiplier and no chance. Without one it shows the chance,
  // and an amount of 1 adds no damage part, as it changes nothing. Poison and burn give the amount
  // as a share of damage, 0.3 as 30%, while frost gives the bare number and, having no text,
  // leaves its name blank.
  EXPECT_EQ(text(addFlavor("critical", 2, 0, 1, "undead")), "vs Undead: 2x dmg");
  EXPECT_EQ(text(addFlavor("critical", 1, 0, 0.5)), "Adds CRITICAL:\n50% chance");
  EXPECT_EQ(text(addFlavor("critical", 1.25, 0, 0.5)), "Adds CRITICAL:\nDMG x 1.3, 50% chance");
  EXPECT_EQ(text(addFlavor("poison", 0.3, 3, 0.2)),
            "Adds POISON:\n30% of damage, 3 sec, 20% chance");
  EXPECT_EQ(text(addFlavor("burn", 2, 0, 1, "undead")),
            "vs Undead: Adds BURN:\n200% of damage, 100% chance");
  EXPECT_EQ(text(addFlavor("frost", 2, 1, 0.1)), "Adds :\namt:2, 1 sec, 10% chance");
}

TEST_F(UUItemTextsTest, ParagraphsAndDescriptions) {
  EXPECT_EQ(GameTexts::getSpecialStr(make<Item>("x")), "");
  auto hidden = stat("attack", 1, Operator::ADD);
  hidden->noDescription = true;
  EXPECT_EQ(GameTexts::getSpecialStr(itemWith({hidden})), "");
  // The hidden ability leaves no gap: one paragraph break stands between its neighbours, not two.
  auto two = itemWith({stat("attack", 1, Operator::ADD), hidden, stat("attack", 2, Operator::ADD)});
  EXPECT_EQ(GameTexts::getSpecialStr(two), "+1 attack\n\n+2 attack");

  // A spell ability described first: the tax line and then the empty value lines.
  auto spell = make<SpecialAugmentSpell>();
  // The tax line carries its own line break, which stays when no value lines follow.
  spell->psiTax = 3;
  EXPECT_EQ(GameTexts::getSpecialStr(itemWith({spell})), "Tax 3\n");
  // Its cost line; the cool-down line, absent, adds nothing after the paragraph break.
  auto untaxed = make<SpecialAugmentSpell>();
  untaxed->valueMap = {{"cost", 1.5}};
  untaxed->operatorMap = {{"cost", Operator::MULTIPLY}};
  EXPECT_EQ(GameTexts::getSpecialStr(itemWith({untaxed})), "Cost x1.5");
  EXPECT_EQ(GameTexts::getSpecialStr(itemWith({stat("attack", 1, Operator::ADD), untaxed})),
            "+1 attack\n\nCost x1.5");

  // The protected hero's name; the locale service turns its own line-break and tab tokens.
  put({{"$ITEM_SWORD_DESC", "$MCG's blade.<N>Sharp<T>edge"}}, "items");
  auto party = make<PartyData>();
  // $MCG in the text is filled from this hero, so the party has to be on the hub before the
  // description is asked for.
  party->_mcguffin = make<Character>();
  party->_mcguffin->set_name("Ada");
  OmniData::OMNI->party_data = party;
  // The key is given in lower case and still finds the upper-case row.
  auto plain = make<Item>("sword", "$item_sword_desc", enums::ItemClass::Weapon, "sword");
  EXPECT_EQ(GameTexts::getItemDescription(plain), "Ada's blade.\nSharp\tedge");
  EXPECT_EQ(GameTexts::getItemDescription(itemWith({stat("attack", 1, Operator::ADD)})),
            "Ada's blade.\nSharp\tedge\n\n+1 attack");
  // A description key without text comes back as asked.
  auto unknown = make<Item>("axe", "$ITEM_NO_TEXT", enums::ItemClass::Weapon, "axe");
  EXPECT_EQ(GameTexts::getItemDescription(unknown), "$ITEM_NO_TEXT");
}

TEST_F(UUItemTextsTest, PowerLineFollowsThePrimaryStat) {
  auto index = make<ItemIndex>();
  // The definition is registered under the class and type that the sword below has. Of its two
  // stats the line names attack; range isn't shown.
  index->addDef(make<ItemDef>(enums::ItemClass::Weapon, "sword",
                              std::make_shared<std::vector<std::string>>(
                                  std::vector<std::string>{"range", "attack"})));
  OmniData::OMNI->itemIndex = index;
  auto sword = make<Item>("sword", "", enums::ItemClass::Weapon, "sword", 2.25);
  // The item's 2.25 is shown with one digit, half up, in the phrase that ADD stats use.
  EXPECT_EQ(GameTexts::getItemPowerStr(sword), "+2.3 attack");
}
