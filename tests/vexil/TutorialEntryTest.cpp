// Tutorial pages: speech titles, placeholders and their class-wide tables, the speaker tables
// and the refresh of the party screen's pages.
#include "vexil/tutorials/TutorialEntry.h"

#include <gtest/gtest.h>

#include "vexil/PartyFixture.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/party/PartyData.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Texts = std::vector<std::string>;

// A party of the protected hero "Ada" and the knight hero "Sir Kay", with the pause key SPACE
// and the recall key R.
class TutorialEntryTest : public testing::PartyFixture {
 protected:
  // The base fixture comes first because it provides the hub that the keys are put into. The
  // placeholder tables belong to the class and outlive a test, so they are cleared here and again
  // in TearDown.
  void SetUp() override {
    PartyFixture::SetUp();
    // Two keys are bound to "time". The texts below show [SPACE], the one made with 0, although
    // "p" with 2 stands before it in the list.
    hub->the_hotkeys = make<HotKeys>(
        "keys", HotKeyType::Keyboard,
        std::make_shared<HotKeys::List>(HotKeys::List{make<HotKey>("p", "time", 2),
                                                      make<HotKey>("space", "time", 0),
                                                      make<HotKey>("r", "recall", 1)}));
    TutorialEntry::resetStatics();
  }
  void TearDown() override {
    TutorialEntry::resetStatics();
    PartyFixture::TearDown();
  }
  // The party goes into the hub before anyone joins, since joining already builds the placeholder
  // tables. Calling this again replaces the party and gives the tables the new hero's name.
  void makeParty(const std::string& heroName = "Ada") {
    party = make<PartyData>();
    hub->party_data = party;
    party->addCharacter(make<Character>("mcguffin", "mcguffin", heroName, 0.0, 4, nullptr, true));
    party->addCharacter(knight("Kay", 3, true));
  }
  // The constructor works out title and text at once, so the party and the pass must be set up
  // before this call.
  static Ref<TutorialEntry> page(const std::string& title, const std::string& text = "") {
    return make<TutorialEntry>(title, text);
  }
  Ref<PartyData> party;
};

TEST_F(TutorialEntryTest, SpeechTitlesNameTheSpeakerAndTheEmote) {
  makeParty();
  struct Case {
    const char* title;
    bool speech;
    const char* shown;  // the title shown
    const char* speaker;
    const char* emote;
    const char* origSpeaker;
    const char* noEmote;
  };
  // The title is cut at its first two underscores. "TALK_$KNI_sad_wave" gives the original speaker
  // "$KNI_sad_wave", then "$KNI" without the emote and "sad_wave" as the emote, whose own
  // underscore is kept. A hero's placeholder shows the hero's name, so the heading is "SIR KAY"
  // while the speaker is "KNIGHT".
  const Case cases[] = {
      {"Plain title", false, "Plain title", "", "", "", ""},
      {"TALK_$MCG", true, "ADA", "MCGUFFIN", "", "$MCG", "$MCG"},
      {"TALK_$MCG_happy", true, "ADA", "MCGUFFIN", "happy", "$MCG_happy", "$MCG"},
      {"TALK_$KNI_sad_wave", true, "SIR KAY", "KNIGHT", "sad_wave", "$KNI_sad_wave", "$KNI"},
      {"TALKSYMBOLS_Nomad_x", true, "NOMAD", "Nomad", "x", "Nomad_x", "Nomad"},
      {"TALK_stranger", true, "STRANGER", "stranger", "", "stranger", "stranger"},
      // The test is exact here, though the plus filter takes any case.
      {"talk_$MCG", false, "talk_$MCG", "", "", "", ""},
      // No "_": nobody speaks.
      {"TALK", true, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto p = page(c.title, "Hi $MCG");
    EXPECT_EQ(p->isSpeech, c.speech);
    EXPECT_EQ(p->title, c.shown);
    EXPECT_EQ(p->speaker, c.speaker);
    EXPECT_EQ(p->emote, c.emote);
    EXPECT_EQ(p->orig_speaker, c.origSpeaker);
    EXPECT_EQ(p->getOrigSpeaker(), c.origSpeaker);
    EXPECT_EQ(p->orig_speaker_no_emote, c.noEmote);
    EXPECT_EQ(p->text, "Hi Ada") << "the text has its placeholders put in either way";
    EXPECT_EQ(p->orig_title, c.title);
    EXPECT_EQ(p->orig_text, "Hi $MCG");
  }
}

// The speaker heading is the name in capitals, every letter in its own: as the defender panel
// shows it.
TEST_F(TutorialEntryTest, TheSpeakerHeadingCapitalisesEveryLetter) {
  struct Case {
    const char* name;
    const char* heading;
  };
  for (const Case& c : {Case{"Mara V\u00e9l", "MARA V\u00c9L"},
                        Case{"\u00f6d\u00f6n K\u00e9r\u0151", "\u00d6D\u00d6N K\u00c9R\u0150"},
                        Case{"Stra\u00dfe", "STRA\u00dfE"}}) {
    makeParty(c.name);
    EXPECT_EQ(page("TALK_$MCG_happy")->title, c.heading) << c.name;
  }
}

TEST_F(TutorialEntryTest, SymbolsShowOnlyOutsideThePlusPass) {
  makeParty();
  for (bool plus : {false, true}) {
    // New pages are made in each round because symbols is settled when a page is built.
    hub->PLAY_PLUS = plus;
    EXPECT_EQ(page("TALKSYMBOLS_$MCG")->symbols, !plus) << plus;
    EXPECT_FALSE(page("TALK_$MCG")->symbols);
    EXPECT_FALSE(page("Plain TALKSYMBOLS")->symbols) << "not a speech page";
  }
}

TEST_F(TutorialEntryTest, PlaceholdersBecomeNamesKeysAndLineBreaks) {
  makeParty();
  auto p = page("Dear $MCG", "Press <PAUSE> to wait, <RECALL> to call back.<N>$MCG and $KNI, $BER.");
  EXPECT_EQ(p->text, "Press [SPACE] to wait, [R] to call back.\nAda and Sir Kay, $BER.")
      << "a class not in the party keeps its placeholder";
  EXPECT_EQ(p->title, "Dear $MCG") << "a plain page's title is shown as looked up";
  // Every occurrence is replaced, including ones that stand side by side.
  EXPECT_EQ(p->fixText("$MCG$MCG<N><N>"), "AdaAda\n\n");
}

TEST_F(TutorialEntryTest, WithoutAPartyTheFixedPlaceholdersAreRemoved) {
  // Made before there is a party. With no tables the placeholders are cut out, and that includes
  // <N>, so no line break is left between "for " and "and".
  auto p = page("TALK_$MCG", "Wait for $MCG<N>and <PAUSE>.");
  EXPECT_EQ(p->text, "Wait for and .");
  EXPECT_EQ(p->title, "") << "the hero's name is not known yet";
  EXPECT_FALSE(TutorialEntry::_arrays_exist);
  makeParty();
  EXPECT_TRUE(TutorialEntry::_arrays_exist) << "joining builds the tables";
  EXPECT_EQ(page("x", "$MCG")->text, "Ada");
  EXPECT_EQ(p->text, "Wait for and .") << "a page keeps the text it was made with";
}

TEST_F(TutorialEntryTest, ATableIsBuiltOnceAndAgainWhenForced) {
  makeParty();
  // These are copies, not references, so they still hold the old contents for the comparison after
  // makeArrays().
  const Texts flags = TutorialEntry::flags, things = TutorialEntry::things;
  // The two tables are read in pairs: the placeholder at one index is replaced by the text at the
  // same index in things. The four fixed entries come first and the other heroes follow as they
  // joined. The protected hero is not added a second time.
  EXPECT_EQ(flags, (Texts{"<N>", "$MCG", "<PAUSE>", "<RECALL>", "$KNI"}));
  EXPECT_EQ(things, (Texts{"\n", "Ada", "[SPACE]", "[R]", "Sir Kay"}));
  party->getHero("knight")->set_name("Renamed");
  TutorialEntry::makeArrays();
  EXPECT_EQ(TutorialEntry::things, things) << "a second build without force changes nothing";
  // Joining forces a rebuild, so the table also picks up the knight's new name, which the unforced
  // build above had left out.
  party->addCharacter(make<Character>("berserker", "Bo", "Bo", 0.0, 2, nullptr, true));
  EXPECT_EQ(TutorialEntry::flags.back(), "$BER") << "a joining hero is added";
  EXPECT_EQ(TutorialEntry::things.back(), "Bo");
  EXPECT_EQ(page("x", "$KNI")->text, "Renamed");
}

TEST_F(TutorialEntryTest, AProtectedHeroMissingKeepsEveryReplacementAtItsPlaceholder) {
  party = make<PartyData>();
  hub->party_data = party;
  party->addCharacter(knight("Kay", 3, true));
  ASSERT_EQ(TutorialEntry::flags.size(), TutorialEntry::things.size());
  // Index 1 belongs to "$MCG". It holds an empty string and is not left out, because a gap would
  // shift the later entries and "$KNI" would get the wrong text.
  EXPECT_EQ(TutorialEntry::things[1], "");
  EXPECT_EQ(page("x", "$KNI<$MCG>")->text, "Sir Kay<>");
}

TEST_F(TutorialEntryTest, AHeroNamedAsAPlaceholderIsPutInOnce) {
  makeParty("$MCG");
  // The name contains its own placeholder. Replacement must go on after the inserted text, or it
  // would find "$MCG" again without end.
  EXPECT_EQ(page("TALK_$MCG", "Hello $MCG, $MCG")->text, "Hello $MCG, $MCG");
  makeParty("<N>$KNI");
  // Placeholders are handled in table order. "$MCG!" first becomes "<N>$KNI!", then the later
  // "$KNI" is replaced, but the turn of "<N>" is already over and it stays in the text.
  EXPECT_EQ(page("x", "$MCG!")->text, "<N>Sir Kay!")
      << "later placeholders still see an earlier one's text, each once";
}

TEST_F(TutorialEntryTest, SpeakerTablesCompareExactlyOrUpperCased) {
  auto p = page("x");
  struct Case {
    const char* name;
    const char* speaker;
    const char* image;
  };
  // getSpeaker compares the name exactly, so "$ber" comes back unchanged, while getSpeakerImg
  // upper-cases it first and finds "BERSERKER". The whole name has to match: "SUPER CULTIST" has
  // entries of its own, but "super" is only upper-cased.
  const Case cases[] = {
      {"$MCG", "MCGUFFIN", "MCGUFFIN"},  {"$ber", "$ber", "BERSERKER"},
      {"$EZT", "EZTLI", "EZTLI"},        {"ash", "ash", "ASH REFUGEE"},
      {"QUAID", "$TALK_QUAID", "QUAID REFUGEE"},
      {"SUPER CULTIST", "$TALK_CULTIST", "CULTIST PRIEST"},
      {"CULTIST", "CULTIST", "CULTIST"}, {"super", "super", "SUPER"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p->getSpeaker(c.name), c.speaker) << c.name;
    EXPECT_EQ(p->getSpeakerImg(c.name), c.image) << c.name;
  }
}

TEST_F(TutorialEntryTest, PagesLookTheirKeysUpInTheUiTableAndARefreshDoesToo) {
  hub->LOCALE_DATA = make<LexiconEx>();
  hub->LOCALE_DATA->init("en-US", nullptr, true, true);
  auto p = page("$TUT_GEM_TITLE", "$TUT_GEM_TEXT");
  EXPECT_EQ(p->title, "Skill points");
  // rfind with position 0 checks only how the text begins, so the rest of the sentence may change
  // without breaking this.
  EXPECT_EQ(p->text.rfind("This hero has skill points", 0), 0u) << p->text;
  EXPECT_EQ(page("$NO_SUCH_KEY")->title, "$NO_SUCH_KEY") << "a missing text shows the key";
  p->title = "stale";
  // updateText() works from the original key and not from the shown title, which is why the stale
  // value disappears.
  p->updateText();
  EXPECT_EQ(p->title, "Skill points");
  EXPECT_EQ(p->toString(), "TutEntry{$TUT_GEM_TITLE,$TUT_GEM_TEXT}");
}

TEST_F(TutorialEntryTest, ABuildRefreshesThePartyScreensPages) {
  auto early = page("x", "Meet $MCG");
  EXPECT_EQ(early->text, "Meet ");
  auto bucket = make<TutorialBucket>("start", TutorialBucket::Pairs{},
                                     TutorialBucket::Pages{early});
  // The bucket holds the same page object as early. A build reaches pages through this hub list,
  // whereas a page outside it keeps the text it was made with.
  hub->list_party_screen_tutorials =
      std::make_shared<std::vector<Ref<TutorialBucket>>>(1, bucket);
  makeParty();
  EXPECT_EQ(early->text, "Meet Ada");
  early->destroy();
  EXPECT_FALSE(early->offset);
  EXPECT_FALSE(TutorialEntry::things.empty()) << "the class tables stay";
}

}  // namespace
}  // namespace com::corvanta::vexil
