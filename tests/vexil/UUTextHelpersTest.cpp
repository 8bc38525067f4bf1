/*
 * Checks text replacement, capitals, marker search and numbers named in locale texts, along with
 * the GameTexts functions that build art keys, name inputs and fill in tutorial texts. Tests that
 * need the hub use the fixture, whose put writes a text straight into the loaded "ui" table for
 * the next lookup to find. The others work on values made on the spot. The tutorial test builds up
 * hub state in steps, first no party, then a party, then hot keys, and reads the same text after
 * each one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/actions/KtActionInput.h"
#include "kite/input/actions/KtActionInputAnalogGamepad.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/actions/KtActionInputDigitalKeyboard.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vexil/LocaleHubFixture.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartyData.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

using com::corvanta::vexil::Character;
using com::corvanta::vexil::CharacterSave;
using com::corvanta::vexil::GameTexts;
using com::corvanta::vexil::LexiconEx;
using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::UU;
using kite::util::KtColor;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The game's locale service over the sample locale, with texts of our own put in the "ui"
// table.
class UUTextHelpersTest : public ::com::corvanta::vexil::testing::LocaleHubFixture {
 protected:
  void SetUp() override {
    LocaleHubFixture::SetUp();
  }
  void TearDown() override {
    LocaleHubFixture::TearDown();
  }
  // Replaces any text already stored under the flag. The "ui" table must have been loaded by then,
  // because at does not create it.
  void put(const std::string& flag, const std::string& text) {
    (*OmniData::OMNI->LOCALE_DATA->indexData->at("ui"))[flag] = text;
  }

};

}  // namespace

TEST(UUReplaceTest, RepeatsUntilTheTextIsGone) {
  struct Case {
    const char* text;
    const char* find;
    const char* by;
    bool repeat;
    const char* expected;
  };
  // With repeat set, passes go on until the searched text is gone: "a///b" becomes "a//b" and then
  // "a/b", and "aab" becomes "ab" and then "b". Without it the first pass is the last. An empty
  // searched text matches nowhere and leaves the text as it is.
  const Case cases[] = {
      {"a///b", "//", "/", true, "a/b"},
      {"a///b", "//", "/", false, "a//b"},
      {"aab", "ab", "b", true, "b"},
      {"x//y/", "//", "/", true, "x/y/"},
      {"plain", "//", "", true, "plain"},
      {"a<SOMETHING>b", "<SOMETHING>", "fire, ice", true, "afire, iceb"},
      // Code points: the searched text matches whole characters only.
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9", "e", true, "ete"},
      {"abc", "", "x", true, "abc"},
      // A replacement that holds the searched text gets one pass instead of running for ever.
      {"aaa", "a", "aa", true, "aaaaaa"},
      {"a/b", "/", "//", true, "a//b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UU::uReplace(c.text, c.find, c.by, c.repeat), c.expected)
        << c.text << " " << c.find << " " << c.by;
}

TEST(UUTextTest, CapitalsAndMarkers) {
  EXPECT_EQ(UU::FU(""), "");
  // A whole character, as a French tab "épées" beside "Haches" needs.
  EXPECT_EQ(UU::FU("\xC3\xA9lan"), "\xC3\x89lan");
  // The literal is split after \xA9 because the e that follows is a hexadecimal digit and would be
  // read as part of the escape.
  EXPECT_EQ(UU::FU_("\xC3\xA9p\xC3\xA9" "es  \xC3\xA0 vendre"),
            "\xC3\x89p\xC3\xA9" "es  \xC3\x80 Vendre");
  EXPECT_EQ(UU::FU("fox"), "Fox");
  EXPECT_EQ(UU::FU_("the  red fox"), "The  Red Fox");
  // Only a blank starts a new word here: the letters after the tab and the line break stay small.
  EXPECT_EQ(UU::FU_("tab\tsplit line\nbreak"), "Tab\tsplit Line\nbreak");
  EXPECT_EQ(UU::FU_(" lead"), " Lead");

  using List = std::vector<std::string>;
  // Results keep their markers, and an opening marker that is never closed yields nothing.
  EXPECT_EQ(UU::getTextBetweenMarkers("a [b] c [d", "[", "]"), List{"[b]"});
  // With one marker for both ends, the occurrences pair up in order, so the " y " between two
  // pairs is not returned.
  EXPECT_EQ(UU::getTextBetweenMarkers("x @a@ y @b@", "@", "@"), (List{"@a@", "@b@"}));
  // The match starts at the first opening marker; a second one before the close is ordinary text.
  EXPECT_EQ(UU::getTextBetweenMarkers("[a[b]", "[", "]"), List{"[a[b]"});
  EXPECT_EQ(UU::getTextBetweenMarkers("[]", "[", "]"), List{"[]"});
  // A marker of two characters finds nothing, and neither does an empty one.
  EXPECT_TRUE(UU::getTextBetweenMarkers("<<a>>", "<<", ">>").empty());
  EXPECT_TRUE(UU::getTextBetweenMarkers("[a]", "", "]").empty());

  auto list = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b"});
  UU::clearVector_String(list);
  EXPECT_TRUE(list->empty());
  UU::clearVector_String(nullptr);
}

TEST_F(UUTextHelpersTest, NamedNumbersFromALocaleText) {
  put("$UI_MOVIE_NUMS", "font:15,tabs");
  std::vector<std::string> names{"font", "tabs", "gap"};
  std::vector<double> defaults{13, 3};
  // The three names take three routes. For font the text's 15 beats the default 13. The entry tabs
  // is there without a number, so it gives NaN and does not fall back to its default 3. The name
  // gap is missing from the text and has no default, which leaves 0.
  auto nums = UU::sysNums("$UI_MOVIE_NUMS", &names, &defaults);
  // Counted before the lookups below, because operator[] on a map adds a name that is missing.
  EXPECT_EQ(nums.size(), 3u);
  EXPECT_EQ(nums["font"], 15);
  EXPECT_TRUE(std::isnan(nums["tabs"]));
  EXPECT_EQ(nums["gap"], 0);

  // Names are not trimmed, a later entry wins, parts after a second ":" are ignored and
  // anything after the number is.
  put("$NUMS", "a:1, b:2,a:3x,c:4:5,d:junk");
  auto more = UU::sysNums("$NUMS", nullptr, nullptr, std::string("ui"));
  EXPECT_EQ(more["a"], 3);
  EXPECT_EQ(more[" b"], 2);
  // count is used since more["b"] would insert the name and then find it.
  EXPECT_EQ(more.count("b"), 0u);
  EXPECT_EQ(more["c"], 4);
  EXPECT_TRUE(std::isnan(more["d"]));

  // A key without text comes back as the key, which reads as one name without a number.
  auto none = UU::sysNums("$NO_NUMS", &names, nullptr);
  EXPECT_TRUE(std::isnan(none["$NO_NUMS"]));
  // Without a list of defaults, names that the text does not mention are 0.
  EXPECT_EQ(none["font"], 0);
  EXPECT_EQ(none["tabs"], 0);
}

TEST(UUCharHashTest, KeysOfACharactersArt) {
  auto hero = make<Character>();
  hero->_charClass = "berserker";
  hero->_handle = "r2";
  hero->_colors = std::make_shared<std::vector<KtColor>>(
      std::vector<KtColor>{KtColor(0xFF12AB0Cu), KtColor(0x0000FFFFu)});
  // Each colour is written with all eight digits, alpha first, so leading zeros stay and the parts
  // keep a fixed width.
  const std::string colours = "0xFF12AB0C,0x0000FFFF";

  EXPECT_EQ(GameTexts::charHandle(hero, nullptr), "berserker_r2");
  EXPECT_EQ(GameTexts::charHash(hero, nullptr), "berserker_r2_" + colours);
  // The order of the parts is fixed: class, handle, big, crop, colours. Changing it would change
  // the key of the same art.
  EXPECT_EQ(GameTexts::charHash(hero, nullptr, true, false), "berserker_r2_big_" + colours);
  EXPECT_EQ(GameTexts::charHash(hero, nullptr, true, true), "berserker_r2_big_crop_" + colours);
  EXPECT_EQ(GameTexts::charHash(hero, nullptr, false, true), "berserker_r2_crop_" + colours);

  // The saved form names the same art.
  auto save = make<CharacterSave>();
  save->_charClass = "berserker";
  save->_handle = "r2";
  save->_colors = hero->_colors;
  EXPECT_EQ(GameTexts::charHash(nullptr, save, true), GameTexts::charHash(hero, nullptr, true));

  // Given both, only the live character is read.
  save->_handle = "other";
  save->_colors = nullptr;
  EXPECT_EQ(GameTexts::charHash(hero, save), "berserker_r2_" + colours);
  EXPECT_EQ(GameTexts::charHandle(hero, save), "berserker_r2");
  // A null colour list drops the last part together with its underscore, while the empty list
  // below keeps the underscore. The two states therefore give different keys.
  EXPECT_EQ(GameTexts::charHash(nullptr, save), "berserker_other");

  hero->_colors = std::make_shared<std::vector<KtColor>>();
  EXPECT_EQ(GameTexts::charHash(hero, nullptr), "berserker_r2_");
  EXPECT_EQ(UU::joinColors({KtColor(0u)}), "0x00000000");

  // Each lambda has a type of its own; the unary plus turns both into plain function pointers, so
  // that one list can hold them.
  for (auto call : {+[] { GameTexts::charHandle(nullptr, nullptr); },
                    +[] { GameTexts::charHash(nullptr, nullptr, true, true); }}) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), "You must provide either a Character or a CharacterSave object!");
    }
  }
}

TEST(UUActionInputTest, GamepadInputsNameTheirButton) {
  using namespace kite::input::actions;
  using kite::input::gamepad::KtGamepadInputID;
  EXPECT_EQ(GameTexts::getActionInputString(
                make<KtActionInputDigitalGamepad>(KtGamepadInputID::LEFT_SHOULDER)),
            "LEFT_SHOULDER");
  EXPECT_EQ(
      GameTexts::getActionInputString(make<KtActionInputAnalogGamepad>(KtGamepadInputID::DPAD_UP)),
      "DPAD_UP");
  // An unknown gamepad number gives no value at all. That differs from an input of another kind,
  // which gives the text "blank" even when its number is that of a gamepad button.
  EXPECT_EQ(GameTexts::getActionInputString(make<KtActionInputAnalogGamepad>(999)), std::nullopt);
  // A keyboard input (any other kind) has no gamepad name.
  EXPECT_EQ(
      GameTexts::getActionInputString(make<KtActionInputDigitalKeyboard>(KtGamepadInputID::A)),
      "blank");
}

TEST_F(UUTextHelpersTest, TutorialFlagsTakeTheHeroNamesAndHotKeys) {
  const std::string text = "$MCG<N>Press <PAUSE> or <RECALL>; $BER and $SCO wait.";
  // Without a party nothing changes.
  EXPECT_EQ(GameTexts::stdStringFlagReplace(text), text);

  using com::corvanta::vexil::HotKey;
  using com::corvanta::vexil::HotKeys;
  using com::corvanta::vexil::PartyData;
  // Makes a character with just the fields this test needs: class, name and whether it counts as a
  // hero.
  auto hero = [](const char* cls, const char* name, bool isHero) {
    auto c = make<Character>();
    c->_charClass = cls;
    c->set_name(name);
    c->_isHero = isHero;
    return c;
  };
  auto party = make<PartyData>();
  party->_mcguffin = hero("mcguffin", "Ada", true);
  // The rosters below are added in the same order as these classes. Both berserker and bereft
  // begin with the letters of $BER, which sets up the clash of flags.
  party->_list_classes = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"berserker", "scout", "bereft"});
  using Roster = std::vector<Ref<Character>>;
  party->_list_characters = std::make_shared<std::vector<std::shared_ptr<Roster>>>();
  // Recruit stands first but is no hero, so the flag has to pass over him and take Bo.
  party->_list_characters->push_back(std::make_shared<Roster>(
      Roster{hero("berserker", "Recruit", false), hero("berserker", "Bo", true)}));
  party->_list_characters->push_back(std::make_shared<Roster>(Roster{hero("scout", "Sy", false)}));
  party->_list_characters->push_back(std::make_shared<Roster>(Roster{hero("bereft", "Bex", true)}));
  OmniData::OMNI->party_data = party;

  // No hot keys and no scout hero: those flags stay, the others are filled; of two classes
  // with one flag, the earlier wins.
  EXPECT_EQ(GameTexts::stdStringFlagReplace(text),
            "Ada\nPress <PAUSE> or <RECALL>; Bo and $SCO wait.");

  // <PAUSE> is filled from the "time" keys and <RECALL> from the "recall" keys. For "time" the
  // entry with 0 is taken although the one with 2 comes earlier in the list; between the two
  // "recall" entries with 0, the earlier wins. Key names appear in capitals within square
  // brackets.
  auto keys = std::make_shared<HotKeys::List>(HotKeys::List{
      make<HotKey>(std::string("f"), std::string("time"), 2),
      make<HotKey>(std::string("space"), std::string("time"), 0),
      make<HotKey>(std::string("r"), std::string("recall"), 0),
      make<HotKey>(std::string("t"), std::string("recall"), 0)});
  OmniData::OMNI->the_hotkeys =
      make<HotKeys>(std::string("keys"), com::corvanta::vexil::HotKeyType::Keyboard, keys);
  EXPECT_EQ(GameTexts::stdStringFlagReplace(text), "Ada\nPress [SPACE] or [R]; Bo and $SCO wait.");
}
