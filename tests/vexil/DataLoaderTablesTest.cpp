/*
 * Checks the bake steps for tutorials, tips, puppets, the journal and cutscene titles against
 * small XML texts, and some of them against the shipped tables. Each test puts a text under an
 * asset path, runs a step and inspects the hub. Clearing the library's roots hides the shipped
 * tables, and adding an empty text then stands for a missing one. The steps differ in how they
 * take that: some fail with the file named, others leave empty lists.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/creatures/PuppetEntry.h"
#include "vexil/data/JournalData.h"
#include "vexil/data/OmniData.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/StructStringStringString.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

class DataLoaderTablesTest : public testing::UserFoldersFixture {
 protected:
  // Runs one entry, given as a member pointer, on a fresh loader, so nothing an earlier loader
  // held affects the outcome. The hub is shared, so what an earlier step stored there is still
  // present.
  std::string failure(void (DataLoader::*entry)()) {
    try {
      ((*make<DataLoader>(hub)).*entry)();
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "no error";
  }
  // Flattens a list to its triggers so that order, count and spelling are compared at once. The
  // list must not be null, as it is dereferenced unchecked.
  static std::vector<std::string> triggers(const OmniData::List<TutorialBucket>& list) {
    std::vector<std::string> out;
    for (const auto& b : *list) out.push_back(b->trigger);
    return out;
  }
};

TEST_F(DataLoaderTablesTest, TutorialsComeFromTheFirstOfEachSection) {
  // The stray tutorial outside any section and the second battle section must both be passed over,
  // while a tutorial without a trigger is kept with an empty one.
  addText("assets/maps/index.xml", R"(<index>
      <tutorial trigger="stray"/>
      <party_screen_data>
        <tutorial trigger="Open_Party"/>
        <tutorial/>
        <note trigger="ignored"/>
      </party_screen_data>
      <battle_screen_data><tutorial trigger="wave_1"/></battle_screen_data>
      <battle_screen_data><tutorial trigger="second"/></battle_screen_data>
    </index>)");
  // The index has no overworld section; this old entry proves that the step then empties the list
  // instead of leaving it alone.
  hub->list_overworld_tutorials = std::make_shared<std::vector<vellum::core::Ref<TutorialBucket>>>(
      1, make<TutorialBucket>("stale"));
  make<DataLoader>(hub)->bakeTutorials();
  EXPECT_EQ(triggers(hub->list_party_screen_tutorials),
            (std::vector<std::string>{"open_party", ""}));
  EXPECT_EQ(triggers(hub->list_battle_screen_tutorials), (std::vector<std::string>{"wave_1"}));
  EXPECT_EQ(triggers(hub->list_overworld_tutorials), (std::vector<std::string>{}));
  EXPECT_FALSE(hub->list_party_screen_tutorials->at(0)->locked);
}

TEST_F(DataLoaderTablesTest, WithoutAMapIndexTheListsAreEmpty) {
  library->roots.clear();
  make<DataLoader>(hub)->bakeTutorials();
  for (const auto* list : {&hub->list_battle_screen_tutorials, &hub->list_overworld_tutorials,
                           &hub->list_party_screen_tutorials}) {
    // The lists must exist even when there is nothing to read, so that code walking them needs no
    // null check.
    ASSERT_TRUE(*list);
    EXPECT_TRUE((*list)->empty());
  }
}

TEST_F(DataLoaderTablesTest, TipsKeepTheirCaseAndDuplicates) {
  addText("assets/xml/tips.xml", R"(<tips>
      <tip title="BIG TITLE" text="Body"/>
      <tip title="BIG TITLE" text="Body"/>
      <tip text="only text"/>
      <hint title="no"/>
    </tips>)");
  make<DataLoader>(hub)->bakeTips();
  ASSERT_EQ(hub->list_tips->size(), 3u);
  EXPECT_EQ(hub->list_tips->at(0)->a, "BIG TITLE");
  EXPECT_EQ(hub->list_tips->at(1)->b, "Body");
  // The title goes to a and the text to b; a tip lacking its title is kept with an empty one.
  EXPECT_EQ(hub->list_tips->at(2)->a, "");
  EXPECT_EQ(hub->list_tips->at(2)->b, "only text");

  library->roots.clear();
  addText("assets/xml/tips.xml", "");
  EXPECT_EQ(failure(&DataLoader::bakeTips),
            "assets/xml/tips.xml: the data table \"tips\" is missing");
}

TEST_F(DataLoaderTablesTest, PuppetsAreOptionalAndLeaveTheCurrentTable) {
  addText("assets/xml/puppet.xml", R"(<puppets>
      <puppet id="Hero" graphic="Knight" skin="Blue" colors="0xff0000, #00ff00"/>
      <puppet name="Guard" id="other" graphic="g"/>
      <show name="x"/>
    </puppets>)");
  addText("assets/xml/tips.xml", "<tips/>");
  auto loader = make<DataLoader>(hub);
  // Tips go first to leave their table as the current one; the puppets' step must then read its
  // own without replacing it.
  loader->bakeTips();
  loader->bakePuppets();
  EXPECT_EQ(loader->myXML.name(), "tips");
  const auto& list = *hub->list_puppets;
  ASSERT_EQ(list.size(), 2u);
  // The id serves as the name only when there is no name: "Hero" becomes "hero", while the second
  // puppet takes "Guard" over "other". Graphic and skin keep their case.
  EXPECT_EQ(list[0]->name, "hero");
  EXPECT_EQ(list[0]->graphic, "Knight");
  EXPECT_EQ(list[0]->skin, "Blue");
  ASSERT_TRUE(list[0]->colors);
  // Both hex prefixes are accepted and full alpha is added, so 0xff0000 becomes 0xffff0000.
  EXPECT_EQ(*list[0]->colors, (std::vector<uint32_t>{0xffff0000u, 0xff00ff00u}));
  EXPECT_EQ(list[1]->name, "guard");
  // No colors attribute gives null, not an empty list.
  EXPECT_EQ(list[1]->colors, nullptr);

  // The first colour is valid; the second alone is enough to stop the step.
  addText("assets/xml/puppet.xml", R"(<p><puppet name="a" colors="0xff0000,mud"/></p>)");
  EXPECT_EQ(failure(&DataLoader::bakePuppets),
            "assets/xml/puppet.xml: U.parseHex() unable to parse hex String mud");

  // Unlike the tips, a missing puppet table is no error and gives an empty list.
  library->roots.clear();
  addText("assets/xml/puppet.xml", "");
  make<DataLoader>(hub)->bakePuppets();
  ASSERT_TRUE(hub->list_puppets);
  EXPECT_TRUE(hub->list_puppets->empty());
}

TEST_F(DataLoaderTablesTest, TheJournalReadsItsStylesThenItsPages) {
  addText("assets/xml/journal_style.xml", R"(<s><styles>
      <text id="Body"><size value="14"/></text>
      <link id="topic"/>
      <frame id="x"/>
    </styles></s>)");
  addText("assets/xml/journal.xml", R"(<j>
      <entry category="Bestiary" page="Index" position="2"/>
      <entry category="bestiary" page="index" position="1"/>
      <entry page="alone"/>
    </j>)");
  // This step goes on to read the pages as well, so both texts have to be in place before the
  // call.
  make<DataLoader>(hub)->bakeJournalStyle();
  auto journal = hub->journalData;
  ASSERT_TRUE(journal);
  // Text and link elements become styles; the frame is dropped without an error.
  EXPECT_EQ(journal->styles->size(), 2u);
  EXPECT_TRUE(journal->getStyle("text", "body"));
  EXPECT_TRUE(journal->getStyle("link", "topic"));
  EXPECT_FALSE(journal->getStyle("frame", "x"));
  EXPECT_EQ(journal->entries->size(), 2u);
  // Pages are keyed by lower-cased category and page. The first two entries both become
  // "bestiary:index" and the later one wins, which is why position is 1 and only two entries
  // remain.
  EXPECT_EQ(journal->getEntry("bestiary:index").attribute("position"), "1");
  EXPECT_TRUE(journal->getEntry(":alone"));
  // The lookup does not lower-case its argument, so callers must pass the key in lower case.
  EXPECT_FALSE(journal->getEntry("Bestiary:Index"));
  journal->destroy();
  EXPECT_EQ(journal->styles, nullptr);
  EXPECT_EQ(journal->entries, nullptr);

  // A colour that is not one stops the step with the file and the link style named.
  library->roots.clear();
  addText("assets/xml/journal_style.xml",
          R"(<s><styles><link id="Visited"><color id="new" value="teal-ish"/></link></styles></s>)");
  EXPECT_EQ(failure(&DataLoader::bakeJournalStyle),
            "assets/xml/journal_style.xml: link style \"visited\": \"teal-ish\" is not a colour");
  EXPECT_FALSE(hub->journalData->getStyle("link", "visited"));

  // Without the pages the step fails after the styles are in place.
  library->roots.clear();
  addText("assets/xml/journal_style.xml", R"(<s><styles><text id="body"/></styles></s>)");
  addText("assets/xml/journal.xml", "");
  EXPECT_EQ(failure(&DataLoader::bakeJournalStyle),
            "assets/xml/journal.xml: the data table \"journal\" is missing");
  ASSERT_TRUE(hub->journalData);
  EXPECT_TRUE(hub->journalData->styles);
  // After such a failure the entries are null, not merely empty.
  EXPECT_FALSE(hub->journalData->entries);
}

TEST_F(DataLoaderTablesTest, CutsceneTitles) {
  addText("assets/xml/scenes/scripts.xml", R"(<scripts>
      <scene name="Intro"><line text="Hello"/></scene>
      <scene name="Gate" title="The Gate" act="ACT_1"/>
      <chapter name="no"/>
    </scripts>)");
  make<DataLoader>(hub)->bakeCutscenes();
  const auto& list = *hub->list_cutscene_titles;
  ASSERT_EQ(list.size(), 2u);
  // The name, title and act are lower-cased and joined by colons; missing ones leave their place
  // empty, as in "{intro::}".
  EXPECT_EQ(list[0]->toString(), "{intro::}");
  EXPECT_EQ(list[1]->toString(), "{gate:the gate:act_1}");
}

TEST_F(DataLoaderTablesTest, ATableOfTooManyRecordsIsRefused) {
  std::string text = "<tips>";
  // Counting from 0 up to and including 65536 makes 65537 tips, one more than the limit.
  for (int i = 0; i <= 65536; ++i) text += "<tip/>";
  addText("assets/xml/tips.xml", text + "</tips>");
  EXPECT_EQ(failure(&DataLoader::bakeTips),
            "assets/xml/tips.xml: tips holds more than 65536 tip elements");
  // The step fails before it stores anything, so the hub has no partial list.
  EXPECT_EQ(hub->list_tips, nullptr);
}

TEST_F(DataLoaderTablesTest, TheShippedMapIndexHasABattleTutorial) {
  make<DataLoader>(hub)->bakeTutorials();
  EXPECT_FALSE(hub->list_battle_screen_tutorials->empty());
}

TEST_F(DataLoaderTablesTest, TheShippedTables) {
  auto loader = make<DataLoader>(hub);
  loader->bakeTips();
  loader->bakeJournalStyle();
  loader->bakePuppets();
  // These counts follow the shipped tables and have to change along with them.
  EXPECT_EQ(hub->list_tips->size(), 3u);
  EXPECT_EQ(hub->journalData->styles->size(), 4u);
  EXPECT_EQ(hub->journalData->entries->size(), 3u);
  ASSERT_EQ(hub->list_puppets->size(), 2u);
  EXPECT_EQ(hub->list_puppets->at(0)->name, "brannoc");
}

}  // namespace
}  // namespace com::corvanta::vexil
