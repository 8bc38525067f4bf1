// The reward screen: what each reward string shows and records, where confirming leads, the
// naming of a story hero, and the reward screen's exits of the main class.
#include "vexil/screens/State_YouGot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "GoldenImage.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/EntitySprite.h"
#include "kite/editors/KtUIEntitySprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/GemFixture.h"
#include "vexil/app/InventoryFullNotice.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructStringStringInt.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using enums::ItemClass;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIInputText;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Notes every effect asked for, with its flag.
class GetSounds : public testing::NotingSounds {
 public:
  // An effect asked for with the flag set is noted with a trailing "+", so "get" asked for with
  // the flag is kept as "get+" and without it as "get". The test of the get sound tells the two
  // apart by this.
  void playSFX(const std::string& id, bool loop) override {
    played.push_back(id + (loop ? "+" : ""));
  }
};

// Gives each test a new progress record, a party holding the keeper and no save slot. A test adds
// its own members before calling open(), confirms through the screen's own methods or button
// events, and reads the outcome from started(), the party and requested().
class State_YouGotTest : public testing::GemFixture {
 protected:
  // The base class goes first, because the lines after it write to the hub that it prepares.
  void SetUp() override {
    GemFixture::SetUp();
    get = make<GetSounds>();
    SoundManager::GAME = get;
    hub->gameProgress_normal = make<GameProgress>();
    hub->PLAY_PLUS = false;
    keeper = make<Character>("mcguffin", "mcguffin", "Wren", 0.0, 5, nullptr, true);
    hub->party_data->addCharacter(keeper);
    // These three are statics of Main and outlive the test, so their values are kept before being
    // overwritten and TearDown puts them back. A value left changed would alter where the next
    // test's screens lead.
    oldScreen = Main::last_screen;
    oldTown = Main::last_town;
    oldSlot = Main::activeSaveSlot;
    // No slot: the saves write nothing to a user folder.
    Main::activeSaveSlot = 0;
    // With the overworld as the last screen, confirming a reward leads to a State_Transition.
    // Tests that expect the town set this again themselves before they confirm.
    Main::last_screen = Main::SCREEN_OVERWORLD;
  }
  // The statics are restored and the screen is let go before the base class takes down what they
  // ran on.
  void TearDown() override {
    Main::last_screen = oldScreen;
    Main::last_town = oldTown;
    Main::activeSaveSlot = oldSlot;
    screen = nullptr;
    GemFixture::TearDown();
  }
  // The state the game was last asked to switch to, whether or not it has been entered yet. A test
  // can therefore read where a confirmation leads without stepping into that screen. While nothing
  // else has been asked for, it is still the open screen.
  Ref<kite::KtState> requested() { return pointer.theGame()->_requestedState; }
  // Builds the screen, switches to it and steps the game twice, so that the screen is current and
  // its layout exists before the caller looks at any asset. The checks are EXPECT and not ASSERT
  // because ASSERT cannot be used in a function that returns a value. The reward is recorded as
  // started along the way, and the party must be complete beforehand where equipping matters.
  Ref<State_YouGot> open(const std::string& thing, const Ref<Character>& hero = nullptr,
                         std::optional<int32_t> cost = std::nullopt) {
    controls();
    screen = make<State_YouGot>(hero, cost, thing);
    kite::KtG::switchState(screen);
    pointer.step();
    pointer.step();
    EXPECT_EQ(kite::KtG::get_state(), screen);
    EXPECT_TRUE(screen->_ui);
    return screen;
  }
  std::string text(const char* id) {
    auto t = cast<KtUIText>(screen->_ui->getAsset(id));
    return t ? t->text : "<none>";
  }
  // False for a hidden asset and for one the layout does not have. An expected false therefore
  // does not prove that the asset exists.
  bool shown(const char* id) {
    auto a = screen->_ui->getAsset(id);
    return a && a->visible;
  }
  std::string label() {
    auto b = cast<KtUIButton>(screen->_ui->getAsset("btn_continue"));
    return b && b->label ? b->label->text : "<none>";
  }
  // One starting item; the three values are passed in this order to the record that
  // startingItems() builds. Class and type stay plain strings, so a test can also name a class or
  // type that gives nothing.
  struct Starting {
    const char* itemClass;
    const char* type;
    int32_t level;
  };
  // A story hero's record with these starting items.
  static Ref<HeroEntry> startingItems(const std::vector<Starting>& items) {
    auto entry = make<HeroEntry>();
    entry->equipment = std::make_shared<HeroEntry::Equipment>();
    for (const auto& i : items)
      entry->equipment->push_back(
          make<StructStringStringInt>(std::string(i.itemClass), std::string(i.type), i.level));
    return entry;
  }
  // "kind:value" of each reward recorded as started.
  std::vector<std::string> started() {
    std::vector<std::string> out;
    // A half of the pair that is unset reads as empty, so {"money", "5,"} becomes "money:5," and
    // the comma belongs to the value. The order of the list is kept.
    for (const auto& p : hub->gameProgress_normal->list_yougot_started)
      out.push_back(p->a.value_or("") + ":" + p->b.value_or(""));
    return out;
  }
  // The same object that SoundManager::GAME holds, kept under its own type so that a test can read
  // the list of noted sounds.
  Ref<GetSounds> get;
  Ref<Character> keeper;
  Ref<State_YouGot> screen;
  std::string oldScreen;
  std::optional<std::string> oldTown;
  int32_t oldSlot = 0;
};

// Opens the screen once for each reward string and compares the parsed fields, the texts and the
// pending record. The amount loses its fraction (12.9 gives 12), an amount of zero records
// nothing, and "scrap", "gold" and "money" are all recorded as "money". An item list is recorded
// whole, with its bars.
TEST_F(State_YouGotTest, TheRewardStringChoosesWhatIsShownAndRecordedAsStarted) {
  struct Case {
    const char* thing;
    const char* spell;  // "-" for none
    int32_t money;
    // The key as the screen stores it. It is compared just for rows with an amount other than
    // zero, so its value in the other rows has no effect.
    const char* moneyText;
    bool plus;
    std::vector<std::string> started;
  };
  const std::vector<Case> cases = {
      {"spell,zap,undefined", "zap", 0, "", false, {"spell:zap"}},
      {"spell,zap,", "zap", 0, "", false, {"spell:zap"}},
      // No base spell "zap,hot": nothing shown, nothing left pending.
      {"spell,zap,hot", "zap,hot", 0, "", false, {}},
      {"scrap,12.9,$MISC_OKAY", "", 12, "$MISC_OKAY", false, {"money:12,$MISC_OKAY"}},
      {"gold,5,", "", 5, "", false, {"money:5,"}},
      {"money,7,", "", 7, "", false, {"money:7,"}},
      {"scrap,0,", "", 0, "", false, {}},
      {"newgame+,overworld", "", 0, "", true, {}},
      {"newgameplus,a,b,weapon-sword-1-1", "", 0, "", true, {}},
      {"item,weapon-sword-1-1|armor-helm-1-2", "", 0, "", false,
       {"item:weapon-sword-1-1|armor-helm-1-2"}},
      {"nonsense,1,2", "", 0, "", false, {}},
  };
  for (const Case& c : cases) {
    // The record belongs to the progress and not to the screen, so entries of the row before would
    // still be in it and break the exact comparison below.
    hub->gameProgress_normal->list_yougot_started.clear();
    open(c.thing);
    // An unset value would read as "-". The rows without a spell hold "", so for them the field
    // must be set and empty.
    EXPECT_EQ(screen->_spell.value_or("-"), c.spell) << c.thing;
    EXPECT_EQ(screen->_money, c.money) << c.thing;
    if (c.money) {
      EXPECT_EQ(screen->_money_text.value_or("-"), c.moneyText) << c.thing;
      // The title says scrap whichever of the three words the reward string used. The body shows
      // the text behind the key, "Okay" for $MISC_OKAY, while the stored field keeps the key
      // itself.
      EXPECT_EQ(text("text_title"), "You got " + std::to_string(c.money) + " scrap!");
      EXPECT_EQ(text("text_body"), c.moneyText[0] ? "Okay" : "") << "the body key's text";
    }
    EXPECT_EQ(screen->_newgameplus, c.plus) << c.thing;
    EXPECT_EQ(started(), c.started) << c.thing;
  }
}

// Here the progress opens the screen itself: getMoney() leads to a screen for "scrap,50,$GIFT,a",
// which records "money:50,$GIFT,a" as started. That record is what checkOrphanedYougot() rebuilds
// the reward from, so the text after the second comma must survive both ways uncut.
TEST_F(State_YouGotTest, AMoneyRewardLeftOpenIsReopenedAndPaidOnce) {
  auto progress = hub->gameProgress_normal;
  const int32_t before = hub->party_data->gold;
  controls();
  // A text with a comma comes back whole from the record.
  progress->getMoney("$GIFT,a", 50);
  pointer.step();
  pointer.step();
  auto first = cast<State_YouGot>(kite::KtG::get_state());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->_thing, "scrap,50,$GIFT,a");
  EXPECT_EQ(first->_money_text.value_or("-"), "$GIFT,a");
  EXPECT_EQ(started(), (std::vector<std::string>{"money:50,$GIFT,a"}));

  // Left without Continue (the game closed): the next check opens the same reward again.
  EXPECT_TRUE(progress->checkOrphanedYougot());
  pointer.step();
  pointer.step();
  auto second = cast<State_YouGot>(kite::KtG::get_state());
  ASSERT_TRUE(second);
  // It must be a new screen, or the check on the record after it would not show that making a
  // second screen for the same reward adds no second pair.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->_thing, "scrap,50,$GIFT,a");
  EXPECT_EQ(started(), (std::vector<std::string>{"money:50,$GIFT,a"})) << "the same pair, kept once";

  // Two screens were opened for this reward but one was confirmed, so the gold must rise by 50 and
  // not by 100.
  second->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("continue")}));
  EXPECT_EQ(hub->party_data->gold, before + 50) << "paid once";
  EXPECT_TRUE(started().empty());
  EXPECT_FALSE(progress->checkOrphanedYougot());
}

// With two fields instead of three the text counts as empty, and the record still gets its comma:
// "gold,9" is kept as "money:9,".
TEST_F(State_YouGotTest, AMoneyStringWithoutItsThirdFieldHasAnEmptyBody) {
  open("gold,9");
  EXPECT_EQ(screen->_money, 9);
  EXPECT_EQ(text("text_body"), "");
  EXPECT_EQ(started(), (std::vector<std::string>{"money:9,"}));
}

// The screen shows the first entry of the list and counts the ones after it: three entries give 2
// more. The last number of an entry is its count, so "weapon-sword-2-3" is titled with 3. An entry
// without that number still yields an item, with a count of 0.
TEST_F(State_YouGotTest, ItemEntriesCountsAndTheLabelOfPendingEntries) {
  member("knight", "k");
  struct Case {
    const char* thing;
    int32_t more;
    int32_t count;
    bool pendingLabel;
  };
  for (const Case& c : {Case{"item,weapon-sword-1-1|armor-helm-1-2|weapon-sword-2-3", 2, 1, true},
                        Case{"item,armor-helm-1-2|weapon-sword-2-3", 1, 2, true},
                        Case{"item,weapon-sword-2-3", 0, 3, false},
                        Case{"item,weapon-sword-2", 0, 0, false}}) {
    open(c.thing);
    EXPECT_EQ(screen->_more_items, c.more) << c.thing;
    EXPECT_EQ(screen->_the_item_count, c.count) << c.thing;
    ASSERT_TRUE(screen->_item_obj) << c.thing;
    EXPECT_EQ(label(), c.pendingLabel ? std::to_string(c.more) + " more" : "Continue") << c.thing;
    const std::string name = kite::addons::ui::U::FU_(screen->_item_obj->get_name());
    // A count of 1 shows the name alone. Other counts, zero included, are written out as in "You
    // got 2 ...!".
    EXPECT_EQ(text("text_title"),
              c.count == 1 ? name : "You got " + std::to_string(c.count) + " " + name + "!")
        << c.thing;
  }
}

// The reason text speaks of the first entry alone: "yet" where some class could equip it but
// nobody in the party can, "never" where no class can. In the rows where a sword the party can use
// follows such an entry, the equip button is shown beside that reason.
TEST_F(State_YouGotTest, EquippabilityByThePartyAndByAnyClass) {
  // Knights take swords and helms, berserkers swords, the keeper rings; no class takes a staff.
  struct Case {
    std::vector<const char*> party;  // besides the keeper
    const char* thing;
    bool equipShown, cantEquipShown;
    const char* label;
    const char* why;
  };
  const std::string yet = "Nobody in your party can equip $HELM yet.";
  for (const Case& c : {
           Case{{"knight"}, "item,weapon-sword-1-1", true, false, "Continue", ""},
           Case{{"knight"}, "item,weapon-sword-1-1|armor-helm-1-1", true, false, "1 more", ""},
           Case{{"berserker"}, "item,armor-helm-1-1", false, true, "Continue", "yet"},
           Case{{"berserker"}, "item,armor-helm-1-1|weapon-sword-1-1", true, false, "1 more", "yet"},
           Case{{"knight"}, "item,weapon-staff-1-1", false, false, "Continue", "never"},
           Case{{"knight"}, "item,weapon-staff-1-1|weapon-sword-1-1", true, false, "1 more", "never"},
           // Two knights side by side answer as one.
           Case{{"knight", "knight"}, "item,armor-helm-1-1", true, false, "Continue", ""},
       }) {
    // The party is rebuilt for each row, as a knight left from an earlier row could equip the helm
    // that the berserker rows need refused. The numbered handles keep two heroes of one class
    // apart.
    hub->party_data = make<PartyData>();
    hub->party_data->addCharacter(keeper);
    int n = 0;
    for (const char* cls : c.party) member(cls, cls + std::to_string(n++));
    open(c.thing);
    EXPECT_EQ(shown("btn_equip"), c.equipShown) << c.thing;
    EXPECT_EQ(shown("btn_cant_equip"), c.cantEquipShown) << c.thing;
    if (c.cantEquipShown) {
      // The button that says the item cannot be equipped is visible but must not react, so its
      // active flag is checked as well.
      EXPECT_FALSE(screen->_ui->getAsset("btn_cant_equip")->active);
    }
    EXPECT_EQ(label(), c.label) << c.thing;
    // Held as a std::string so that the comparisons below compare the characters and not the
    // pointers.
    const std::string why = c.why;
    EXPECT_EQ(text("text_cant_equip"), why == "yet"     ? yet
                                       : why == "never" ? "Nobody can equip this."
                                                        : "")
        << c.thing;
  }
}

// Goes through the kinds of reward in turn, confirming each and checking three things: what the
// party received, that the started entry is gone, and which state was asked for. The steps share
// one party and one progress, so the order matters and leftovers are cleared between them.
TEST_F(State_YouGotTest, ConfirmingHandsOverRecordsAndLeads) {
  member("knight", "k");
  // Money: paid, recorded as got, on to the hub.
  open("scrap,12.9,");
  // Read after the screen has opened, so the 12 can only have come from confirming and not from
  // opening.
  const int32_t gold = hub->party_data->gold;
  screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("continue")}));
  EXPECT_EQ(hub->party_data->gold, gold + 12);
  EXPECT_TRUE(started().empty());
  EXPECT_TRUE(cast<State_Transition>(requested()));
  // A spell: the keeper learns the longer value.
  open("spell,zap,");
  screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("continue")}));
  EXPECT_TRUE(hub->party_data->knowsSpell("zap"));
  EXPECT_TRUE(started().empty());
  EXPECT_TRUE(cast<State_Transition>(requested()));
  // Items: one screen per entry, each recording the rest as started.
  open("item,weapon-sword-1-1|armor-helm-1-1|weapon-sword-2-1");
  screen->onContinue();
  auto next = cast<State_YouGot>(requested());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->_thing, "item,armor-helm-1-1|weapon-sword-2-1");
  EXPECT_EQ(started(), (std::vector<std::string>{"item:armor-helm-1-1|weapon-sword-2-1"}))
      << "the whole list is got, the next screen's rest recorded as it is made";
  hub->gameProgress_normal->list_yougot_started.clear();
  // Equip: the party screen for the first entry's class and type.
  open("item,armor-helm-1-1|weapon-sword-2-1");
  // The equip button books the reward as got too, so the record is empty although the list had a
  // second entry.
  screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("equip")}));
  auto party = cast<State_Party>(requested());
  ASSERT_TRUE(party);
  EXPECT_TRUE(started().empty());
  // Another button does nothing but give the name field its focus.
  open("gold,3,");
  screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("other")}));
  // The requested state is still this screen, which shows that the unknown button asked for no
  // other, and the money stays pending.
  EXPECT_EQ(requested(), screen);
  EXPECT_EQ(started(), (std::vector<std::string>{"money:3,"}));
  // The second pass: on through the party screen's exit with the next screen.
  Main::last_screen = Main::SCREEN_TOWN;
  Main::last_town = "millbrook";
  // The second and third fields of the string reach the town as its two parameters, because the
  // last screen is the town here.
  open("newgame+,finish_x,arg");
  screen->onContinue();
  auto town = cast<State_Town>(requested());
  ASSERT_TRUE(town);
  EXPECT_EQ(town->param_a, "finish_x");
  EXPECT_EQ(town->param_b, "arg");
}

// Covers an empty string, an unknown kind, a spell without data and an item that does not exist.
// Each leaves the screen with the continue button alone. The same pending pair is seeded for all
// four, and the spell's own row is the one that may remove it.
TEST_F(State_YouGotTest, NothingToShowOffersOnlyContinueToTheHub) {
  for (const char* thing : {"", "nonsense", "spell,nospell", "item,weapon-nothing-1-1"}) {
    // A slot's pending spell that no longer has data: booked, or every hub would reopen it.
    hub->gameProgress_normal->list_yougot_started = {make<StructStringStringPair>("spell", "nospell")};
    ::testing::internal::CaptureStderr();
    open(thing);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const bool spell = std::string(thing) == "spell,nospell";
    EXPECT_EQ(started(), spell ? std::vector<std::string>{} : std::vector<std::string>{"spell:nospell"})
        << thing;
    EXPECT_EQ(err, spell ? "the reward screen has nothing to show for the spell \"nospell\"; it "
                           "is booked as got\n"
                         : "")
        << thing;
    EXPECT_TRUE(screen->_nothing) << thing;
    EXPECT_TRUE(shown("btn_continue")) << thing;
    for (const char* id : {"btn_equip", "btn_cant_equip", "text_input", "text_title"})
      EXPECT_FALSE(shown(id)) << thing << " " << id;
    screen->onContinue();
    EXPECT_TRUE(cast<State_Transition>(requested())) << thing;
  }
}

TEST_F(State_YouGotTest, TheGetSoundPlaysAQuarterSecondAfterCreate) {
  open("gold,3,");
  // The two steps inside open() fall short of the delay, so the sound must not have been asked for
  // yet.
  for (const auto& p : get->played) EXPECT_NE(p, "get+");
  // Enough further steps to pass the delay. The exact count of 1 also catches a sound that is
  // asked for again on later steps.
  for (int i = 0; i < 16; ++i) pointer.step();
  EXPECT_EQ(std::count(get->played.begin(), get->played.end(), "get+"), 1);
}

// The cost decides between the two: a cost of zero or more means a recruit, so a free one counts
// too, while no cost or a negative one means a story hero, who is asked for a name. Both are
// recorded under the class, "hero:knight", and not under the name.
TEST_F(State_YouGotTest, ACostMakesARecruitOrAStoryHero) {
  struct Case {
    std::optional<int32_t> cost;
    bool recruit;
  };
  for (const Case& c : {Case{std::nullopt, false}, Case{-1, false}, Case{0, true}, Case{50, true}}) {
    auto hero = make<Character>("knight", "k", "Sir K", 0.0, 1, nullptr, false);
    open("", hero, c.cost);
    EXPECT_EQ(screen->_isRecruit, c.recruit);
    EXPECT_EQ(shown("text_input"), !c.recruit);
    EXPECT_EQ(shown("text_recruit"), c.recruit);
    EXPECT_EQ(started(), (std::vector<std::string>{"hero:knight"}));
    if (c.recruit) {
      EXPECT_EQ(text("text_recruit"),
                "Sir K the " + UU::sysTxt(hero->get_className()) + " joins your party!");
    }
    // A pair already in the record is kept once, so an entry left from this row would let the next
    // row pass even if its screen recorded nothing.
    hub->gameProgress_normal->list_yougot_started.clear();
  }
}

// A hired hero is shown whole, as the recruit panel previewed him (not the naming reward's bust,
// which no other screen shows of him: head, body and cloak, wider than half his height), and at
// one size in both styles: his drawn box (the frame's opaque pixels at the sprite's scale), HD
// against the original within a tenth.
TEST_F(State_YouGotTest, AHiredHeroIsShownAtOneSizeInBothStyles) {
  // Indexed by the style flag: 0 holds the original style, 1 the HD one.
  vellum::geom::Rectangle drawn[2];
  for (bool hd : {false, true}) {
    auto hero = make<Character>("berserker", "tavish", "Tavish", 0.0, 1, nullptr, false);
    // The menu controls, and the options with the art style in force.
    controls();
    auto choice = Dynamic::map();
    choice->set("device", "keyboard");
    auto sprites = Dynamic::map();
    sprites->set("sprites", hd ? "hd" : "original");
    auto video = Dynamic::map();
    video->set("graphics", sprites);
    auto tree = Dynamic::map();
    tree->set("controls", choice);
    tree->set("video", video);
    hub->options = make<OptionsData>(Dynamic(tree));
    // Stops the test if the option did not take effect. Otherwise both rounds would draw the same
    // style and the comparison would pass without proving anything.
    ASSERT_EQ(hub->isSpriteModeHD(), hd);
    // Built here and not through open(), which would call controls() again after the style has
    // been chosen.
    screen = make<State_YouGot>(hero, 50, "");
    kite::KtG::switchState(screen);
    pointer.step();
    pointer.step();
    ASSERT_EQ(kite::KtG::get_state(), screen);
    Ref<kite::editors::EntitySprite> icon;
    // Takes the last EntitySprite among the layout's members, as the figure is looked up by type
    // and not by an id.
    for (const auto& m : *screen->_ui->get_members())
      if (auto e = std::dynamic_pointer_cast<kite::editors::EntitySprite>(m)) icon = e;
    ASSERT_TRUE(icon) << "no figure";
    auto frame = icon->updateFramePixels();
    ASSERT_TRUE(frame);
    auto box = UU::transparentBounds(*frame);
    // The scale's sign is dropped because a mirrored sprite has a negative one. An opaque box 40
    // high at a scale of 2 or -2 counts as 80.
    drawn[hd] = {box.x, box.y, box.width * std::abs(icon->scale->x),
                 box.height * std::abs(icon->scale->y)};
  }
  ASSERT_GT(drawn[0].height, 0);
  // This rules out the bust, which is wider than half its height and would fail in either style.
  for (const auto& d : drawn) EXPECT_GT(d.height, 2 * d.width) << "a standing figure";
  EXPECT_NEAR(drawn[1].width, drawn[0].width, drawn[0].width / 10);
  EXPECT_NEAR(drawn[1].height, drawn[0].height, drawn[0].height / 10);
}

// The game ending on the screen saves it (Main::saveOnEnd) after its booking: what the next
// start reopens stays pending, what the party holds already as the screen shows is booked as
// got; the second pass's screen saves nothing of its own.
TEST_F(State_YouGotTest, TheGameEndingHereKeepsTheRewardPendingOrBookedAsGot) {
  struct Case {
    const char* thing;
    std::optional<int32_t> cost;  // with a hero; none: no hero
    bool hero;
    bool saves;
    std::vector<std::string> pending;
  };
  // Money, a spell and a story hero are handed over on confirming, so they stay pending when the
  // game ends first. An item and a recruit are with the party already, so their entries must be
  // gone after the booking.
  const std::vector<Case> cases = {
      {"scrap,60,", std::nullopt, false, true, {"money:60,"}},
      {"spell,zap,", std::nullopt, false, true, {"spell:zap"}},
      {"item,weapon-sword-1-1", std::nullopt, false, true, {}},
      {"", std::nullopt, true, true, {"hero:knight"}},
      {"", 50, true, true, {}},
      {"newgame+,overworld", std::nullopt, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.thing) + (c.hero ? (c.cost ? " a recruit" : " a story hero") : ""));
    hub->gameProgress_normal->list_yougot_started.clear();
    open(c.thing,
         c.hero ? make<Character>("knight", "k", "Sir K", 0.0, 1, nullptr, false) : nullptr,
         c.cost);
    EXPECT_EQ(screen->savesOnClose(), c.saves);
    // Called just where the screen says it saves. For the second pass the list is compared without
    // it and must be empty from opening alone.
    if (c.saves) screen->bookOnClose();
    EXPECT_EQ(started(), c.pending);
  }
}

// Follows a typed name through onContinueChar(). An accepted one is stored, clears the pending
// entry and adds the hero to the party. A refused one leaves the name, the entry and the party as
// they were and opens a popup.
TEST_F(State_YouGotTest, ANameIsCheckedStoredAndTheHeroJoins) {
  // Each word gets a capital first letter and small ones after it, and the two blanks between the
  // words are kept.
  EXPECT_EQ(State_YouGot::storedName("bRAVE  one"), "Brave  One");
  struct Case {
    const char* typed;
    bool accepted;
    const char* stored;
  };
  int n = 0;
  // A name of blanks alone shows nothing: refused as the empty one.
  for (const Case& c : {Case{"bRAVE  one", true, "Brave  One"}, Case{"   ", false, "Sir K"},
                        Case{"", false, "Sir K"}}) {
    hub->gameProgress_normal->list_yougot_started.clear();
    // A handle of its own: a member with the same handle would only be renamed.
    auto hero = make<Character>("knight", "k" + std::to_string(n++), "Sir K", 0.0, 1, nullptr,
                                false);
    open("", hero);
    auto input = cast<KtUIInputText>(screen->_ui->getAsset("text_input"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->maxLength, 10);
    EXPECT_EQ(input->forceCase, kite::addons::ui::KtInputText::ALL_CASES);
    EXPECT_EQ(input->text, "Sir K") << "shown as the saved party reads it back";
    EXPECT_TRUE(input->hasFocus);
    input->set_text(c.typed);
    EXPECT_EQ(screen->onContinueChar(), c.accepted) << c.typed;
    EXPECT_EQ(hero->get_name(), c.stored);
    EXPECT_EQ(started().empty(), c.accepted) << c.typed;
    auto all = hub->party_data->getAllCharacters(true);
    const bool joined = std::find(all->begin(), all->end(), hero) != all->end();
    EXPECT_EQ(joined, c.accepted) << c.typed;
    if (!c.accepted) {
      // The popup becomes the screen's substate on the next step, not within the call that refused
      // the name.
      pointer.step();
      auto popup = cast<Popup_Confirmation>(screen->subState);
      ASSERT_TRUE(popup);
      EXPECT_EQ(popup->_event_code, "confirm_enter_a_name");
      screen->closeSubState();
      pointer.step();
      // The focus is taken away first, so that finding it again below proves that the answer to
      // the popup gave it back.
      input->set_hasFocus(false);
      screen->getEvent("confirm_enter_a_name", nullptr, Dynamic(std::string("ok")), nullptr);
      EXPECT_TRUE(input->hasFocus);
    }
  }
}

TEST_F(State_YouGotTest, AStoryHeroGetsItsEquipmentOnlyInTheFirstPass) {
  // The sword count is taken before and after the join. In the first pass the four entries add 2
  // swords, since the one marked "Empty" and the charm give none. In the second pass nothing is
  // added.
  for (bool plus : {false, true}) {
    hub->PLAY_PLUS = plus;
    auto hero = make<Character>("knight", "k", "Sir K", 0.0, 1, nullptr, true);
    open("", hero);
    // The charm is not in the catalogue: skipped, the entries after it still given.
    screen->_hero_data = startingItems(
        {{"weapon", "sword", 2}, {"Empty", "sword", 1}, {"accessory", "charm", 1},
         {"weapon", "sword", 1}});
    // Read anew at each call, so the same lambda gives the count before and after the hero joins.
    auto swords = [&] {
      return hub->party_data->_inventory->getList(ItemClass::Weapon, "sword")->size();
    };
    const size_t before = swords();
    ASSERT_TRUE(screen->onContinueChar());
    EXPECT_EQ(swords(), before + (plus ? 0 : 2)) << plus;
  }
}

// A hero joining a party whose inventory is full wears nothing it does not hold: the items
// that fit are held and worn, the rest refused; the hero joins and is saved all the same, and
// the screen goes on once the notice naming the cap is read.
TEST_F(State_YouGotTest, AHeroJoiningAtTheInventorysCapWearsOnlyWhatItHolds) {
  struct Case {
    size_t room;
    int32_t worn;  // the sword level worn after the join; 0 for none
  };
  for (const Case& c : {Case{0, 0}, Case{1, 2}}) {
    SCOPED_TRACE(c.room);
    auto hero = make<Character>("knight", "k" + std::to_string(c.room), "Sir K", 0.0, 1, nullptr,
                                true);
    open("", hero);
    screen->_hero_data = startingItems({{"weapon", "sword", 2}, {"armor", "helm", 1}});
    auto& inventory = hub->party_data->_inventory;
    // The party is carried over between the rows. The first row ends with the inventory at its
    // cap, so the second has to take off one ring before there is room for one item. The loop
    // needs a ring to be there, as back() on an empty list is undefined.
    while (inventory->size() > Inventory::MAX_SAVED_ITEMS - c.room)
      inventory->removeItem(inventory->getList(ItemClass::Accessory, "ring")->back());
    fill(inventory, Inventory::MAX_SAVED_ITEMS - c.room);
    // False does not mean that the name was refused here. The hero has joined already, and the
    // value keeps the screen open until the notice has been answered.
    EXPECT_FALSE(screen->onContinueChar()) << "the notice comes first";
    auto all = hub->party_data->getAllCharacters(true);
    EXPECT_NE(std::find(all->begin(), all->end(), hero), all->end()) << "joined";
    EXPECT_EQ(inventory->size(), Inventory::MAX_SAVED_ITEMS);
    // What the hero wears and what the party holds must agree slot by slot. A slot filled without
    // a held entry behind it would be an item the inventory does not have.
    for (size_t i = 0; i < hero->itemHandles->size(); ++i) {
      auto e = hub->party_data->getEquippedItem(hero, static_cast<int32_t>(i), std::nullopt);
      const bool wornHere = (*hero->items)[i] != nullptr;
      EXPECT_EQ(wornHere, e != nullptr) << "a worn slot answers with a held entry: " << i;
    }
    auto sword = hub->party_data->getEquippedItem(hero, std::nullopt, ItemClass::Weapon);
    // With room for one, the level 2 sword comes first in the list and takes the last place, so
    // the helm is refused. With no room neither is held and the level counts as 0.
    EXPECT_EQ(sword ? sword->level : 0, c.worn);
    EXPECT_FALSE(hub->party_data->getEquippedItem(hero, std::nullopt, ItemClass::Armor));
    pointer.step();
    auto popup = cast<Popup_Confirmation>(screen->subState);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->_event_code, InventoryFullNotice::EVENT);
    EXPECT_NE(popup->_body.find("4096"), std::string::npos) << popup->_body;
    EXPECT_NE(popup->_body.find("Sir K"), std::string::npos) << popup->_body;
    EXPECT_FALSE(cast<State_Transition>(requested())) << "not yet";
    screen->closeSubState();
    // The answer to the notice is what lets the screen go on, so the transition must be absent
    // before this event and present after it.
    screen->getEvent(InventoryFullNotice::EVENT, nullptr, Dynamic(std::string("ok")), nullptr);
    EXPECT_TRUE(cast<State_Transition>(requested())) << "on to the hub";
  }
}

TEST_F(State_YouGotTest, ANameTypedWithKeysIsAccepted) {
  struct Case {
    const char* typed;
    const char* field;
    const char* stored;
  };
  // The engine's field refuses the character that would reach its maximum length, so ten
  // typed characters hold nine; a longer name offered by the hero is kept whole.
  int n = 0;
  for (const Case& c : {Case{"ada lovelace", "Ada Lovel", "Ada Lovel"},
                        Case{"abcdefghijk", "Abcdefghi", "Abcdefghi"},
                        Case{"ab", "Ab", "Ab"}}) {
    auto hero = make<Character>("knight", "k" + std::to_string(n++), "Sir K", 0.0, 1, nullptr,
                                false);
    open("", hero);
    auto input = cast<KtUIInputText>(screen->_ui->getAsset("text_input"));
    ASSERT_TRUE(input);
    // The field starts with "Sir K", so five presses empty it.
    for (int i = 0; i < 5; ++i) pointer.press(8);  // backspace
    EXPECT_EQ(input->text, "");
    // Turns a small letter into the key code of its capital: 'd' is 100 - 97 + 65 = 68. The words
    // in the table must therefore hold nothing but small letters and blanks.
    for (char ch : std::string(c.typed)) pointer.typeChar(ch == ' ' ? 32 : ch - 'a' + 65, ch);
    EXPECT_EQ(input->text, c.field) << "shown as it is read back while typing";
    screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("continue")}));
    EXPECT_EQ(hero->get_name(), c.stored);
    EXPECT_TRUE(cast<State_Transition>(requested())) << c.typed;
  }
}

TEST_F(State_YouGotTest, ThePadsMenuSelectPressesContinue) {
  open("gold,4,");
  auto device = plugPad(screen);
  auto button = cast<KtUIButton>(screen->_ui->getAsset("btn_continue"));
  ASSERT_TRUE(button);
  // The pad's button acts on whatever the cursor is on, so the cursor is put on Continue first.
  ASSERT_TRUE(screen->cursor->jumpTo(button));
  const int32_t gold = hub->party_data->gold;
  pressPadA(device);
  // The device was registered outside this test's own objects, so it is removed at once, before a
  // failed check could matter to later tests.
  vellum::ui::GameInput::removeDevice(device);
  EXPECT_EQ(hub->party_data->gold, gold + 4);
  EXPECT_TRUE(started().empty());
  // The press also advances the game, so the transition may still be requested or may have been
  // entered already.
  EXPECT_TRUE(cast<State_Transition>(requested()) ||
              cast<State_Transition>(kite::KtG::get_state()));
}

// Confirming a recruit has to book and save before the town is asked for. The test turns saving on
// by choosing slot 1 and sends the files to a folder under the test's root.
TEST_F(State_YouGotTest, ARecruitIsRecordedAndSavedBeforeTheTownOpens) {
  namespace fs = std::filesystem;
  const fs::path saves = root / "saves";
  setPaths(saves.string() + "/", "");
  // The definitions are static and would carry over between tests, so they are reset here and
  // again at the end.
  AchievementChecker::resetDefinitions();
  hub->resetAchievements();
  Main::activeSaveSlot = 1;
  Main::last_screen = Main::SCREEN_TOWN_RECRUIT;
  Main::last_town = "millbrook";
  // The town's hiring has added the recruit already.
  auto recruit = member("knight", "hired", 1);
  recruit->set_name("Maud");
  open("", recruit, 0);
  EXPECT_EQ(started(), (std::vector<std::string>{"hero:knight"}));
  screen->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("continue")}));
  // Saving is needed for the one confirmation above. From here on the slot is off again, so
  // nothing below writes to it.
  Main::activeSaveSlot = 0;
  EXPECT_TRUE(started().empty()) << "got under its class";
  EXPECT_EQ(recruit->get_name(), "Maud") << "a recruit is not asked for a name";
  auto all = hub->party_data->getAllCharacters(true);
  // The recruit was a member before the screen opened, so confirming must not add him a second
  // time.
  EXPECT_EQ(std::count(all->begin(), all->end(), recruit), 1) << "added once";
  auto town = cast<State_Town>(requested());
  ASSERT_TRUE(town);
  EXPECT_EQ(town->param_a, "hire");
  auto save = Main::readSaveFile(1);
  ASSERT_TRUE(save) << "saved before the town";
  EXPECT_GT(hub->gameProgress_normal->timeLastSaved, 0) << "the slot's save stamped the pass";
  EXPECT_TRUE(fs::exists(saves / "options.xml")) << "with the options";
  EXPECT_TRUE(fs::exists(saves / "achievements.xml")) << "and the achievements";
  AchievementChecker::resetDefinitions();
}

TEST_F(State_YouGotTest, ContinueByMouseLeavesForTheHub) {
  open("gold,4,");
  auto button = cast<kite::KtObject>(screen->_ui->getAsset("btn_continue"));
  ASSERT_TRUE(button && button->visible);
  // The middle of the button, so that the press lands inside it.
  pointer.moveTo(button->x + button->get_width() / 2, button->y + button->get_height() / 2);
  pointer.step();
  // The qualified name calls the mouse press of PointerDriver. The plain press with a number, used
  // for the backspaces above, is the key press. Press and release get a step each, so that the
  // game sees the button go down before it comes up.
  pointer.test::PointerDriver::press();
  pointer.step();
  pointer.test::PointerDriver::release();
  pointer.step();
  pointer.step();
  EXPECT_NE(kite::KtG::get_state(), screen);
  EXPECT_FALSE(cast<State_YouGot>(kite::KtG::get_state()));
  EXPECT_TRUE(started().empty()) << "the money was got";
}

// Calls Main::endYouGotScreen() directly, without confirming on a screen. The value of "item"
// still includes the entry just shown, so "a|b|c" goes on with "b|c" and "c" alone leaves. Where
// it leaves to depends on the last screen, and an empty one asks for nothing.
TEST_F(State_YouGotTest, TheRewardScreensExits) {
  struct Case {
    const char* type;
    const char* value;
    const char* last;
    const char* expect;  // "yougot:<thing>", "party:<mode>:<list>", "town:<a>", "hub", "stay"
  };
  for (const Case& c : {
           Case{"item", "a|b|c", "overworld", "yougot:item,b|c"},
           Case{"item", "c", "overworld", "hub"},
           Case{"item", "c", "town", "town:item"},
           Case{"item", "c", "", "stay"},
           Case{"item_equip", "weapon-sword-1-1", "overworld", "party:weapon:sword"},
           Case{"item_equip", "weapon", "overworld", "party:weapon:"},
           Case{"skill_assign", "k", "overworld", "party:-:"},
           Case{"character", "knight", "town_recruit", "town:hire"},
           Case{"character", "knight", "party", "stay"},
       }) {
    Main::last_screen = c.last;
    Main::last_town = "millbrook";
    // A new screen for each row, so that a state asked for in the row before cannot be taken for
    // this row's result.
    auto here = make<State_YouGot>(nullptr, std::nullopt, std::string("gold,1,"));
    kite::KtG::switchState(here);
    pointer.step();
    Main::endYouGotScreen(c.type, c.value);
    auto now = requested();
    std::string got = "stay";
    // The current screen is a State_YouGot too and remains the requested state when nothing is
    // asked for, so it has to be excluded or "stay" would read as a next reward.
    if (auto y = cast<State_YouGot>(now); y && y != here) got = "yougot:" + y->_thing;
    if (auto p = cast<State_Party>(now)) {
      got = std::string("party:") + (p->_equip_class == ItemClass::Weapon ? "weapon" : "-") +
            ":" + p->_equip_type;
    }
    if (auto t = cast<State_Town>(now)) got = "town:" + t->param_a;
    if (cast<State_Transition>(now)) got = "hub";
    EXPECT_EQ(got, c.expect) << c.type << " " << c.value << " " << c.last;
  }
}

// The screen drawn headless, its layout's "$" texts in English too.
class State_YouGotPictureTest : public State_YouGotTest {
 protected:
  void SetUp() override {
    State_YouGotTest::SetUp();
    // Set after the base class has prepared the hub, from which the texts are taken. It is a
    // static, so TearDown clears it again before the hub's own teardown.
    kite::addons::ui::KtUIState::static_tongue = hub->LOCALE_DATA;
  }
  void TearDown() override {
    kite::addons::ui::KtUIState::static_tongue = nullptr;
    State_YouGotTest::TearDown();
  }
  Ref<vellum::display::BitmapData> shot() {
    // The pointer is hidden so that it does not appear in the picture, and the steps let the
    // screen's opening run on before it is drawn.
    kite::KtG::mouse->set_visible(false);
    for (int i = 0; i < 30; ++i) pointer.step();
    // Drawn on opaque black at 800 by 600, so parts the screen leaves empty have a fixed colour to
    // compare.
    auto b = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    b->draw(*pointer.theGame());
    return b;
  }
};

TEST_F(State_YouGotPictureTest, EachRewardAgainstItsPicture) {
  // With a knight in the party the sword of the item row can be equipped.
  member("knight", "k");
  // The list of story heroes is replaced by this one record for the keeper's class, so the text
  // shown for him does not depend on other data.
  auto entry = make<HeroEntry>();
  entry->_class = std::string("mcguffin");
  entry->bio = std::string("$BIO_KEEPER");
  hub->list_heroes = std::make_shared<std::vector<Ref<HeroEntry>>>();
  hub->list_heroes->push_back(entry);
  struct Case {
    const char* thing;
    Ref<Character> hero;
    const char* golden;
  };
  for (const Case& c : {Case{"scrap,60,$STORY_FORD_GOLD", nullptr, "tests/data/yougot_money.png"},
                        Case{"item,weapon-sword-2-1|armor-helm-1-1|weapon-sword-1-1", nullptr,
                             "tests/data/yougot_item.png"},
                        Case{"spell,zap", nullptr, "tests/data/yougot_spell.png"},
                        Case{"", keeper, "tests/data/yougot_hero.png"},
                        Case{"newgame+,overworld,", nullptr, "tests/data/yougot_plus.png"}}) {
    // No cost is passed, so the keeper's row shows the naming of a story hero and not a recruit.
    open(c.thing, c.hero);
    EXPECT_TRUE(matchesGolden(*shot(), c.golden)) << c.thing;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
