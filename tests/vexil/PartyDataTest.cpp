/*
 * Exercises the party as keeper of the roster, the purse, the first-time flags, worn items and
 * spells, and then its way through a save record and back. A worn item is recorded on two sides,
 * in the character's itemHandles and items and in the inventory entry's owner and owner_slot, and
 * the equipment tests check that both sides agree. The load tests build a second party from a
 * record, where the inventory entries put themselves back on the members. Members and entries are
 * mostly compared by identity, so a copy would not pass for the original.
 */
#include "vexil/party/PartyData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/PartyFixture.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/SpecialRule.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Handles = std::vector<std::string>;
using Names = std::vector<std::string>;

// The party is put on the hub as well as in the fixture, because code such as TutorialEntry reads
// it from there. The calls through party and through the hub must therefore meet the same object.
class PartyDataTest : public testing::PartyFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    party = make<PartyData>();
    hub->party_data = party;
  }
  // Class and handle are both mcguffin, which is how addCharacter tells this hero from the
  // roster's members. The last argument marks a hero, as it does for a knight who is one.
  Ref<Character> hero(const std::string& name = "Ada", int32_t level = 4) {
    return make<Character>("mcguffin", "mcguffin", name, 0.0, level, nullptr, true);
  }
  // The text of the error the call raises; "" when it raises none.
  template <typename F>
  static std::string errorOf(F f) {
    // Only the library's own errors are turned into text. An exception of another type passes
    // through and fails the test.
    try {
      f();
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "";
  }
  Ref<InventoryEntry> owned(ItemClass c, const std::string& type, int32_t level) {
    // Returns what addItem gives back, the entry as the inventory holds it, since the tests later
    // compare it by identity.
    return party->_inventory->addItem(entry(c, type, level));
  }
  Names heroNames() {
    // Each pair is written as class and name with a colon between, so one comparison checks the
    // order of the list too.
    Names out;
    for (const auto& p : *party->_list_hero_names) out.push_back(*p->a + ":" + *p->b);
    return out;
  }
  Ref<PartyData> party;
};

TEST_F(PartyDataTest, ANewGameStartsEmpty) {
  EXPECT_TRUE(party->_list_classes->empty());
  EXPECT_TRUE(party->_list_characters->empty());
  EXPECT_TRUE(party->_list_hero_names->empty());
  EXPECT_FALSE(party->_mcguffin);
  EXPECT_EQ(party->gold, 0);
  EXPECT_EQ(party->xpMult, 1);
  EXPECT_EQ(party->goldMult, 1);
  EXPECT_EQ(party->failPenalty, -0.5);
  EXPECT_FALSE(party->heroMode);
  EXPECT_FALSE(party->plus_classes_hidden);
  // True means that the event has not happened yet, so a new game starts with eight true flags in
  // each of these lists.
  for (const auto* flags :
       {&party->virgin_hit_hero, &party->virgin_hit_gen, &party->virgin_die_hero,
        &party->virgin_die_gen, &party->virgin_boost5_hero})
    EXPECT_EQ(*flags, PartyData::Flags(8, true));
  EXPECT_EQ(party->data_path, "../src/data/");
  int calls = 0;
  // The fourth argument is a progress callback, which the constructor calls twice with a share of
  // 0.05 each time.
  make<PartyData>(vellum::core::Callable<void()>(), nullptr, true,
                  vellum::core::Callable<void(double)>([&](double t) {
                    EXPECT_EQ(t, 0.05);
                    ++calls;
                  }));
  EXPECT_EQ(calls, 2);
}

TEST_F(PartyDataTest, NewGameSettingsAreWrittenByName) {
  // The class and its fields are looked up by text, so these names have to keep working when a C++
  // member is renamed.
  auto p = vellum::core::Reflect::createInstance("com.corvanta.vexil.PartyData");
  vellum::core::Reflect::setField(*p, "xpMult", 1.5);
  vellum::core::Reflect::setField(*p, "goldMult", 0.5);
  vellum::core::Reflect::setField(*p, "heroMode", true);
  vellum::core::Reflect::setField(*p, "failPenalty", -0.25);
  auto typed = vellum::core::cast<PartyData>(p);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->xpMult, 1.5);
  EXPECT_EQ(typed->goldMult, 0.5);
  EXPECT_TRUE(typed->heroMode);
  EXPECT_EQ(typed->failPenalty, -0.25);
}

TEST_F(PartyDataTest, RosterQueries) {
  auto a = knight("a", 1, true), b = knight("b"), c = knight("c");
  // The order counts below: a, b and c take the indices 0 to 2 among the knights, and knight comes
  // before berserker in the class list.
  for (const auto& k : {a, b, c}) party->addCharacter(k);
  party->addCharacter(make<Character>("berserker", "z", "Zed"));
  party->addCharacter(hero());
  EXPECT_EQ(*party->_list_classes, (Names{"knight", "berserker"}));
  EXPECT_EQ(party->getClassIndex("berserker"), 1);
  // The mcguffin class is not in the list and has no index, yet asking for its characters gives a
  // list holding the hero alone.
  EXPECT_EQ(party->getClassIndex("mcguffin"), -1);
  auto heroList = party->getCharactersFromClass("mcguffin");
  ASSERT_TRUE(heroList);
  EXPECT_EQ(*heroList, (PartyData::Roster{party->_mcguffin}));
  // An unknown class gives null instead of an empty list, so callers have to check before they
  // iterate. Counting it gives 0.
  EXPECT_FALSE(party->getCharactersFromClass("ghost"));
  // Three knights and one berserker. The count leaves out the mcguffin hero, and so does asking
  // for that class by name.
  EXPECT_EQ(party->countCharacters("all"), 4);
  EXPECT_EQ(party->countCharacters("knight"), 3);
  EXPECT_EQ(party->countCharacters("ghost"), 0);
  EXPECT_EQ(party->countCharacters("mcguffin"), 0);

  struct Case {
    const char* cls;
    std::optional<std::string> handle;
    std::optional<int32_t> index;
    Ref<Character> found;
  };
  // The handle is tried first and the index only when no member has that handle, so nobody with
  // index 2 finds c. An index of 3 or -1 lies outside the three knights and gives null. For
  // mcguffin both are ignored and the hero is returned.
  for (const Case& t :
       {Case{"knight", "b", std::nullopt, b}, Case{"knight", "nobody", 2, c},
        Case{"knight", std::nullopt, 0, a}, Case{"knight", "nobody", 3, nullptr},
        Case{"knight", "nobody", -1, nullptr}, Case{"knight", "nobody", std::nullopt, nullptr},
        Case{"ghost", "a", 0, nullptr}, Case{"mcguffin", "x", 5, party->_mcguffin}})
    EXPECT_EQ(party->getCharacter(t.cls, t.handle, t.index), t.found)
        << t.cls << " " << t.handle.value_or("-") << " " << t.index.value_or(-9);
  // Class, underscore and handle make up the text that an inventory entry stores as its owner.
  EXPECT_EQ(party->getCharacterFromClassHandle("knight_c"), c);
  EXPECT_FALSE(party->getCharacterFromClassHandle("knight_c_d"));
  EXPECT_EQ(party->getCharacterIndex(c), 2);
  // A member is found by identity, so another knight with the same class and handle is not in the
  // party.
  EXPECT_EQ(party->getCharacterIndex(knight("c")), -1);
  EXPECT_EQ(party->getCharacterIndex(nullptr), -1);
  EXPECT_EQ(party->getHero("knight"), a);
  EXPECT_FALSE(party->getHero("berserker"));
  EXPECT_EQ(party->getHero("mcguffin"), party->_mcguffin);

  auto all = party->getAllCharacters();
  ASSERT_EQ(all->size(), 5u);
  // The hero comes first and the classes follow in list order, which puts a, b and c at 1 to 3 and
  // Zed at 4.
  EXPECT_EQ((*all)[0], party->_mcguffin);
  EXPECT_EQ((*all)[3], c);

  // Case does not count, so SIR A meets the knight Sir a. The handle is compared as well as the
  // name, and the third argument lets a member keep a name that is already his own.
  EXPECT_TRUE(party->checkNameCollision("SIR A", "knight"));
  EXPECT_TRUE(party->checkNameCollision("B", "knight")) << "the handle as stored";
  EXPECT_FALSE(party->checkNameCollision("sir a", "knight", a));
  EXPECT_TRUE(party->checkNameCollision("ada", "mcguffin"));
  EXPECT_FALSE(party->checkNameCollision("a", "ghost"));

  b->set_onField(true);
  c->set_onField(true);
  c->set_absent(true);
  // An empty option leaves that property out of the test. Both b and c are on the field, but c is
  // also absent, so asking for absent false leaves one, and asking for neither gives all three
  // knights.
  EXPECT_EQ(party->countCharactersSpecial("knight", true, std::nullopt), 2);
  EXPECT_EQ(party->countCharactersSpecial("knight", true, false), 1);
  EXPECT_EQ(party->countCharactersSpecial("knight", std::nullopt, std::nullopt), 3);
  party->allCharactersOnField(false);
  party->allCharactersAbsent(true);
  EXPECT_EQ(party->countCharactersSpecial("knight", false, true), 3);
  // The party-wide setters work on the roster only, so the hero's flag is still false after all
  // knights became absent.
  EXPECT_FALSE(party->_mcguffin->get_absent());

  EXPECT_EQ(party->countClasses(), 3);
  EXPECT_EQ(party->countClasses(true), 4);
  EXPECT_TRUE(party->checkClass("ghost"));
  // The lookup takes the description as text and case counts, so knight is found and Knight is
  // not.
  EXPECT_EQ(party->getCharacterClassFromDesc("The berserker")->id, "berserker");
  EXPECT_EQ(party->getCharacterClassFromDesc("knight")->id, "knight");
  EXPECT_FALSE(party->getCharacterClassFromDesc("Knight"));
}

TEST_F(PartyDataTest, ClassLookupsThroughMain) {
  EXPECT_EQ(PartyData::requireCharacterClass("berserker"), hub->list_classes->at(2));
  EXPECT_FALSE(PartyData::requireCharacterClass("Berserker"));
  EXPECT_FALSE(PartyData::requireCharacterClass(""));
  std::vector<std::string> traced;
  // The trace function is shared by the whole program, so the old one is kept here and put back
  // before the last check.
  auto old = vellum::core::Trace::get();
  vellum::core::Trace::set(
      [&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
        traced.push_back(v.toString());
      });
  hub->list_classes = nullptr;
  // Without a class list the lookup first writes its message and then still raises the null error,
  // so both have to be expected.
  EXPECT_THROW(PartyData::requireCharacterClass("knight"), vellum::core::NullReferenceError);
  vellum::core::Trace::set(old);
  EXPECT_EQ(traced, (Names{"Error: CLASS LIST EMPTY! (Main.getCharacterClasses(knight))"}));
}

TEST_F(PartyDataTest, HeroModeAndHiddenMembers) {
  EXPECT_TRUE(party->isHeroMode());
  party->addCharacter(knight("a", 1, true));
  party->addHiddenCharacter(make<Character>("ghost", "g", "G"));
  // The answer stays true while the visible roster holds heroes only. The hidden G is not a hero
  // and does not count.
  EXPECT_TRUE(party->isHeroMode());
  EXPECT_EQ(party->getAllCharacters()->size(), 2u) << "the hidden class is left out";
  EXPECT_EQ(party->getAllCharacters(true)->size(), 3u);
  party->heroMode = true;
  party->addCharacter(knight("r"));
  // One recruit is enough to make this false, although the heroMode field was set to true just
  // before. The method looks at the roster, not at the field.
  EXPECT_FALSE(party->isHeroMode());
}

TEST_F(PartyDataTest, PurseAndPoints) {
  party->getGold(100);
  // Nothing stops the purse from going below zero: 100 - 130 leaves -30, and the full 130 counts
  // as spent.
  party->spendGold(130);
  party->spendPoints(3);
  // A negative amount gives points back, so 3 and then -1 leave 2 spent.
  party->spendPoints(-1);
  EXPECT_EQ(party->gold, -30);
  EXPECT_EQ(party->gold_spent, 130);
  EXPECT_EQ(party->points_spent, 2);
}

TEST_F(PartyDataTest, JoiningMergesHandlesAndKeepsTheHeroApart) {
  party->addCharacter(knight("kay", 3, true));
  EXPECT_TRUE(PartyData::new_character);
  // Same class and handle as the first Kay, so this one takes his place in the roster and his name
  // in the list, and the count stays at 1.
  party->addCharacter(make<Character>("knight", "kay", "Kay the Bold", 0.0, 1, nullptr, true));
  EXPECT_EQ(party->countCharacters("knight"), 1);
  EXPECT_EQ(party->getHero("knight")->get_name(), "Kay the Bold");
  EXPECT_EQ(heroNames(), (Names{"knight:Kay the Bold"}));
  party->addCharacter(hero("Ada"));
  party->addCharacter(hero("Bea"));
  EXPECT_EQ(party->_mcguffin->get_name(), "Bea");
  EXPECT_EQ(*party->_list_classes, (Names{"knight"})) << "never lists mcguffin";
  EXPECT_EQ(party->_list_characters->size(), 1u);
  // The hero that replaced the first keeps only its own name: the old one would win lookups.
  EXPECT_EQ(heroNames(), (Names{"knight:Kay the Bold", "mcguffin:Bea"}));
  EXPECT_EQ(party->getHeroName("mcguffin"), "Bea");
  // Named after joining unnamed, as the story does: the same hero joins again.
  party->_mcguffin->set_name("Ysolde");
  party->addCharacter(party->_mcguffin);
  EXPECT_EQ(party->getHeroName("mcguffin"), "Ysolde");
  EXPECT_EQ(heroNames(), (Names{"knight:Kay the Bold", "mcguffin:Ysolde"}));
  // The flag is static and was set by the heroes above, so it is cleared by hand to see whether a
  // recruit sets it.
  PartyData::new_character = false;
  party->addCharacter(knight("r"));
  EXPECT_FALSE(PartyData::new_character) << "only a hero counts";
  EXPECT_EQ(heroNames().size(), 2u);

  EXPECT_EQ(party->getHeroName("knight"), "Kay the Bold");
  // A class without a hero gives the name Stranger, while the lookup by abbreviation below answers
  // with an empty text.
  EXPECT_EQ(party->getHeroName("archer"), "Stranger");
  // The abbreviation is the first three letters of the class, accepted with or without the dollar
  // sign and in either case.
  EXPECT_EQ(party->getHeroNameFromAbrev("$KNI"), "Kay the Bold");
  EXPECT_EQ(party->getHeroNameFromAbrev("kni"), "Kay the Bold");
  EXPECT_EQ(party->getHeroNameFromAbrev("$MCG"), "") << "the hero's class is not in the roster";
  // Index 1 is the hero's pair. The name is put in lower case, as a loaded save leaves it, to show
  // that the replacement writes a capital first letter. No berserker hero exists, so $BER stays in
  // the text.
  party->_list_hero_names->at(1)->b = "ada";
  EXPECT_EQ(party->replaceHeroNameFlags("$KNI meets $MCG and $BER"),
            "Kay the Bold meets Ada and $BER");
  party->getHero("knight")->set_name("Sir Kay");
  // The name list holds its own texts, so after a rename this call brings them up to date.
  party->updateHeroNames();
  EXPECT_EQ(party->getHeroName("knight"), "Sir Kay");
}

TEST_F(PartyDataTest, JoiningRebuildsTheTutorialTables) {
  TutorialEntry::makeArrays();
  // A flag and its text share an index in flags and things. With no hero in the party yet, the
  // text for $MCG at index 1 is empty.
  EXPECT_EQ(TutorialEntry::flags, (Names{"<N>", "$MCG", "<PAUSE>", "<RECALL>"}));
  EXPECT_EQ(TutorialEntry::things.size(), 4u);
  EXPECT_EQ(TutorialEntry::things[1], "");
  // Two keys carry the name time. The pause text is expected to show space, the one with number 0,
  // although p comes first in the list.
  hub->the_hotkeys =
      make<HotKeys>("keys", HotKeyType::Keyboard,
                    std::make_shared<HotKeys::List>(HotKeys::List{make<HotKey>("p", "time", 2),
                                                                  make<HotKey>("space", "time", 0),
                                                                  make<HotKey>("r", "recall", 1)}));
  party->addCharacter(hero("Ada"));
  party->addCharacter(knight("kay", 3, true));
  // No call to makeArrays comes between the joins and these checks, so the new texts show that
  // addCharacter rebuilt the tables with force.
  EXPECT_EQ(TutorialEntry::things[0], "\n");
  EXPECT_EQ(TutorialEntry::things[2], "[SPACE]");
  EXPECT_EQ(TutorialEntry::things[3], "[R]");
  // The flag of a roster hero is added behind the fixed ones, so Kay's is the last.
  EXPECT_EQ(TutorialEntry::flags.back(), "$KNI");
  EXPECT_EQ(TutorialEntry::things.back(), "Sir kay");
  EXPECT_EQ(TutorialEntry::things[1], "Ada");
  party->_mcguffin->set_name("Changed");
  TutorialEntry::makeArrays();
  EXPECT_EQ(TutorialEntry::things[1], "Ada") << "built once without force";
  TutorialEntry::makeArrays(true);
  EXPECT_EQ(TutorialEntry::things[1], "Changed");

  // The tables built above would stop the next makeArrays from doing anything, so they are dropped
  // first. With no party on the hub nothing is built and _arrays_exist stays false, which lets a
  // later call try again.
  TutorialEntry::resetStatics();
  hub->party_data = nullptr;
  TutorialEntry::makeArrays();
  EXPECT_TRUE(TutorialEntry::things.empty());
  EXPECT_FALSE(TutorialEntry::_arrays_exist);
}

TEST_F(PartyDataTest, RecruitCostCountsRecruitsOnly) {
  party->addCharacter(hero());
  party->addCharacter(knight("h1", 1, true));
  party->addCharacter(make<Character>("berserker", "h2", "H2", 0.0, 1, nullptr, true));
  party->addCharacter(knight("r1"));
  party->addCharacter(knight("r2"));
  party->addHiddenCharacter(knight("r3"));
  // The mcguffin hero and the two heroes of the roster do not count. Of the three recruits one is
  // hidden and still counts, so the next to join is the fourth.
  EXPECT_EQ(party->getRecruitCost(), 250) << "the price of recruit 4";
}

TEST_F(PartyDataTest, SecondPassClassDisabling) {
  EXPECT_FALSE(party->checkClassPlusDisabled("knight"));
  party->plus_unDisableClass("knight");
  EXPECT_FALSE(party->plus_classes_hidden) << "an absent list counts as empty";
  // The list ends up with known classes once each: the second knight is dropped as a repeat, and
  // dragon is not taken either.
  party->plus_disableClasses({"knight", "dragon", "knight", "berserker"});
  EXPECT_EQ(*party->plus_classes_hidden, (Names{"knight", "berserker"}));
  EXPECT_FALSE(party->checkClassPlusDisabled("knight")) << "only in the second pass";
  party->addCharacter(knight("a"));
  EXPECT_EQ(party->plus_classes_hidden->size(), 2u);
  hub->PLAY_PLUS = true;
  EXPECT_TRUE(party->checkClassPlusDisabled("knight"));
  // A class leaves the hidden list when one of its members joins in the second pass. The same join
  // before PLAY_PLUS was set left the list alone.
  party->addCharacter(knight("b"));
  EXPECT_EQ(*party->plus_classes_hidden, (Names{"berserker"}));
  EXPECT_FALSE(party->checkClassPlusDisabled("knight"));
}

TEST_F(PartyDataTest, FirstTimeFlags) {
  // The second argument picks the hero's list, and without it the generic one is meant. That is
  // why the check without it still gives true below.
  party->setDieDefender(2, true);
  EXPECT_TRUE(party->checkVirginHitAny()) << "dying does not touch the hit flag";
  EXPECT_FALSE(party->checkVirginDie(2, true));
  EXPECT_TRUE(party->checkVirginDie(2));
  // Index 9 lies past the eight flags, so the list grows to ten. The new place 8 is filled with
  // false, which reads as if that event had already happened.
  party->setHitDefender(9, true);
  EXPECT_FALSE(party->checkVirginHitAny());
  EXPECT_EQ(party->virgin_hit_hero.size(), 10u);
  EXPECT_FALSE(party->checkVirginHit(9, true));
  EXPECT_FALSE(party->checkVirginHit(8, true)) << "the gap reads false";
  EXPECT_TRUE(party->checkVirginHit(7, true));
  EXPECT_TRUE(party->checkVirginHit(7)) << "the generic list is apart";
  EXPECT_EQ(party->virgin_hit_gen.size(), 8u);
  // Reading outside the list, past its end or at -1, gives false, the answer for something that
  // has already happened.
  EXPECT_FALSE(party->checkVirginHit(10, true));
  EXPECT_FALSE(party->checkVirginHit(-1));
  // Writing at a negative index must change nothing and must not grow the list.
  party->setHitDefender(-1);
  EXPECT_EQ(party->virgin_hit_gen, PartyData::Flags(8, true));
  // There is no generic list for the fifth boost, so a call without the hero argument has no
  // effect. checkVirginBoost5 reads the hero's list.
  party->setBoost5Defender(3);
  EXPECT_TRUE(party->checkVirginBoost5(3));
  party->setBoost5Defender(3, true);
  EXPECT_FALSE(party->checkVirginBoost5(3));
}

// --- Equipment ---

class PartyEquipTest : public PartyDataTest {
 protected:
  void SetUp() override {
    PartyDataTest::SetUp();
    // The tests below rely on the four slots of a knight: 0 and 2 take a sword, 1 takes a helm and
    // 3 takes a ring.
    a = knight("a");
    b = knight("b");
    party->addCharacter(a);
    party->addCharacter(b);
  }
  Ref<Character> a, b;
};

TEST_F(PartyEquipTest, EquippingWritesTheHandleAndTheOwner) {
  auto sword = owned(ItemClass::Weapon, "sword", 3);
  // A slot of -1 asks for the first free slot that fits, which is 0 here and 2 for the second
  // sword.
  party->equipItem(a, sword, -1);
  // The handle holds the class and the level but no type, and the blank before the 3 is part of
  // it.
  EXPECT_EQ((*a->itemHandles)[0], "weapon_ 3");
  // The character points at the catalogue's item, while the entry in the inventory keeps track of
  // who wears it.
  EXPECT_EQ((*a->items)[0], hub->itemIndex->getItem(ItemClass::Weapon, "sword", 3));
  EXPECT_EQ(sword->owner, "knight_a");
  EXPECT_EQ(sword->owner_slot, 0);
  EXPECT_EQ(party->getEquippedItem(a, 0, std::nullopt), sword);
  EXPECT_EQ(party->getEquippedItem(a, std::nullopt, ItemClass::Weapon), sword);
  EXPECT_FALSE(party->getEquippedItem(a, 7, std::nullopt));
  EXPECT_FALSE(party->getEquippedItem(a, std::nullopt, ItemClass::Empty));

  // A second free sword slot; then the weapon lookup by class sees the first slot only.
  auto second = owned(ItemClass::Weapon, "sword", 1);
  party->equipItem(a, second, -1);
  EXPECT_EQ(second->owner_slot, 2);
  party->unequipItem(a, 0);
  EXPECT_EQ(party->getEquippedItem(a, std::nullopt, ItemClass::Weapon), second)
      << "the first weapon slot's kind, in any slot";
  EXPECT_EQ(party->getEquippedItem(a, 2, std::nullopt), second);
}

TEST_F(PartyEquipTest, TheFourEquipErrors) {
  auto bow = owned(ItemClass::Weapon, "sword", 1);
  party->equipItem(a, bow, 0);
  party->equipItem(a, owned(ItemClass::Weapon, "sword", 2), 2);
  auto third = owned(ItemClass::Weapon, "sword", 3);
  // Both sword slots are taken, and a search with -1 looks for a free slot only, so no worn sword
  // is replaced.
  EXPECT_EQ(errorOf([&] { party->equipItem(a, third, -1); }),
            "char(knight_a) has no free item slot for (weapon_sword)!");
  // The slots run from 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(errorOf([&] { party->equipItem(a, third, 4); }),
            "char(knight_a) does not have item slot (4)!");
  // Only the handles are cut short. Slot 3 exists for the class, but one of the two lists no
  // longer reaches it, and the message gives both lengths, 1 and 4.
  a->itemHandles->resize(1);
  EXPECT_EQ(errorOf([&] { party->equipItem(a, third, 3); }),
            "char(knight_a)'s item lengths(1,4) < slot # 3!");
  // Brings the length back with empty handles. The handle of slot 2 is lost by this, so the checks
  // below look at slot 0 only.
  a->itemHandles->resize(4);
  (*a->itemHandles)[0] = "weapon_ 1";
  // A failing fit changes nothing: the sword stays in slot 0.
  EXPECT_EQ(errorOf([&] { party->equipItem(a, bow, 1); }),
            "Slot class/type (armor,helm) != InventoryEntry class/type (weapon,sword)!");
  EXPECT_EQ(bow->owner, "knight_a");
  EXPECT_EQ(bow->owner_slot, 0);
  EXPECT_EQ((*a->itemHandles)[0], "weapon_ 1");
  EXPECT_TRUE((*a->items)[0]);
}

TEST_F(PartyEquipTest, MovesBetweenSlotsAndCharacters) {
  auto sword = owned(ItemClass::Weapon, "sword", 2);
  party->equipItem(a, sword, 0);
  // The entry is already worn, so moving it has to empty slot 0 in both lists of the character, or
  // one sword would be worn twice.
  party->equipItem(a, sword, 2);
  EXPECT_EQ(*a->itemHandles, (Handles{"", "", "weapon_ 2", ""}));
  EXPECT_FALSE((*a->items)[0]);
  EXPECT_EQ(sword->owner_slot, 2);
  // The entry's old slot and its new one are the same here. Clearing the old slot after filling
  // the new one would leave the sword taken off.
  party->equipItem(a, sword, 2);
  EXPECT_EQ(*a->itemHandles, (Handles{"", "", "weapon_ 2", ""})) << "into its own slot again";

  // The old wearer is found through the entry's owner, so a loses the sword without being named in
  // the call.
  party->equipItem(b, sword, -1);
  EXPECT_EQ(*a->itemHandles, (Handles{"", "", "", ""}));
  EXPECT_FALSE((*a->items)[2]);
  EXPECT_EQ(sword->owner, "knight_b");
  EXPECT_EQ(sword->owner_slot, 0);

  // Onto an occupied slot: the entry worn there comes off.
  auto other = owned(ItemClass::Weapon, "sword", 1);
  party->equipItem(b, other, 0);
  // An entry nobody wears has an empty owner and the slot -1. The displaced sword must get both,
  // or it would still look worn.
  EXPECT_EQ(sword->owner, "");
  EXPECT_EQ(sword->owner_slot, -1);
  EXPECT_EQ((*b->itemHandles)[0], "weapon_ 1");

  // An owner no longer in the party: the entry just moves.
  other->owner = "knight_gone";
  // No member answers to knight_gone, so there is nobody to take the sword from, and equipping has
  // to go on without that step.
  party->equipItem(a, other, 2);
  EXPECT_EQ(other->owner, "knight_a");

  // Takes only the entry: the wearer and the slot are read from its owner and owner_slot.
  party->unequipItemEntry(other);
  EXPECT_EQ((*a->itemHandles)[2], "");
  EXPECT_EQ(other->owner, "");
  party->unequipItemEntry(other);  // no owner: nothing
}

TEST_F(PartyEquipTest, LevelZeroAndEmptyItemsEmptyTheSlot) {
  // Both entries mean nothing to wear, a sword of level 0 and an entry of class Empty. Each round
  // first puts a real sword on, so that there is something to come off.
  for (auto none : {entry(ItemClass::Weapon, "sword", 0), entry(ItemClass::Empty, "", 1)}) {
    auto sword = owned(ItemClass::Weapon, "sword", 1);
    party->equipItem(a, sword, 0);
    if (none->itemClass == ItemClass::Empty) {
      // The catalogue has no Empty kind; a "Nothing" item of class Empty stands for it.
      hub->itemIndex->addItem(item(ItemClass::Empty, "", 1, 0));
    }
    party->equipItem(a, none, 0);
    EXPECT_EQ((*a->itemHandles)[0], "") << none->toString();
    EXPECT_FALSE((*a->items)[0]);
    EXPECT_EQ(sword->owner, "");
    EXPECT_EQ(none->owner, "") << "the empty entry is not worn";
  }
}

TEST_F(PartyEquipTest, UnequipWithAndWithoutForce) {
  (*a->itemHandles)[1] = "stale";
  party->unequipItem(a, 1);
  EXPECT_EQ((*a->itemHandles)[1], "stale") << "a free slot without force changes nothing";
  // The handle has no entry in the inventory behind it, and force clears such a slot too.
  party->unequipItem(a, 1, true);
  EXPECT_EQ((*a->itemHandles)[1], "");
  // Slots outside the character's range, below and above, are ignored even with force.
  party->unequipItem(a, -1, true);
  party->unequipItem(a, 40, true);
}

TEST_F(PartyEquipTest, CreatingAnItemOnACharacter) {
  auto first = party->createItemOn(ItemClass::Weapon, "sword", 1, a);
  EXPECT_EQ(first->owner, "knight_a");
  EXPECT_EQ(first->owner_slot, 2) << "the last fitting slot without that kind";
  EXPECT_EQ(party->_inventory->getItemOwnedBy("knight_a", ItemClass::Weapon, "sword", 2), first);
  // A handle holds no type, so both sword slots look free of swords: the last one again.
  auto second = party->createItemOn(ItemClass::Weapon, "sword", 3, a);
  EXPECT_EQ(second->owner_slot, 2);
  EXPECT_EQ(first->owner, "");
  EXPECT_EQ((*a->itemHandles)[2], "weapon_ 3");
  auto helm = party->createItemOn(ItemClass::Armor, "helm", 2, a);
  EXPECT_EQ(helm->owner_slot, 1);
  // Any, the star and -1 match every class, type and level. The displaced first sword is still
  // held, so two swords and the helm make 3.
  EXPECT_EQ(party->_inventory->countItem(ItemClass::Any, "*", -1), 3);

  // A kind no slot fits: index 0, refused before anything comes off.
  party->equipItem(a, owned(ItemClass::Weapon, "sword", 2), 0);
  EXPECT_NE(errorOf([&] { party->createItemOn(ItemClass::Weapon, "staff", 1, a); }), "");
  EXPECT_EQ((*a->itemHandles)[0], "weapon_ 2") << "slot 0 is not emptied on the way";
}

// An item the inventory refuses is worn by nobody: worn but not held it would be lost at the
// next save. Refused at the cap, and a unique item already held.
TEST_F(PartyEquipTest, AJoiningHerosItemTheInventoryRefusesIsNotWorn) {
  // The word unique makes the inventory refuse a second copy. Level 9 keeps this sword apart from
  // the ordinary ones.
  hub->itemIndex->addItem(make<Item>("$sword", "$desc", ItemClass::Weapon, "sword", 9.0, 90, 9,
                                     std::string("unique")));
  struct Case {
    const char* what;
    int32_t level;
    size_t held;
  };
  for (const Case& c : {Case{"a unique one held", 9, 0},
                        Case{"at the cap", 1, Inventory::MAX_SAVED_ITEMS}}) {
    SCOPED_TRACE(c.what);
    // A new knight each round, so the slots checked below start out empty.
    auto joining = knight(std::string("j") + c.what);
    party->addCharacter(joining);
    // The first copy is accepted here, which makes the one createItemOn asks for the refused
    // second.
    if (c.level == 9) owned(ItemClass::Weapon, "sword", 9);
    // Fills the inventory up to the number of entries given, so 0 adds nothing in the first round
    // and the second ends at the cap.
    fill(party->_inventory, c.held);
    const size_t held = party->_inventory->size();
    const int32_t owned = party->_inventory->countItem(ItemClass::Weapon, "sword", c.level);
    EXPECT_FALSE(party->createItemOn(ItemClass::Weapon, "sword", c.level, joining));
    EXPECT_EQ(party->_inventory->size(), held);
    EXPECT_EQ(party->_inventory->countItem(ItemClass::Weapon, "sword", c.level), owned);
    // All slots are looked at, because a refused item must not be left in any of them, neither as
    // a handle nor as an item.
    for (size_t i = 0; i < joining->itemHandles->size(); ++i) {
      EXPECT_EQ((*joining->itemHandles)[i], "") << i;
      EXPECT_FALSE((*joining->items)[i]) << i;
    }
  }
  // One place free: the item is held and worn, and the slot answers with the held entry.
  auto last = party->_inventory->getList(ItemClass::Accessory, "ring")->back();
  ASSERT_TRUE(party->_inventory->removeItem(last));
  auto worn = party->createItemOn(ItemClass::Weapon, "sword", 1, a);
  ASSERT_TRUE(worn);
  EXPECT_EQ(party->getEquippedItem(a, worn->owner_slot, std::nullopt), worn);
  EXPECT_EQ(party->_inventory->size(), Inventory::MAX_SAVED_ITEMS);
}

// Taking an item off changes what is worn, not what is held: at the cap it stays in the
// inventory, and goes back on.
TEST_F(PartyEquipTest, UnequippingAtTheCapKeepsTheItemHeld) {
  // Added before the inventory is filled, since at the cap it would be refused.
  auto sword = owned(ItemClass::Weapon, "sword", 3);
  party->equipItem(a, sword, 0);
  fill(party->_inventory);
  party->unequipItem(a, 0);
  EXPECT_EQ(sword->owner, "");
  EXPECT_EQ((*a->itemHandles)[0], "");
  EXPECT_EQ(party->_inventory->getItem(ItemClass::Weapon, "sword", 3), sword);
  EXPECT_EQ(party->_inventory->size(), Inventory::MAX_SAVED_ITEMS);
  party->equipItem(a, sword, 0);
  EXPECT_EQ(party->getEquippedItem(a, 0, std::nullopt), sword);
}

TEST_F(PartyEquipTest, EquipItemEntryFollowsTheRecordedOwner) {
  auto e = owned(ItemClass::Armor, "helm", 2);
  e->owner = "knight_b";
  e->owner_slot = 1;
  // The entry itself says where it goes: its owner names the character and its owner_slot the
  // slot, here the helm slot 1 of b.
  party->equipItemEntry(e);
  EXPECT_EQ((*b->itemHandles)[1], "armor_ 2");
  auto lost = owned(ItemClass::Armor, "helm", 1);
  lost->owner = "knight_gone";
  lost->owner_slot = 1;
  party->equipItemEntry(lost);
  // With no such member nothing is equipped, and the entry keeps the owner it had.
  EXPECT_EQ(lost->owner, "knight_gone");
}

// --- Spells and special rules ---

TEST_F(PartyDataTest, SpellsAreLevelledCopies) {
  party->addCharacter(hero("Ada", 4));  // psi 40
  // The first number is the hero's level in zap, the one used when getSpell is asked for level -1.
  party->_mcguffin->skillLevels->attacks = {2, 0};
  auto base = (*hub->list_base_spells)[0];
  struct Case {
    int32_t level;
    double x, cooldown, spellLevel;
  };
  // Level 2 of zap: x 9 plus psi 40 x 0.5; level 3 has no x_add, so x is unchanged.
  for (const Case& t : {Case{-1, 9 + 20, 7, 2}, Case{1, 5 + 20, 8, 1}, Case{3, 12, 6, 3}}) {
    auto s = party->getSpell("zap", party->_mcguffin, t.level);
    ASSERT_TRUE(s);
    // Levelling writes to the spell's variables and cooldown, so it must work on a copy. The base
    // spell is shared by all who cast it.
    EXPECT_NE(s, base);
    EXPECT_EQ(s->level, t.spellLevel) << t.level;
    EXPECT_EQ((*s->get_vars())[0], t.x) << t.level;
    EXPECT_EQ((*s->get_vars())[1], 1) << t.level;
    EXPECT_EQ(s->COOLDOWN_TIME, t.cooldown) << t.level;
    EXPECT_EQ(s->cost, 10) << t.level;
    EXPECT_EQ(s->max_level, 3);
  }
  // Two calls give two objects, so a change to one cast spell does not show in another.
  EXPECT_NE(party->getSpell("zap", party->_mcguffin), party->getSpell("zap", party->_mcguffin));
  EXPECT_EQ(base->level, 0) << "the base spell is not levelled";
  EXPECT_EQ((*base->get_vars())[0], 1);

  // No caster, or a spell the tree lacks: a plain copy.
  auto plain = party->getSpell("zap", nullptr);
  EXPECT_EQ(plain->level, base->level);
  EXPECT_EQ((*plain->get_vars())[0], 1);
  // A spell missing from the caster's tree has no numbers to apply, but it still takes the level
  // asked for.
  EXPECT_EQ(party->getSpell("flare", party->_mcguffin, 4)->level, 4);
  EXPECT_EQ(party->getSpellByIndex(1, party->_mcguffin, 1)->str_id, "ward");
  EXPECT_FALSE(party->getSpell("nope", party->_mcguffin));
  EXPECT_FALSE(party->getSpellByIndex(9, nullptr));

  // A level past the skill's levels reads no numbers.
  auto past = party->getSpell("ward", party->_mcguffin, 5);
  // The missing number reads as not-a-number. It needs isnan, because such a value is unequal even
  // to itself.
  EXPECT_TRUE(std::isnan((*past->get_vars())[0]));
}

TEST_F(PartyDataTest, KnowingAndLearningSpells) {
  party->addCharacter(hero());
  EXPECT_FALSE(party->knowsSpell("ward"));
  EXPECT_TRUE(party->learnSpell("ward"));
  EXPECT_TRUE(party->knowsSpell("ward"));
  // The result tells whether the spell was still unknown, so learning ward again gives false.
  EXPECT_FALSE(party->learnSpell("ward"));
  // True therefore does not prove that anything was learned, as the check below shows.
  EXPECT_TRUE(party->learnSpell("nope")) << "not in the tree: nothing is set";
  EXPECT_FALSE(party->knowsSpell("nope"));
}

TEST_F(PartyDataTest, SpecialRulesOnWornItems) {
  hub->itemIndex->addItem(
      item(ItemClass::Accessory, "ring", 2, 0, R"({"values":[{"value":"RULE"}]})"));
  auto ring = hub->itemIndex->getItem(ItemClass::Accessory, "ring", 2);
  ASSERT_TRUE(ring->specials);
  // The rule number is set on the catalogue's own item, the one a character's items point at, so
  // wearing the ring is enough to bring the rule in.
  vellum::core::cast<SpecialRule>((*ring->specials)[0])->rule = 2;
  party->addCharacter(hero());
  EXPECT_FALSE(party->checkForSpecialRule(2));
  // The hero's slot 0 takes a ring, where a knight's takes a sword.
  party->equipItem(party->_mcguffin, owned(ItemClass::Accessory, "ring", 2), 0);
  EXPECT_TRUE(party->checkForSpecialRule(2)) << "found on the hero with an empty roster";
  EXPECT_FALSE(party->checkForSpecialRule(3));
  EXPECT_FALSE(party->checkCharForSpecialRule(nullptr, 2));
}

// --- Saves ---

class PartyLoadTest : public PartyDataTest {
 protected:
  // A member as a save holds him. The handles are moved into the list the new record already owns,
  // so that list must exist.
  Ref<CharacterSave> saved(const std::string& cls, const std::string& handle,
                           const std::string& name, int32_t level, bool isHero, Handles handles) {
    auto s = make<CharacterSave>();
    s->_charClass = cls;
    s->_handle = handle;
    s->_name = name;
    s->_level = level;
    s->_isHero = isHero;
    *s->_item_handles = std::move(handles);
    return s;
  }
};

TEST_F(PartyLoadTest, LoadingFillsTheRosterFromTheRecord) {
  auto record = make<PartySaveData>();
  *record->list_classes = {"knight", "berserker", "ghost"};
  record->map_character_saves["knight"] =
      std::make_shared<PartySaveData::Saves>(PartySaveData::Saves{
          saved("knight", "kay", "Kay", 3, true, {}), saved("knight", "r", "Rob", 2, false, {})});
  record->map_character_saves["berserker"] = std::make_shared<PartySaveData::Saves>(
      PartySaveData::Saves{saved("berserker", "z", "Zed", 1, false, {})});
  record->mcguffin = saved("mcguffin", "mcguffin", "ADA", 4, true, {});
  record->gold = 321;
  record->gold_spent = 12;
  record->points_spent = 5;
  record->level_ups = 2;
  record->xpMult = 2;
  record->goldMult = 0.5;
  record->failPenalty = -0.75;
  record->heroMode = true;
  record->from_imported_file = true;
  record->imported_file_version = "1.2";
  record->virgin_hit_any = false;
  // Flags are saved as words joined by underscores. The three texts are of different lengths, six,
  // two and ten words, to show how many are read.
  record->virgin_boost5_hero = "true_false_true_false_true_false";
  record->virgin_die_gen = "false_true";
  record->virgin_hit_hero = "true_true_true_true_true_true_true_true_false_false";
  record->plus_classes_hidden = std::make_shared<Names>(Names{"archer"});
  auto p = make<PartyData>(vellum::core::Callable<void()>(), record);

  EXPECT_EQ(p->_list_classes, record->list_classes) << "the record's own list";
  ASSERT_EQ(p->_list_characters->size(), 3u);
  EXPECT_EQ(p->countCharacters("knight"), 2);
  EXPECT_EQ(p->countCharacters("ghost"), 0) << "a class without records loads empty";
  EXPECT_EQ(p->getCharacter("knight", "r")->get_name(), "Rob");
  // The saved handles are empty, yet Zed has a sword slot, since the slots follow from his class.
  EXPECT_EQ(p->getCharacter("berserker", "z")->getItemSlot(ItemClass::Weapon, "sword"), 0);
  EXPECT_EQ(p->_mcguffin->get_name(), "ADA");
  EXPECT_EQ(p->getHeroName("knight"), "kay") << "names from a save are lower case";
  EXPECT_EQ(p->getHeroName("mcguffin"), "ada");
  EXPECT_EQ(p->replaceHeroNameFlags("$KNI and $MCG"), "Kay and Ada");
  EXPECT_EQ(p->gold, 321);
  EXPECT_EQ(p->gold_spent, 12);
  EXPECT_EQ(p->points_spent, 5);
  EXPECT_EQ(p->level_ups, 2);
  EXPECT_EQ(p->xpMult, 2);
  EXPECT_EQ(p->goldMult, 0.5);
  EXPECT_EQ(p->failPenalty, -0.75);
  EXPECT_TRUE(p->heroMode);
  EXPECT_TRUE(p->from_imported_file);
  EXPECT_EQ(p->imported_file_version, "1.2");
  EXPECT_FALSE(p->virgin_hit_any);
  using F = PartyData::Flags;
  // The boost-5 text has six words, and that number governs the other two lists as well. Places 0
  // to 5 are filled from the text and 6 and 7 keep their starting true. So false_true gives false,
  // true, four times false and then true twice.
  EXPECT_EQ(p->virgin_boost5_hero, (F{true, false, true, false, true, false, true, true}));
  EXPECT_EQ(p->virgin_die_gen, (F{false, true, false, false, false, false, true, true}))
      << "a shorter text reads false up to the boost-5 count";
  EXPECT_EQ(p->virgin_hit_hero, (F{true, true, true, true, true, true, true, true}))
      << "only the boost-5 count of words is read";
  EXPECT_EQ(*p->plus_classes_hidden, (Names{"archer"}));
  // Copied, unlike the class list above, so classes hidden or shown later in the new party leave
  // the record's list as it was.
  EXPECT_NE(p->plus_classes_hidden, record->plus_classes_hidden);
}

TEST_F(PartyLoadTest, ARecordWithoutAHeroKeepsThePlaceholder) {
  auto record = make<PartySaveData>();
  // A class may be present with a null list, and loading has to pass over it.
  record->map_character_saves["knight"] = nullptr;
  auto p = make<PartyData>(vellum::core::Callable<void()>(), record);
  ASSERT_TRUE(p->_mcguffin);
  EXPECT_EQ(p->_mcguffin->get_name(), "McGuffin");
  EXPECT_EQ(p->_mcguffin->get_charClass(), "mcguffin");
  EXPECT_TRUE(p->_mcguffin->skillLevels->attacks.empty());
  EXPECT_EQ(p->getHeroName("mcguffin"), "mcguffin");
  // A record without this list leaves it null in the party too, which counts as empty.
  EXPECT_FALSE(p->plus_classes_hidden);
}

// A party rebuilt from a save record made in code: the inventory re-equips it, and a
// member's stats combine the table, learned passives, worn items and a boost level.
TEST_F(PartyLoadTest, ARoundTripThroughASaveRecordReEquipsAndComposesStats) {
  party->addCharacter(hero("Ada"));
  // The 100.0 is his experience, found again as xp in the stats below, and 3 is his level.
  auto k = make<Character>("knight", "kay", "Kay", 100.0, 3, nullptr, true);
  party->addCharacter(k);
  k->skillLevels->passives = {2, 0, 0, 0};  // tough 2: attack +3
  party->gold = 77;
  party->setHitDefender(1, true);
  party->equipItem(k, owned(ItemClass::Weapon, "sword", 2), 0);
  party->equipItem(k, owned(ItemClass::Armor, "helm", 1), 1);
  owned(ItemClass::Accessory, "ring", 1);  // carried, not worn

  // Made while the items are worn, so the record gets both the handles and the owners that tie the
  // entries to Kay.
  auto record = make<PartySaveData>(party);
  // Only the flag at index 1 was cleared, so the second word alone is false.
  EXPECT_EQ(record->virgin_hit_hero, "true_false_true_true_true_true_true_true");
  EXPECT_EQ(*record->getListFromString("knight")->at(0)->_item_handles,
            (Handles{"weapon_ 2", "armor_ 1", "", ""}));
  EXPECT_FALSE(record->getListFromString("archer"));
  for (auto& e : *record->inventory->getAllItems(ItemClass::Weapon, "sword"))
    EXPECT_EQ(e->owner, "knight_kay");

  auto loaded = make<PartyData>(vellum::core::Callable<void()>(), record);
  // The hub still holds the party that was saved, so code reaching the party through it would see
  // the old members.
  hub->party_data = loaded;
  auto c = loaded->getCharacter("knight", "kay");
  ASSERT_TRUE(c);
  EXPECT_NE(c, k);
  EXPECT_EQ(*c->itemHandles, (Handles{"weapon_ 2", "armor_ 1", "", ""}));
  EXPECT_EQ((*c->items)[0], hub->itemIndex->getItem(ItemClass::Weapon, "sword", 2));
  EXPECT_EQ((*c->items)[1], hub->itemIndex->getItem(ItemClass::Armor, "helm", 1));
  // The ring that nobody wears comes back as well: sword, helm and ring make 3.
  EXPECT_EQ(loaded->_inventory->countItem(ItemClass::Any, "*", -1), 3);
  EXPECT_NE(loaded->_inventory, record->inventory) << "a copy of the record's inventory";
  EXPECT_FALSE(loaded->checkVirginHit(1, true));
  EXPECT_EQ(loaded->gold, 77);

  // Level 3: attack 14 + 3 (tough) + 2 (sword) = 19, times 2 at boost level 3; range: the
  // sword's special sets 3, then its power adds 2; armour from the helm.
  auto s = c->getStats(true, true, 3, true);
  // Skills and items are added before the boost multiplies, so the boost doubles all of 19.
  // Boosting only the table's 14 would give 33.
  EXPECT_EQ(s->attack, 19 * 2);
  EXPECT_EQ(s->range, 5);
  EXPECT_EQ(s->armor_abs, 1);
  EXPECT_EQ(s->xp, 100);
  auto adjusted = hub->factory_defender->getAdjustedCharacterStats(c);
  EXPECT_EQ(adjusted->attack, 14 + 2) << "table plus items, no skills";
  // With false the worn items are left out too, and the 16 from above falls back to the table's
  // 14.
  EXPECT_EQ(hub->factory_defender->getAdjustedCharacterStats(c, false)->attack, 14);

  // Re-equipping through the inventory after moving a worn entry to another slot.
  auto sword = loaded->getEquippedItem(c, 0, std::nullopt);
  ASSERT_TRUE(sword);
  loaded->equipItem(c, sword, 2);
  EXPECT_EQ(*c->itemHandles, (Handles{"", "armor_ 1", "weapon_ 2", ""}));
}

TEST_F(PartyLoadTest, ALoadedClassWithMoreSlotsThanThePlaceholderReEquipsEverySlot) {
  auto record = make<PartySaveData>();
  *record->list_classes = {"knight"};
  record->map_character_saves["knight"] = std::make_shared<PartySaveData::Saves>(
      PartySaveData::Saves{saved("knight", "kay", "Kay", 3, false, {"", "", "", ""})});
  auto ring = entry(ItemClass::Accessory, "ring", 1);
  // The saved handles are all empty, so only the ring's own owner and slot can put it on.
  ring->owner = "knight_kay";
  ring->owner_slot = 3;
  record->inventory->addItem(ring);
  auto p = make<PartyData>(vellum::core::Callable<void()>(), record);
  auto c = p->getCharacter("knight", "kay");
  // Slot 3 is a knight's last. The loaded member needs lists of his class's full length before the
  // inventory equips him, or the ring would have no slot.
  EXPECT_EQ((*c->itemHandles)[3], "accessory_ 1");
  EXPECT_TRUE((*c->items)[3]);
}

TEST_F(PartyLoadTest, TheProtectedHerosSaveRecord) {
  // The underscore keeps the local apart from the hero method, which a variable named hero would
  // hide in its own initializer.
  auto hero_ = hero("Ada");
  hero_->skillLevels->attacks = {2, 1};
  hero_->_colors->push_back(kite::util::KtColor(uint32_t{5}));
  hero_->default_target_priority = "first";
  auto s = make<CharacterSave>(hero_);
  EXPECT_EQ(s->_charClass, "mcguffin");
  EXPECT_EQ(s->_className, "");
  EXPECT_EQ(s->_level, 4);
  EXPECT_TRUE(s->_isHero);
  EXPECT_EQ(s->skillLevels->attacks, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(s->skill_points, hero_->skill_points);
  EXPECT_EQ(s->default_target_priority, "first");
  // The character's lists are emptied after the record was made. The record's sizes below stay the
  // same only because it holds copies.
  hero_->_colors->clear();
  hero_->skillLevels->attacks.clear();
  EXPECT_EQ(s->_colors->size(), 1u);
  EXPECT_EQ(s->skillLevels->attacks.size(), 2u);
}

// --- Goodies ---

TEST_F(PartyDataTest, GoodiesAreGrantedOnceAndAgainAfterASale) {
  auto options = vellum::core::Dynamic::map();
  auto goodies = vellum::core::Dynamic::map();
  // An option named get_ and the goodie's name unlocks it when true, so blade is unlocked and helm
  // is not.
  goodies->set("get_blade", true);
  goodies->set("get_nocomma", true);
  goodies->set("get_helm", false);
  options->set("goodies", vellum::core::Dynamic(goodies));
  hub->options = make<OptionsData>(vellum::core::Dynamic(options));
  addText("assets/xml/goodies.xml",
          "<goodies><goodie name=\"blade\" value=\"weapon,sword,2\"/>"
          "<goodie name=\"helm\" value=\"armor,helm,1\"/>"
          "<goodie name=\"nocomma\" value=\"weapon\"/>"
          "<goodie name=\"ghost\" value=\"weapon,sword,9\"/></goodies>");
  // Only blade is granted. The helm is switched off, nocomma has a value without type and level,
  // and no option unlocks ghost.
  EXPECT_EQ(party->synchWithGoodies(), 1);
  EXPECT_EQ(party->_inventory->countItem(ItemClass::Any, "*", -1), 1);
  auto granted = party->_inventory->getItem(ItemClass::Weapon, "sword", 2);
  ASSERT_TRUE(granted);
  EXPECT_TRUE(hub->itemIndex->getItem(ItemClass::Weapon, "sword", 2)->specials)
      << "the catalogue's item is left whole";
  granted->owner = "knight_a";
  EXPECT_EQ(party->synchWithGoodies(), 0) << "worn or not, it is already owned";
  // Removing the entry is what a sale does to the inventory. Ownership is judged by what is held
  // now, so the next call grants the sword again.
  party->_inventory->removeItem(granted);
  EXPECT_EQ(party->synchWithGoodies(), 1);
  hub->options = nullptr;
  // The sword is removed first, so that the 0 below comes from the missing options and not from
  // the sword being held already.
  party->_inventory->removeItem(party->_inventory->getItem(ItemClass::Weapon, "sword", 2));
  EXPECT_EQ(party->synchWithGoodies(), 0) << "no options: nothing is unlocked";
  addText("assets/xml/goodies.xml", "<goodies/>");
  EXPECT_EQ(party->synchWithGoodies(), 0);
}

TEST_F(PartyDataTest, TheShippedGoodiesNameTheSampleCatalogue) {
  // No goodies text is added in this test, so the file comes from what the fixture already
  // provides.
  auto doc = kite::addons::ui::U::xml("goodies");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc.elements("goodie").size(), 2u);
}

TEST_F(PartyDataTest, PreloadListAndPartyWideUndo) {
  party->addCharacter(hero());
  party->addCharacter(knight("a", 5));
  party->addCharacter(make<Character>("berserker", "z", "Zed", 0.0, 3));
  party->preloadCharacters();
  // The mcguffin hero is left out, so the knight and the berserker remain, in roster order with z
  // second.
  EXPECT_EQ(party->preload_char_length, 2);
  EXPECT_EQ(party->preload_chars->at(1)->get_handle(), "z");
  // The backup has to come before the two steps, since restoring goes back to the levels held at
  // this point.
  party->backupSkills();
  party->_mcguffin->incrementSkillLevel("attack", "zap");
  party->getCharacter("knight", "a")->incrementSkillLevel("passive", "keen");
  // Each step costs one point, one for the hero and one for the knight. Restoring gives both back.
  EXPECT_EQ(party->points_spent, 2);
  party->restoreSkills();
  EXPECT_EQ(party->points_spent, 0);
  EXPECT_EQ(party->_mcguffin->getSkillLevel("attack", "zap"), 0);
  party->freezeSkills();
  EXPECT_FALSE(party->getCharacter("knight", "a")->skillsBackedUp);
}

}  // namespace
}  // namespace com::corvanta::vexil
