// The save document's writer: the committed save of today's format, the sections and their
// groups in order, the value encodings, the battle results of a site, the preconditions that
// fail a save, the characters no XML reader takes, and the version status of a document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SaveGameFixture.h"
#include "TestFiles.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameInfo.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using testfiles::readAll;
using testfiles::writeAll;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// Keeps document order and repeats, so one comparison with a literal list checks which elements
// are there, how many there are and how they are ordered.
std::vector<std::string> names(const std::vector<XmlElement>& elements) {
  std::vector<std::string> out;
  for (const auto& e : elements) out.push_back(e.name());
  return out;
}

// Each pearl of a progress section as "level diff status" (or "level started" and the like).
std::vector<std::string> pearls(const XmlElement& section) {
  std::vector<std::string> out;
  // Direct children alone are read: the pearl elements nested under visible_pearls and
  // disabled_pearls do not show up in the result.
  for (const auto& p : section.elements("pearl")) {
    // A missing id becomes "?", which keeps it apart from an empty id: that one gives a line
    // beginning with a space, such as " medium perfect".
    std::string line = p.optionalAttribute("id").value_or("?");
    for (const char* a : {"diff", "status"})
      if (auto v = p.optionalAttribute(a)) line += " " + *v;
    // These two are checked for presence and their name goes into the line, whatever value they
    // hold: the town entry for mill reads "mill town_started".
    for (const char* a : {"town_started", "started"})
      if (p.hasAttribute(a)) line += std::string(" ") + a;
    out.push_back(line);
  }
  return out;
}

// Runs the writer in two ways: through Main into a slot file below the fixture's root, whose bytes
// slotFile lets a test read back, or straight through SaveDocument, where a test looks at the
// elements without a file.
class SaveDocumentTest : public testing::SaveGameFixture {
 protected:
  void SetUp() override {
    SaveGameFixture::SetUp();
    saves = root / "saves";
    setPaths(saves.string() + "/", "");
    GameInfo::GAME_NUMBER = 1;
  }
  // Main takes the progress before the party, while SaveDocument::generateSaveXML takes the party
  // first. The first-pass and second-pass records have the same types, so swapping a pair here
  // would still compile and put them into each other's sections.
  bool writeSlot(int32_t slot, const Game& g) {
    return Main::writeSave(slot, g.progress, g.party, g.bonus, g.journal, g.plusProgress,
                           g.plusBonus, g.plusJournal, g.layout);
  }
  // Slot 1 is SAVE_SLOT_1.evg. The name has to match the one Main::writeSave uses, since the tests
  // compare the bytes found at this path.
  fs::path slotFile(int32_t slot) const {
    return saves / ("SAVE_SLOT_" + std::to_string(slot) + ".evg");
  }
  fs::path saves;
};

// The slot the fixture game writes is the committed save, byte for byte. A change of the
// document's form raises GameInfo::VERSION_STRING and adds a save of the new form beside this one
// (which the readers' tests keep reading); EV_REWRITE_SAVE=1 rewrites it, for a change that
// keeps the form.
TEST_F(SaveDocumentTest, TheFixtureGameWritesTheCommittedSaveOfTodaysFormat) {
  ASSERT_TRUE(writeSlot(1, fixtureGame()));
  // The raw bytes are compared, not parsed elements, so a change in whitespace, attribute order or
  // number printing fails here even where a reader would not notice it.
  const std::string written = readAll(slotFile(1));
  const fs::path committed = fs::path(EV_SOURCE_DIR) / "tests/data/saves/current.evg";
  // An unset variable gives a null pointer, so the pointer is tested before a string is made from
  // it. A value other than exactly "1", such as "0" or "true", goes on to the comparison.
  if (const char* rewrite = std::getenv("EV_REWRITE_SAVE");
      rewrite && std::string(rewrite) == "1") {
    // This writes into the source tree. The skip after it keeps a rewriting run from counting as a
    // pass, because nothing was compared.
    writeAll(committed, written);
    GTEST_SKIP() << "rewrote " << committed;
  }
  ASSERT_TRUE(fs::exists(committed)) << committed << " is missing (EV_REWRITE_SAVE=1 writes it)";
  EXPECT_EQ(written, readAll(committed));
  // Searching backwards from position 0 can match at the very start or not at all, so a result of
  // 0 means that the text begins with these lines.
  EXPECT_EQ(written.rfind("<data>\n\t<engine name=\"evig1\" version=\"2.0.5\" />\n", 0), 0u)
      << "no declaration, one element a line, one tab a level";
}

TEST_F(SaveDocumentTest, TheRootHoldsEverySectionInTheDocumentsOrder) {
  auto data = dataOf(fixtureGame());
  // The journal stands twice, first pass before second, told apart by the plus attribute. Code
  // that takes the single element "journal" from a full save therefore has to say which one it
  // means.
  EXPECT_EQ(
      names(data.elements()),
      (std::vector<std::string>{"engine", "game", "version", "party", "progress", "settings",
                                "inventory", "bonus_progress", "progress_plus",
                                "bonus_progress_plus", "journal", "journal", "battle_layout"}));
  EXPECT_EQ(data.element("engine").attribute("name"), "evig1");
  EXPECT_EQ(data.element("engine").attribute("version"), "2.0.5");
  EXPECT_EQ(data.element("game").attribute("name"), "EV1");
  EXPECT_EQ(data.element("version").attribute("number"), GameInfo::VERSION_STRING);
  // The line above follows the constant; this one pins its value, so raising the version fails
  // here on purpose and reminds whoever does it of the committed save and of the cases below that
  // spell out 0.0.0.
  EXPECT_EQ(GameInfo::VERSION_STRING, "0.0.0");
  auto journals = data.elements("journal");
  EXPECT_EQ(journals[0].attribute("plus"), "false");
  EXPECT_EQ(journals[0].element("content_unlocked").elements().size(), 2u);
  EXPECT_EQ(journals[1].attribute("plus"), "true");
  EXPECT_EQ(journals[1].element("content_unlocked").elements()[0].attribute("id"), "site_glade");
  EXPECT_EQ(data.element("battle_layout").attribute("difficulty"), "medium");

  auto settings = data.element("settings");
  EXPECT_EQ(settings.attribute("xp"), "1.5");
  EXPECT_EQ(settings.attribute("gold"), "0.75");
  EXPECT_EQ(settings.attribute("fail"), "0.5");
  EXPECT_EQ(settings.attribute("hero_mode"), "true");

  auto inventory = data.element("inventory");
  EXPECT_EQ(inventory.attribute("gold"), "1500");
  EXPECT_EQ(inventory.attribute("gold_spent"), "420");
  std::vector<std::string> items;
  // An item without an owner still has the attribute, but empty, which leaves the trailing space
  // in "weapon sword 1 ".
  for (const auto& item : inventory.elements("item"))
    items.push_back(item.attribute("_class") + " " + item.attribute("type") + " " +
                    item.attribute("level") + " " + item.attribute("owner"));
  EXPECT_EQ(items, (std::vector<std::string>{"weapon sword 3 knight_bran", "weapon sword 1 ",
                                             "armor mail 2 mage_eryn", "accessory ring 1 "}));

  auto bonus = data.element("bonus_progress").elements("entry");
  ASSERT_EQ(bonus.size(), 1u);
  EXPECT_EQ(bonus[0].attribute("level_id"), "ford");
  auto feats = bonus[0].elements("achievement");
  ASSERT_EQ(feats.size(), 2u);
  // attributes() gives the pairs in written order, so comparing the whole list also fixes the
  // order of the attributes and shows that there are no further ones.
  EXPECT_EQ(feats[0].attributes(),
            (std::vector<std::pair<std::string, std::string>>{
                {"achieved", "true"}, {"value", "7"}, {"type", "kill_wave"}, {"criteria", "5"}}));
  EXPECT_EQ(feats[1].attribute("achieved"), "false");
  EXPECT_EQ(data.element("bonus_progress_plus").element("entry").attribute("level_id"), "glade");
}

TEST_F(SaveDocumentTest, ThePartyWritesTheHeroTheClassesInOrderAndTheHiddenClasses) {
  auto party = dataOf(fixtureGame()).element("party");
  auto entries = party.elements();
  // The protected hero has a class entry of its own ahead of the listed classes, so the entries of
  // list_classes begin at index 1.
  ASSERT_EQ(names(entries), (std::vector<std::string>{"class_entry", "class_entry", "class_entry",
                                                      "plus_classes_hidden"}));
  EXPECT_EQ(entries[0].attribute("value"), "mcguffin");
  EXPECT_EQ(entries[0].element("character").attribute("name"), "Aldra");
  EXPECT_EQ(entries[1].attribute("value"), "knight");
  EXPECT_EQ(entries[1].elements("character").size(), 2u);
  EXPECT_EQ(entries[2].attribute("value"), "mage");
  EXPECT_EQ(entries[3].element("_class").attribute("id"), "mage");

  auto bran = entries[1].elements("character")[0];
  // The values are compared after parsing, so the expected name is the plain text and the escaping
  // has been undone by then.
  EXPECT_EQ(bran.attributes(),
            (std::vector<std::pair<std::string, std::string>>{{"handle", "bran"},
                                                              {"name", "Bran \"the Bold\" & <Co>"},
                                                              {"sex", "m"},
                                                              {"hero", "true"}}))
      << "quotes, ampersands and angle brackets come back as written";
  EXPECT_EQ(names(bran.elements()),
            (std::vector<std::string>{"info", "skills", "colors", "target"}));
  EXPECT_EQ(bran.element("info").attribute("level"), "7");
  EXPECT_EQ(bran.element("info").attribute("xp"), "2048") << "as the reading takes it, whole";
  EXPECT_EQ(bran.element("skills").attribute("points"), "3");
  // Each skill becomes "type id level", so the comparison covers the order across attacks and
  // passives and not just which skills are there.
  std::vector<std::string> skills;
  for (const auto& s : bran.element("skills").elements("skill"))
    skills.push_back(s.attribute("type") + " " + s.attribute("id") + " " + s.attribute("level"));
  EXPECT_EQ(skills,
            (std::vector<std::string>{"attack slash 2", "attack bash 1", "passive guard 1"}))
      << "attacks first, each at its position in the class's tree, unlearned ones left out";
  auto target = bran.element("target");
  // The priority goes into the attribute "default", and the flags are written as the words true
  // and false, the unset ones too.
  EXPECT_EQ(target.attributes(),
            (std::vector<std::pair<std::string, std::string>>{{"default", "strongest"},
                                                              {"chance", "true"},
                                                              {"effect", "false"},
                                                              {"cheap", "true"},
                                                              {"boss", "false"}}))
      << "the bulldog flag is not part of the document";

  // The second knight has the optional parts unset: the colors element is still written but has no
  // children, and the missing priority becomes the word "null", not an empty or absent attribute.
  auto cadoc = entries[1].elements("character")[1];
  EXPECT_EQ(cadoc.element("info").attribute("xp"), "0");
  EXPECT_FALSE(cadoc.element("colors").hasChildNodes()) << "no colour list";
  EXPECT_EQ(cadoc.element("target").attribute("default"), "null") << "an unset priority";
  EXPECT_EQ(cadoc.element("target").attribute("boss"), "true");
}

TEST_F(SaveDocumentTest, ColoursAreEightUpperCaseDigitsFromAlphaToBlue) {
  // The small values check that leading zeros are kept, and those with the top bit set would come
  // out negative if they were printed as signed numbers.
  const std::vector<std::pair<uint32_t, std::string>> cases = {
      {0xFF112233, "0xFF112233"}, {0x00ABCDEF, "0x00ABCDEF"}, {0x80FEDCBA, "0x80FEDCBA"},
      {0x00000000, "0x00000000"}, {0xFFFFFFFF, "0xFFFFFFFF"}, {0x7F0000FF, "0x7F0000FF"}};
  auto save = character("knight", "bran", "Bran");
  save->_colors = std::make_shared<std::vector<kite::util::KtColor>>();
  for (const auto& [value, text] : cases) save->_colors->push_back(kite::util::KtColor(value));
  // The writer is given the class record as well as the character, so a single character can be
  // checked without building a party around it.
  auto colors = SaveDocument::getXML_character(save, PartyData::requireCharacterClass("knight"))
                    .element("colors");
  auto written = colors.elements("color");
  // This stops the test on a mismatch, as the loop below indexes the written elements by the
  // position of the case.
  ASSERT_EQ(written.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(written[i].attribute("value"), cases[i].second) << std::hex << cases[i].first;
}

// A level belongs to the tree slot at the same position in its list. With attack levels 0, 4, 1
// the first skill is unlearned, the 4 falls on the tree's empty slot and the 1 on bash, which
// leaves "attack bash 1".
TEST_F(SaveDocumentTest, SkillsFollowTheClassTreeAndSkipUnlearnedEmptyAndMissingSlots) {
  struct Case {
    const char* what;
    std::vector<int32_t> attacks, passives;
    std::vector<std::string> skills;
  };
  // The level lists may be shorter or longer than the tree's. Levels 2, 0 leave the third attack
  // slot without a level and it is not written; in 1, 0, 0, 5 the 5 has no slot to belong to and
  // is dropped. A negative level counts as unlearned.
  const std::vector<Case> cases = {
      {"attack levels 2 and 0 and one passive", {2, 0}, {1}, {"attack slash 2", "passive guard 1"}},
      {"the tree's empty slot gives nothing", {0, 4, 1}, {}, {"attack bash 1"}},
      {"levels past the tree's lists",
       {1, 0, 0, 5},
       {0, 2, 3},
       {"attack slash 1", "passive rally 2"}},
      {"a negative level", {-1}, {-3}, {}},
      {"nothing learned", {}, {}, {}},
  };
  for (const auto& c : cases) {
    auto save = character("knight", "k", "K", c.attacks, c.passives);
    auto skills = SaveDocument::getXML_character(save, PartyData::requireCharacterClass("knight"))
                      .element("skills");
    std::vector<std::string> got;
    for (const auto& s : skills.elements("skill"))
      got.push_back(s.attribute("type") + " " + s.attribute("id") + " " + s.attribute("level"));
    EXPECT_EQ(got, c.skills) << c.what;
  }
}

TEST_F(SaveDocumentTest, ClassEntriesTakeTheirOwnClassAndFallBackOnTheOtherClassesList) {
  auto party = heroOnly();
  // The order of this list is the order of the entries: the hero's comes first, then the mage at
  // index 1 and the knight at index 2.
  party->list_classes =
      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"mage", "knight"});
  // No list for the mage: the other classes' list stands in, and only its mage is written.
  party->map_character_saves["list_otherclasses"] =
      std::make_shared<PartySaveData::Saves>(PartySaveData::Saves{
          character("knight", "stray", "Stray"), character("mage", "lyra", "Lyra")});
  // A knight's list holding a mage: the mage is left out of the knight's entry.
  party->map_character_saves["knight"] = std::make_shared<PartySaveData::Saves>(
      PartySaveData::Saves{character("mage", "odd", "Odd"), character("knight", "bran", "Bran")});
  // Both rules show in this one document: a class with no list of its own borrows the shared one,
  // and whichever list is used, characters of a different class are filtered out.
  auto entries = SaveDocument::addXML_party(party).elements("class_entry");
  ASSERT_EQ(entries.size(), 3u);
  auto handles = [](const XmlElement& entry) {
    std::vector<std::string> out;
    for (const auto& c : entry.elements("character")) out.push_back(c.attribute("handle"));
    return out;
  };
  EXPECT_EQ(handles(entries[1]), std::vector<std::string>{"lyra"});
  // The knight has a list of his own, so the shared list is not looked at for him: "stray" is a
  // knight but is not added.
  EXPECT_EQ(handles(entries[2]), std::vector<std::string>{"bran"});

  // With the shared list gone too, the mage has nowhere to come from. The entry itself stays, so
  // the order of the classes survives in the document.
  party->map_character_saves.erase("list_otherclasses");
  entries = SaveDocument::addXML_party(party).elements("class_entry");
  EXPECT_EQ(entries[1].attribute("value"), "mage");
  EXPECT_FALSE(entries[1].hasChildNodes()) << "neither list: an entry without children";

  // A hero of another class would leave the hero's entry empty, which the party reader
  // refuses with the whole slot: the writer refuses it instead.
  party->mcguffin = character("knight", "bran", "Bran");
  // The rest of the party is unchanged and was written a moment ago, so the error comes from the
  // hero's class alone.
  EXPECT_THROW(SaveDocument::addXML_party(party), vellum::core::Error);
}

TEST_F(SaveDocumentTest, TheHiddenClassListIsWrittenWhenThereIsOneEvenEmpty) {
  auto party = heroOnly();
  // A null list and an empty one are different states: null leaves the element out, and an empty
  // list writes the element without children.
  EXPECT_FALSE(SaveDocument::addXML_party(party).hasElement("plus_classes_hidden")) << "no list";
  party->plus_classes_hidden = std::make_shared<std::vector<std::string>>();
  auto hidden = SaveDocument::addXML_party(party).element("plus_classes_hidden");
  EXPECT_FALSE(hidden.hasChildNodes()) << "an empty list";
  party->plus_classes_hidden->assign({"mage", "knight"});
  hidden = SaveDocument::addXML_party(party).element("plus_classes_hidden");
  EXPECT_EQ(hidden.elements("_class")[1].attribute("id"), "knight");
}

TEST_F(SaveDocumentTest, AProgressSectionIsEmptyUntilASiteTimeACutsceneOrAFeatureShows) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each one sets a
    // single field on a progress that is otherwise empty.
    void (*fill)(GameProgress&);
    // The names of the elements expected ahead of the fixed groups. They exist when there is data
    // for them, as the cutscene element does here, while the groups from info on are written even
    // when empty.
    std::vector<std::string> before;
  };
  const std::vector<Case> cases = {
      {"one visible site", [](GameProgress& p) { p.visiblePearls = {2}; }, {}},
      {"play time", [](GameProgress& p) { p.secPlayed = 0.5; }, {}},
      {"a watched cutscene", [](GameProgress& p) { p.list_cutscenes = {"intro"}; }, {"cutscene"}},
      {"a shown feature", [](GameProgress& p) { p.list_features_shown = {"journal"}; }, {}},
  };
  auto progress = emptyProgress();
  // What the emptiness test does not look at is not written either.
  progress->pearlCasualProgress = {result(0, 2)};
  // Together with the casual result and the hidden feature, this makes three filled fields that
  // still leave the section empty. A test that wants results written has to set something else as
  // well, such as a visible site.
  progress->townsStarted = {"mill"};
  progress->list_features_hidden = {"shop"};
  EXPECT_FALSE(SaveDocument::addXML_progress(progress).hasChildNodes());
  // The suffix is added to the element's name, which is how the second pass gets a section of its
  // own from the same method.
  EXPECT_EQ(SaveDocument::addXML_progress(progress, "_plus").name(), "progress_plus");
  for (const auto& c : cases) {
    auto p = emptyProgress();
    c.fill(*p);
    auto section = SaveDocument::addXML_progress(p);
    // For the watched cutscene the full list is cutscene, info, hidden, shown and so on up to
    // visible_pearls; for the other three cases it begins with info.
    std::vector<std::string> groups = c.before;
    for (const char* g : {"info", "hidden", "shown", "you_gots", "ignore", "connections",
                          "disabled_pearls", "triggers", "visible_pearls"})
      groups.push_back(g);
    EXPECT_EQ(names(section.elements()), groups) << c.what << ": every group, the empty ones too";
  }
}

TEST_F(SaveDocumentTest, TheProgressGroupsComeInTheirOrderWithTheirValues) {
  auto section = dataOf(fixtureGame()).element("progress");
  auto all = section.elements();
  // Runs of the same name are folded into one: two plot elements in a row count once. The name
  // cutscene still comes up twice because town_cutscene_unlocked stands between the two runs.
  std::vector<std::string> order;
  for (const auto& e : all)
    if (order.empty() || order.back() != e.name()) order.push_back(e.name());
  EXPECT_EQ(order, (std::vector<std::string>{"plot", "pearl", "cutscene", "town_cutscene_unlocked",
                                             "cutscene", "info", "hidden", "shown", "you_gots",
                                             "ignore", "connections", "disabled_pearls", "triggers",
                                             "visible_pearls"}));
  EXPECT_EQ(section.elements("plot")[1].attributes(),
            (std::vector<std::pair<std::string, std::string>>{{"id", "side"}, {"next", "none"}}));
  // Results come first, then the started towns, then the started sites. The ford appears in both
  // kinds, once for each thing recorded about it.
  EXPECT_EQ(pearls(section),
            (std::vector<std::string>{"ford medium pass", "ford easy perfect", "glade casual pass",
                                      "tower hard pass", "mill town_started", "ford started",
                                      "glade started"}));
  std::vector<std::string> scenes;
  // The id is put first and the other attributes follow in written order. This shows the two runs:
  // watched scenes before the town's unlocked scene, and started ones after it.
  for (const auto& c : section.elements("cutscene")) {
    std::string line = c.attribute("id");
    for (const auto& [name, value] : c.attributes())
      if (name != "id") line += " " + name + "=" + value;
    scenes.push_back(line);
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{
                        "intro watched=true", "ford_show watched=true puppet_show=true",
                        "bridge_scene started=true", "glade_show started=true puppet_show=true"}));
  EXPECT_EQ(
      section.element("town_cutscene_unlocked").attributes(),
      (std::vector<std::pair<std::string, std::string>>{{"town", "mill"}, {"scene", "mill_talk"}}));
  auto info = section.element("info");
  // The play time keeps its fraction, while the date is printed in full digits; an exponent or a
  // decimal part would fail the comparison.
  EXPECT_EQ(info.attributes(),
            (std::vector<std::pair<std::string, std::string>>{{"currPos", "2"},
                                                              {"time_played", "3725.5"},
                                                              {"date", "1767225600500"},
                                                              {"timezone", "1767225600500"},
                                                              {"percent", "37.5"}}))
      << "milliseconds as a whole number, timezone equal to date";
  EXPECT_EQ(section.element("shown").elements("feature")[1].attribute("id"), "party:hero@2");
  EXPECT_EQ(section.element("hidden").element("feature").attribute("id"), "shop");
  EXPECT_EQ(section.element("you_gots").element("you_got").attributes(),
            (std::vector<std::pair<std::string, std::string>>{
                {"a", "spell"}, {"b", "spark"}, {"pending", "true"}}));
  auto ignored = section.element("ignore").elements("plot");
  ASSERT_EQ(ignored.size(), 1u);
  EXPECT_EQ(ignored[0].attribute("id"), "side");
  auto links = section.element("connections").elements("link");
  ASSERT_EQ(links.size(), 2u);
  // The link holds its site indexes and the level ids they stand for: 2 is glade and 3 is tower in
  // the fixture's site list.
  EXPECT_EQ(links[1].attributes(),
            (std::vector<std::pair<std::string, std::string>>{
                {"a", "2"}, {"b", "3"}, {"a_str", "glade"}, {"b_str", "tower"}}));
  EXPECT_EQ(section.element("disabled_pearls").element("pearl").attribute("id"), "tower");
  EXPECT_EQ(section.element("triggers").element("trigger").attributes(),
            (std::vector<std::pair<std::string, std::string>>{{"id", "bell"}, {"value", "rung"}}));
  auto visible = section.element("visible_pearls").elements("pearl");
  ASSERT_EQ(visible.size(), 4u);
  EXPECT_EQ(visible[1].attribute("id"), "mill");
  // An index of -1 is a case of its own. Other indexes outside the site list, such as -2 or 7, do
  // get an id attribute, with an empty value.
  EXPECT_TRUE(visible[3].attributes().empty()) << "a visible -1 is a pearl without attributes";
}

TEST_F(SaveDocumentTest, SiteIndexesPastTheSiteListWriteEmptyLevelIds) {
  auto p = emptyProgress();
  p->visiblePearls = {7, -2, 3};
  // A link keeps the numbers even when no site belongs to them, so -1 and 9 are written as they
  // are and just the two names turn out empty.
  p->pearlConnections = {result(-1, 9)};
  auto section = SaveDocument::addXML_progress(p);
  auto visible = section.element("visible_pearls").elements("pearl");
  EXPECT_EQ(visible[0].attribute("id"), "");
  EXPECT_EQ(visible[1].attribute("id"), "");
  EXPECT_EQ(visible[2].attribute("id"), "tower");
  auto link = section.element("connections").element("link");
  EXPECT_EQ(link.attribute("a"), "-1");
  EXPECT_EQ(link.attribute("a_str"), "");
  EXPECT_EQ(link.attribute("b_str"), "");
}

// One site's statuses per difficulty (-1: no entry in that list) and the pearls written.
TEST_F(SaveDocumentTest, ASitesResultsWriteItsPassWhenHarderThanItsPerfectThenItsPerfect) {
  // In each case the hardest pass and the hardest perfect are looked for, and the pass is written
  // if its difficulty is harder. In the first case the pass is on hard and the perfect on medium,
  // so both are written; in the second the easy pass lies below the hard perfect and is dropped.
  struct Case {
    const char* what;
    // A -1 means that the list has no entry for the site, and 0 an entry without a result. Neither
    // gives a pearl, but a casual 0 is enough for the site to be found, as the last case shows
    // against the one before it.
    int casual, easy, medium, hard;
    std::vector<std::string> written;
  };
  const std::vector<Case> cases = {
      {"hard passed, medium perfect", 1, 2, 2, 1, {"glade hard pass", "glade medium perfect"}},
      {"hard perfect beside an easy pass", 0, 1, 0, 2, {"glade hard perfect"}},
      {"casual 2, easy 1, medium 0", 2, 1, 0, -1, {"glade easy pass", "glade casual perfect"}},
      {"status 0 everywhere", 0, 0, 0, 0, {}},
      {"a casual pass alone", 1, -1, -1, -1, {"glade casual pass"}},
      {"a status above 2 counts as perfect", 3, -1, -1, -1, {"glade casual perfect"}},
      {"passes on each: the hardest", 1, 1, 1, -1, {"glade medium pass"}},
      // The casual list names the sites: a result the game books also books the easier
      // difficulties, and the reader carries one down, so none stands on a harder list alone.
      {"medium alone", -1, -1, 1, -1, {}},
      {"hard with a casual entry of 0", 0, -1, -1, 2, {"glade hard perfect"}},
  };
  for (const auto& c : cases) {
    auto p = emptyProgress();
    // The visible site makes the section count as non-empty. Results alone do not, so without this
    // line the cases that expect pearls would get none.
    p->visiblePearls = {2};
    // Results are booked for site 2, which is glade, and a negative status adds nothing to the
    // list.
    auto book = [&](std::vector<Ref<StructIntIntPair>>& list, int status) {
      if (status >= 0) list.push_back(result(2, status));
    };
    book(p->pearlCasualProgress, c.casual);
    book(p->pearlEasyProgress, c.easy);
    book(p->pearlMedProgress, c.medium);
    book(p->pearlHardProgress, c.hard);
    EXPECT_EQ(pearls(SaveDocument::addXML_progress(p)), c.written) << c.what;
  }
}

TEST_F(SaveDocumentTest, SitesComeOnePositionOfTheCasualListAtATime) {
  auto p = emptyProgress();
  // This visible site is here for the emptiness test; the pearls expected below come from the
  // result lists.
  p->visiblePearls = {0};
  // Position by position: site 2 gives the glade's casual pass, the null is skipped, and site 0
  // gives the ford's easy perfect. Site 2 again repeats its first status, 1, and not the 2
  // standing here. Site 9 has its perfect on medium and no name. Sites 1 and 3 are on harder lists
  // alone and give nothing.
  p->pearlCasualProgress = {result(2, 1), nullptr, result(0, 1), result(2, 2), result(9, 1)};
  p->pearlEasyProgress = {result(3, 1), result(0, 2)};
  p->pearlHardProgress = {result(1, 2), result(3, 2)};
  p->pearlMedProgress = {result(9, 2)};
  // A site id the site list lacks is written with an empty level id; sites the casual list
  // does not hold are not written.
  EXPECT_EQ(pearls(SaveDocument::addXML_progress(p)),
            (std::vector<std::string>{"glade casual pass", "ford easy perfect", "glade casual pass",
                                      " medium perfect"}))
      << "each position once, a site's first entry of each list counts";
}

// A result written by hand on medium alone (as the game never books it) is carried down as it
// is read, so the next save writes it and the read after that gives the same lists.
TEST_F(SaveDocumentTest, AHandWrittenMediumResultSurvivesReadingWritingAndReading) {
  // With medium the result has to reach the easy and casual lists and leave the hard one without
  // an entry; with hard it has to reach all four.
  for (const char* diff : {"medium", "hard"}) {
    SCOPED_TRACE(diff);
    auto section = XmlElement::parse(std::string("<data><progress><info time_played=\"5\"/>"
                                                 "<pearl id=\"glade\" diff=\"") +
                                     diff +
                                     "\" status=\"pass\"/><hidden/><shown/><you_gots/><ignore/>"
                                     "</progress></data>",
                                     "save")
                       .element("data");
    auto first = make<GameProgress>();
    first->fromXML(section);
    // Makes sure that the section is written, whatever the reading took from the info element.
    first->visiblePearls = {0};
    // addXML_progress gives the progress element alone, while fromXML looks for it inside a data
    // element, so the printed text is wrapped before it is parsed. Going through text also puts
    // the printing and parsing into the round trip.
    auto written = XmlElement::parse(
                       "<data>" + SaveDocument::addXML_progress(first).print() + "</data>", "save")
                       .element("data");
    EXPECT_EQ(pearls(written.element("progress")),
              (std::vector<std::string>{std::string("glade ") + diff + " pass"}));
    auto second = make<GameProgress>();
    second->fromXML(written);
    // For each difficulty the entry must exist in both readings or in neither; the statuses, held
    // in y, are compared where there is an entry. Site 2 is the glade.
    for (const char* line : {"casual", "easy", "medium", "hard"}) {
      const auto before = SaveDocument::getProgressForMap(line, *first, 2);
      const auto after = SaveDocument::getProgressForMap(line, *second, 2);
      ASSERT_EQ(bool(before), bool(after)) << line;
      if (before) {
        EXPECT_EQ(after->y, before->y) << line;
      }
    }
    ASSERT_TRUE(SaveDocument::getProgressForMap("casual", *second, 2)) << "carried down to casual";
    // This holds for both rounds: medium was booked directly in the first and got its pass from
    // hard in the second.
    EXPECT_EQ(SaveDocument::getProgressForMap("medium", *second, 2)->y, 1);
  }
}

// The method gives a pointer to the progress's own list and not a copy, which is why addresses are
// compared. Writing through the pointer would change the record.
TEST_F(SaveDocumentTest, ProgressLinesAreTheFourDifficultiesByTheirFullNames) {
  auto p = emptyProgress();
  p->pearlCasualProgress = {result(0, 1), result(0, 2)};
  p->pearlMedProgress = {result(0, 2)};
  EXPECT_EQ(SaveDocument::getProgressLine("casual", *p), &p->pearlCasualProgress);
  EXPECT_EQ(SaveDocument::getProgressLine("easy", *p), &p->pearlEasyProgress);
  EXPECT_EQ(SaveDocument::getProgressLine("medium", *p), &p->pearlMedProgress);
  EXPECT_EQ(SaveDocument::getProgressLine("hard", *p), &p->pearlHardProgress);
  // The match is exact: neither the short form "med" nor a capital letter is accepted, and the
  // answer is null, which a caller has to check for.
  for (const char* other : {"med", "Medium", "", "normal"})
    EXPECT_EQ(SaveDocument::getProgressLine(other, *p), nullptr) << other;
  EXPECT_EQ(SaveDocument::getProgressForMap("casual", *p, 0), p->pearlCasualProgress[0])
      << "the first entry";
  // Three ways to get null: an unknown difficulty name, a list that is empty, and a list without
  // an entry for the site.
  EXPECT_EQ(SaveDocument::getProgressForMap("med", *p, 0), nullptr);
  EXPECT_EQ(SaveDocument::getProgressForMap("easy", *p, 0), nullptr);
  EXPECT_EQ(SaveDocument::getProgressForMap("casual", *p, 4), nullptr);
}

TEST_F(SaveDocumentTest, MissingRecordsLeaveTheirSectionsEmptyOrOut) {
  // The records not set here are the bonus, journal and layout of the first pass and everything of
  // the second.
  Game g;
  g.party = heroOnly();
  g.progress = emptyProgress();
  auto data = dataOf(g);
  // The first pass's journal and the battle layout are left out when missing, while the progress
  // and bonus sections stay as empty elements. The first journal of such a document is therefore
  // the second pass's.
  EXPECT_EQ(names(data.elements()),
            (std::vector<std::string>{"engine", "game", "version", "party", "progress", "settings",
                                      "inventory", "bonus_progress", "progress_plus",
                                      "bonus_progress_plus", "journal"}));
  for (const char* empty : {"progress", "bonus_progress", "progress_plus", "bonus_progress_plus"})
    EXPECT_FALSE(data.element(empty).hasChildNodes()) << empty;
  EXPECT_EQ(data.element("journal").attribute("plus"), "true") << "the second pass's journal";
  EXPECT_FALSE(SaveDocument::addXML_bonus(nullptr).hasChildNodes());
  EXPECT_EQ(SaveDocument::addXML_bonus(nullptr, "_plus").name(), "bonus_progress_plus");
  auto settings = data.element("settings");
  // The fixture's party keeps the default penalty, so the expected text is derived from the record
  // and not spelled out.
  EXPECT_EQ(settings.attribute("fail"), Conventions::print(g.party->failPenalty));
  EXPECT_EQ(settings.attribute("hero_mode"), "false");
}

// Distinct records in every place: each lands in its own section, whichever order the two
// entry points take them in.
TEST_F(SaveDocumentTest, MainTakesFirstPassProgressFirstAndEachRecordLandsInItsSection) {
  Game g;
  g.party = heroOnly();
  g.party->gold = 77;
  // The play time serves as a label, 11 for the first pass and 22 for the second, and also makes
  // the section non-empty so that its info element is written.
  auto timed = [](double seconds) {
    auto p = emptyProgress();
    p->secPlayed = seconds;
    return p;
  };
  g.progress = timed(11);
  g.plusProgress = timed(22);
  g.bonus = bonusOf(false, {{"first", {}}});
  g.plusBonus = bonusOf(true, {{"second", {}}});
  g.journal = journalOf({"first_page"}, {});
  g.plusJournal = journalOf({"second_page"}, {});
  ASSERT_TRUE(writeSlot(2, g));
  auto data = Main::readSaveFile(2);
  ASSERT_TRUE(data);
  EXPECT_EQ(data.element("progress").element("info").attribute("time_played"), "11");
  EXPECT_EQ(data.element("progress_plus").element("info").attribute("time_played"), "22");
  EXPECT_EQ(data.element("bonus_progress").element("entry").attribute("level_id"), "first");
  EXPECT_EQ(data.element("bonus_progress_plus").element("entry").attribute("level_id"), "second");
  auto journals = data.elements("journal");
  ASSERT_EQ(journals.size(), 2u);
  EXPECT_EQ(journals[0].element("content_unlocked").element("content").attribute("id"),
            "first_page");
  EXPECT_EQ(journals[1].element("content_unlocked").element("content").attribute("id"),
            "second_page");
  EXPECT_EQ(data.element("inventory").attribute("gold"), "77");
  // Here the party leads the arguments, unlike in Main. The same records given in this order must
  // print the same bytes as the slot holds, which would catch a mix-up inside Main::writeSave.
  EXPECT_EQ(SaveDocument::printSaveXML(
                SaveDocument::generateSaveXML(g.party, g.progress, g.bonus, g.journal,
                                              g.plusProgress, g.plusBonus, g.plusJournal, nullptr)),
            readAll(slotFile(2)))
      << "the slot holds the writer's document as printed";
}

// A broken precondition names the record, and the slot keeps what it held.
TEST_F(SaveDocumentTest, ABrokenPreconditionFailsTheSaveNamingTheRecord) {
  struct Case {
    const char* what;
    void (*breakIt)(Game&);
    // A part of the expected message, long enough to name the record at fault, so that wording
    // around it may change.
    const char* named;
  };
  const std::vector<Case> cases = {
      {"no party", [](Game& g) { g.party = nullptr; }, "no party record"},
      {"no progress", [](Game& g) { g.progress = nullptr; }, "no first-pass progress record"},
      {"no hero", [](Game& g) { g.party->mcguffin = nullptr; }, "no protected hero"},
      // Its entry would be empty, and the reader refuses the whole party for it.
      {"a hero of another class", [](Game& g) { g.party->mcguffin->_charClass = "knight"; },
       "protected hero \"mcguffin\" is of class \"knight\", not \"mcguffin\""},
      {"an unknown class",
       [](Game& g) {
         // The class has to be listed and also have a character. A class that is listed without
         // one is accepted, as the end of this test shows.
         g.party->list_classes->push_back("bard");
         g.party->map_character_saves["bard"] = std::make_shared<PartySaveData::Saves>(
             PartySaveData::Saves{character("bard", "wren", "Wren")});
       },
       "class \"bard\" of \"wren\" is unknown"},
      {"no skill levels",
       [](Game& g) { (*g.party->map_character_saves["mage"])[0]->skillLevels = nullptr; },
       "\"eryn\" of class \"mage\" has no skill levels"},
      {"a null character",
       [](Game& g) { g.party->map_character_saves["mage"]->push_back(nullptr); },
       "class \"mage\" lists a null character record"},
      {"a null item",
       [](Game& g) {
         g.party->inventory->getList(enums::ItemClass::Weapon, "sword")->push_back(nullptr);
       },
       "inventory's list \"weapon_sword\" holds a null item"},
      {"a null trigger", [](Game& g) { g.progress->list_generic_triggers.push_back(nullptr); },
       "list_generic_triggers holds a null entry"},
      {"a null link", [](Game& g) { g.plusProgress->pearlConnections.push_back(nullptr); },
       "pearlConnections holds a null entry"},
      {"a null bonus entry", [](Game& g) { (*g.bonus->list_index)["glade"] = nullptr; },
       "entry \"glade\" is null"},
      {"a null feat",
       [](Game& g) { (*g.plusBonus->list_index)["glade"]->achievements->push_back(nullptr); },
       "entry \"glade\" holds a null feat"},
  };
  // A good save goes in first, so that a failed write which truncates or replaces the file is
  // noticed.
  ASSERT_TRUE(writeSlot(3, fixtureGame()));
  const std::string before = readAll(slotFile(3));
  for (const auto& c : cases) {
    // A new game for each case, as the cases change the records in place and one broken record
    // would hide the next.
    Game g = fixtureGame();
    c.breakIt(g);
    try {
      // The writer itself throws, which gives access to the message. Main::writeSave turns the
      // same failure into a false result, so both are checked for each case.
      write(g);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(e.message().find(c.named), std::string::npos) << c.what << ": " << e.message();
    }
    EXPECT_FALSE(writeSlot(3, g)) << c.what;
    EXPECT_EQ(readAll(slotFile(3)), before) << c.what << ": the slot stays as it was";
  }
  // Without a class table at all the save fails the same way, and no error screen is asked for.
  auto classes = hub->list_classes;
  hub->list_classes = nullptr;
  try {
    write(fixtureGame());
    ADD_FAILURE() << "no class table: no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("there is no class table"), std::string::npos) << e.message();
  }
  hub->list_classes = classes;
  // A class nobody in the save belongs to needs no table entry.
  Game g = fixtureGame();
  // The class is listed but has no characters, so its record is not looked up and the slot is
  // written.
  g.party->list_classes->push_back("bard");
  EXPECT_TRUE(writeSlot(3, g));
}

// A control character in a name made the slot a file no reader takes, which then read as an
// empty slot: such characters are dropped from every attribute, the records' own sections'
// included.
TEST_F(SaveDocumentTest, CharactersXmlCannotHoldAreDroppedFromEveryAttribute) {
  Game g = fixtureGame();
  // The literals are split because a hex escape takes in every hex digit that follows, and the d
  // of "dra" is one. The length 9 is 3 bytes from the first piece and 6 from the second. The zero
  // byte is added through its own string, since text built from a literal would end there.
  g.party->mcguffin->_name = std::string(
                                 "Al\x01"
                                 "dra\x1F\x0B\x7F",
                                 9) +
                             "\xEF\xBF\xBE\xEF\xBF\xBF" +
                             "\xED\xA0\x80"
                             "\t\n\r\xC3\xA9\xEF\xBF\xBD" +
                             std::string(1, '\0') + "x";
  g.progress->list_features_shown.push_back(
      "a\x02"
      "b");
  g.journal->content_unlocked->push_back("page\x03");
  g.layout->map.begin()->second->target->priority = "near\x04";
  ASSERT_TRUE(writeSlot(1, g));
  auto data = Main::readSaveFile(1);
  // Reading through Main is the point here: one forbidden character left in the text would make
  // the whole slot unreadable, not just the name it stands in.
  ASSERT_TRUE(data) << "the slot reads";
  // The multi-byte sequences in front of the tab are gone as a whole, while the two after it are
  // unchanged.
  EXPECT_EQ(data.element("party").element("class_entry").element("character").attribute("name"),
            "Aldra\x7F\t\n\r\xC3\xA9\xEF\xBF\xBD"
            "x")
      << "tab, line feed, return, DEL and other characters stay";
  // The fixture game already shows two features and has two unlocked journal entries, so the added
  // ones are third, at index 2, in both lists.
  EXPECT_EQ(data.element("progress").element("shown").elements("feature")[2].attribute("id"), "ab");
  EXPECT_EQ(data.elements("journal")[0].element("content_unlocked").elements()[2].attribute("id"),
            "page");
  EXPECT_EQ(data.element("battle_layout").element("entry").element("target").attribute("priority"),
            "near");
}

// ---- the version status

TEST(SaveVersionTest, VersionsCompareByTheirFirstDifferingPart) {
  struct Case {
    const char *a, *b;
    // Positive when the second version is newer, negative when the first is.
    int32_t result;
  };
  const std::vector<Case> cases = {
      {"1.2", "1.2.0", 0}, {"1.2.0", "1.10", 1},  {"2.0.5", "2.0.4", -1},   {"", "0.0.0", 0},
      {"3", "2.9.9", -1},  {"1.a", "1.0", 0},     {"-1.-1.-1", "2.0.5", 1}, {"1.9.9", "2.0.0", 1},
      {"2", "2.0.0", 0},   {"1.9", "1.10", 1},    {"1..2", "1.0.2", 0},     {"5b.1", "5.1", 0},
      {"0x10", "16", 0},   {"2.0.5", "2.0.5", 0}, {"1.2.3.4", "1.2.3", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaveDocument::compareVersionStrings(c.a, c.b), c.result) << c.a << " with " << c.b;
    // Swapping the arguments must flip the sign, which also checks the equal cases from both
    // sides.
    EXPECT_EQ(SaveDocument::compareVersionStrings(c.b, c.a), -c.result) << c.b << " with " << c.a;
  }
}

TEST(SaveVersionTest, ADocumentsStatusComparesItsFirstEngineAndVersionWithTheRunningOnes) {
  struct Case {
    const char* what;
    std::string body;
    bool legacy;
    int32_t engine, game;
  };
  // A document with an engine element needs a game element too, so this is added to every case
  // that has an engine.
  const std::string game = "<game name='EV1'/>";
  const std::string current = "<version number='" + GameInfo::VERSION_STRING + "'/>";
  // The running version is the second one in the comparison, so 1 means an older document and -1 a
  // newer one. Without an engine element the document is legacy and its engine counts as older; an
  // engine without a version counts as older but not as legacy. The game numbers spelled out here
  // assume a running version of 0.0.0.
  const std::vector<Case> cases = {
      {"equal versions", "<engine name='evig1' version='2.0.5'/>" + game + current, false, 0, 0},
      {"without engine", "<version number='0.0.0'/>", true, 1, 0},
      {"without engine, an empty game version", "<version number=''/>", true, 1, 0},
      {"engine without its version", "<engine name='evig1'/>" + game + current, false, 1, 0},
      {"a newer engine and game", "<engine version='2.1'/>" + game + "<version number='0.0.1'/>",
       false, -1, -1},
      {"an older engine", "<engine version='2.0.4'/>" + game + current, false, 1, 0},
      {"two engines and two versions: the first of each",
       "<engine version='1.0'/><engine version='2.0.5'/>" + game +
           "<version number='1.0.0'/><version number='0.0.0'/>",
       false, 1, -1},
  };
  for (const auto& c : cases) {
    auto data = XmlElement::parse("<data>" + c.body + "</data>", "save").element("data");
    const auto status = SaveDocument::getVersionStatus(data);
    EXPECT_EQ(status.isLegacy, c.legacy) << c.what;
    EXPECT_EQ(status.engineCompare, c.engine) << c.what;
    EXPECT_EQ(status.gameCompare, c.game) << c.what;
  }
}

TEST(SaveVersionTest, ARootWithoutVersionOrWithEngineAndNoGameIsTheReadersMissingElementError) {
  // The version is required in both kinds of document, but the game element just beside an engine:
  // a document without an engine is accepted without it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<data><engine version='2.0.5'/><game/></data>", "data is missing element version"},
      {"<data/>", "data is missing element version"},
      {"<data><engine version='2.0.5'/><version number='0.0.0'/></data>",
       "data is missing element game"},
  };
  for (const auto& [text, message] : cases) {
    auto data = XmlElement::parse(text, "save").element("data");
    try {
      SaveDocument::getVersionStatus(data);
      // Reached when no error was thrown; without this line such a case would pass unnoticed.
      ADD_FAILURE() << text << ": no error";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), message) << text;
    }
  }
}

// Ties the writer to the version check: if the engine or version it writes ever differed from the
// running ones, a new save would be reported as older or newer than the game that wrote it.
TEST_F(SaveDocumentTest, TheWritersDocumentIsOfTheRunningVersions) {
  const auto status = SaveDocument::getVersionStatus(dataOf(fixtureGame()));
  EXPECT_FALSE(status.isLegacy);
  EXPECT_EQ(status.engineCompare, 0);
  EXPECT_EQ(status.gameCompare, 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
