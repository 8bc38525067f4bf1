/*
 * Checks the loader as a whole: the order of the start-up steps, the errors they raise, the limit
 * on records, and the lookups and file loading beside them. A recording subclass replaces most
 * step bodies with log entries, so the sequence run by State_Init can be compared line by line
 * without real data. Other tests use the plain loader on added texts or the shipped tables and
 * look at the hub afterwards. Nearly all errors are expected to start with the path of the table
 * being read.
 */
#include "vexil/app/DataLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/events/Event.h"
#include "vellum/net/URLLoader.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/data/HotKeys.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Init.h"
#include "vexil/UserFoldersFixture.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

// Records every body with the table it found; can fail at a chosen body.
class RecordingLoader : public DataLoader {
 public:
  // One entry for each body run, in order; a trailing "-" means that the loader had no current
  // table at that moment.
  std::vector<std::string> log;
  std::string failAt;
  // When set, the chosen body asks for its table instead of throwing its own error, which brings
  // out the loader's message for a missing table.
  bool needTable = false;

  void note(const std::string& body) {
    // Logging comes before failing, so the last entry names the body that failed. The name
    // compared with failAt is the one without the "-".
    log.push_back(body + (myXML ? "" : "-"));
    if (needTable && body == failAt)
      (void)table();
    else if (body == failAt)
      throw vellum::core::Error("bad entry");
  }
  void _bakeHotKeys() override { note("_bakeHotKeys"); }
  void _bakeCultures() override { note("_bakeCultures"); }
  void _bakeSpells(const XmlElement& xml) override {
    // The element passed in must be the current table's own node, not that of another table.
    EXPECT_EQ(xml.node(), myXML.node());
    note("_bakeSpells");
  }
  void _bakeCharClasses(const XmlElement&) override { note("_bakeCharClasses"); }
  void _bakeEnemyGraphics(bool plus) override {
    // The "+" sets the pass for the plus enemies apart from the normal one. The real body still
    // runs after the entry is logged.
    note(plus ? "_bakeEnemyGraphics+" : "_bakeEnemyGraphics");
    DataLoader::_bakeEnemyGraphics(plus);
  }
  void _bakeEnemyAttacks(bool plus) override {
    note("_bakeEnemyAttacks");
    // This override replaces the real body, so it has to run the enemies' body itself or that step
    // would be absent from the log.
    _bakeEnemies(plus);
  }
  void _bakeEnemies(bool) override { note("_bakeEnemies"); }
  void bakePuppets() override {
    // Here the entry is overridden, not a body: the real one runs first, and the log line shows
    // that it came back without an error.
    DataLoader::bakePuppets();
    note("bakePuppets");
  }
  void _bakeColors() override { note("_bakeColors"); }
  void _bakeGraphics() override { note("_bakeGraphics"); }
  void _bakeEffectGraphics() override { note("_bakeEffectGraphics"); }
  void _bakeEffects() override { note("_bakeEffects"); }
  void bakeProgression() override {
    DataLoader::bakeProgression();
    // Written straight to the log, so this entry never carries a "-" and cannot be picked through
    // failAt.
    log.push_back("bakeProgression");
  }
  // The file of the step is part of the logged name, so failAt must include the path to match this
  // body.
  void _bakeTutorials() override { note("_bakeTutorials:" + stepFile()); }
  void _bakeTips() override { note("_bakeTips"); }
  void _bakeHeroes() override { note("_bakeHeroes"); }
  void _bakeItems() override { note("_bakeItems"); }
  void _bakeStats() override { note("_bakeStats"); }
  // The skills' body runs the hidden flavours' first.
  void _bakeSkills() override {
    note("_bakeSkills");
    bakeHiddenFlavors();
  }
  void bakeHiddenFlavors() override { note("bakeHiddenFlavors"); }
  // The styles' body runs the pages' entry.
  void _bakeJournalStyle() override {
    note("_bakeJournalStyle");
    bakeJournal();
  }
  void _bakeJournal() override { note("_bakeJournal"); }
};

class DataLoaderTest : public testing::UserFoldersFixture {
 protected:
  // No table at all: every body meets a missing one ("-").
  void noTables() { library->roots.clear(); }
};

// The sequence expected when no table can be found. The enemies' bodies appear twice, the plus
// pass coming after the puppets; bakeProgression has no "-" because it bypasses note().
const std::vector<std::string> kStartUpOrder = {"_bakeHotKeys-",
                                                "_bakeCultures-",
                                                "_bakeSpells-",
                                                "_bakeCharClasses-",
                                                "_bakeEnemyGraphics-",
                                                "_bakeEnemyAttacks-",
                                                "_bakeEnemies-",
                                                "bakePuppets-",
                                                "_bakeEnemyGraphics+-",
                                                "_bakeEnemyAttacks-",
                                                "_bakeEnemies-",
                                                "_bakeColors-",
                                                "_bakeGraphics-",
                                                "_bakeEffectGraphics-",
                                                "_bakeEffects-",
                                                "bakeProgression",
                                                "_bakeTutorials:assets/maps/index.xml-",
                                                "_bakeTips-",
                                                "_bakeHeroes-",
                                                "_bakeItems-",
                                                "_bakeStats-",
                                                "_bakeSkills-",
                                                "bakeHiddenFlavors-",
                                                "_bakeJournalStyle-",
                                                "_bakeJournal-"};

TEST_F(DataLoaderTest, StartUpStepsRunInTheirOrder) {
  noTables();
  auto loader = make<RecordingLoader>(hub);
  State_Init::runBakeSequence(*loader);
  EXPECT_EQ(loader->log, kStartUpOrder);
  // Has to be checked before clear(), which lets go of the hub.
  EXPECT_EQ(loader->omni, hub);
  loader->clear();
  EXPECT_FALSE(loader->myXML);
  EXPECT_EQ(loader->omni, nullptr);
  EXPECT_EQ(loader->tongue, nullptr);
}

TEST_F(DataLoaderTest, AFailingStepStopsTheSequenceWithItsFile) {
  struct Case {
    // The name as passed to note(), without the "-" that the log adds when no table is there.
    const char* body;
    bool needTable;
    const char* message;
  };
  // The journal case fails inside a step started by the styles' body, yet its message must name
  // journal.xml, not the styles' file. In the missing-table messages the table's name is the path
  // without folder and extension: "index" for assets/maps/index.xml. Since the enemies' body runs
  // twice in the sequence, its cases stop at the first pass.
  for (const Case& c :
       {Case{"_bakeEnemies", false, "assets/xml/enemy.xml: bad entry"},
        Case{"_bakeEnemies", true, "assets/xml/enemy.xml: the data table \"enemy\" is missing"},
        Case{"_bakeJournal", false, "assets/xml/journal.xml: bad entry"},
        Case{"_bakeTutorials:assets/maps/index.xml", true,
             "assets/maps/index.xml: the data table \"index\" is missing"}}) {
    noTables();
    auto loader = make<RecordingLoader>(hub);
    loader->failAt = c.body;
    loader->needTable = c.needTable;
    try {
      State_Init::runBakeSequence(*loader);
      ADD_FAILURE() << "no error at " << c.body;
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), c.message);
    }
    // Nothing after the failing body ran.
    ASSERT_FALSE(loader->log.empty());
    EXPECT_EQ(loader->log.back(), std::string(c.body) + "-");
    // The step must be closed even when its body throws, or later errors could be put down to the
    // wrong file.
    EXPECT_EQ(loader->stepId(), "");
  }
}

TEST_F(DataLoaderTest, StartUpTaskFillsTheHubAndClearsTheLoader) {
  auto state = make<State_Init>();
  state->_omni = hub;
  // Old text that the step has to replace; without it, the check at the end could not tell a new
  // value from one left alone.
  hub->xml_game_progression_str = "stale";
  EXPECT_TRUE(state->_loadData());
  // The shipped tables are in the hub: the plus enemy after the normal ones.
  ASSERT_TRUE(hub->list_enemies);
  // The count and the last name follow the shipped enemy tables and change with them.
  ASSERT_EQ(hub->list_enemies->size(), 7u);
  EXPECT_EQ(hub->list_enemies->back()->name, "bog_king_plus");
  ASSERT_TRUE(hub->the_hotkeys);
  EXPECT_EQ(hub->the_hotkeys->id, "standard");
  EXPECT_NE(hub->getStatBucket("hp"), nullptr);
  ASSERT_TRUE(state->_dataLoader);
  // The loader object itself stays with the state, but it no longer holds the hub.
  EXPECT_EQ(state->_dataLoader->omni, nullptr);
  // The shipped story replaces the stale text.
  ASSERT_TRUE(hub->xml_game_progression_str.has_value());
  EXPECT_NE(hub->xml_game_progression_str->find("<plotline name=\"main\">"), std::string::npos);
}

TEST_F(DataLoaderTest, EntriesOutsideTheSequence) {
  auto loader = make<RecordingLoader>(hub);
  // The forced and the plain entry both run the body, which accounts for the two equal log lines
  // checked below.
  loader->forceBakeCharClasses();
  loader->bakeCharClasses();
  // The cutscene titles cannot do without their table (the game ships one: hidden here).
  const auto roots = library->roots;
  noTables();
  try {
    loader->bakeCutscenes();
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(),
              "assets/xml/scenes/scripts.xml: the data table \"scenes/scripts\" is missing");
  }
  EXPECT_EQ(hub->list_cutscene_titles, nullptr);
  // With the roots back, the entries that follow meet the shipped tables again.
  library->roots = roots;
  loader->bakeRewards();
  // Still just the two lines from the start: neither the cutscenes nor the rewards ran a recorded
  // body.
  EXPECT_EQ(loader->log, (std::vector<std::string>{"_bakeCharClasses", "_bakeCharClasses"}));
  loader->bakeEffects();
  EXPECT_EQ(loader->locale_get("$name"), "$name");
  EXPECT_EQ(DataLoader::getStuffList()->size(), 0u);
  // Each call gives a separate list, so a change made to one does not show up in another.
  EXPECT_NE(DataLoader::getStuffList(), DataLoader::getStuffList());
  EXPECT_TRUE(DataLoader::getDataClass(1, "x").isNull());
}

TEST_F(DataLoaderTest, EntriesHandTheirTablesToTheBodies) {
  addText("assets/xml/entities/effects/graphics.xml", "<graphics/>");
  addText("assets/xml/entities/effects/effects.xml", "<effects/>");
  addText("assets/xml/spells.xml", "<spells/>");
  addText("assets/xml/game_progression.xml", "<progression/>");
  auto loader = make<RecordingLoader>(hub);
  loader->bakeEffects();
  EXPECT_EQ(loader->log, (std::vector<std::string>{"_bakeEffectGraphics", "_bakeEffects"}));
  // The effects' entry reads two tables in turn, graphics first, and the second one stays as the
  // current table until another step replaces it.
  EXPECT_EQ(loader->myXML.name(), "effects");
  loader->bakeSpells();
  EXPECT_EQ(loader->myXML.name(), "spells");
  loader->bakeProgression();
  // The hub keeps the progression as text, not as a parsed element.
  EXPECT_EQ(hub->xml_game_progression_str, "<progression/>");
}

TEST_F(DataLoaderTest, AMalformedTableNamesItsFile) {
  // The inner tip is never closed, so the text cannot be parsed and the error comes up before any
  // body runs, as the empty log shows.
  addText("assets/xml/tips.xml", "<tips><tip></tips>");
  auto loader = make<RecordingLoader>(hub);
  try {
    loader->bakeTips();
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("tips.xml"), std::string::npos) << e.message();
  }
  EXPECT_TRUE(loader->log.empty());
}

// The loader's record cap, which only its subclasses see.
struct RecordCap : DataLoader {
  static constexpr size_t VALUE = MAX_RECORDS;
};

TEST_F(DataLoaderTest, EveryStepBoundsTheRecordsOfAKind) {
  // The head and tail wrap the repeated element so that the records sit where the step looks for
  // them; the file is given without folder or extension.
  struct Case {
    const char* file;
    std::string head, tail, element;
    void (DataLoader::*step)();
  };
  // Put ahead of the class entries so that the failure seen for that table is the one about the
  // number of records.
  const std::string caps =
      "<level_cap value='60'/><boost_cap value='5'/><recruit_cap value='30'/>"
      "<class_cap value='9'/>";
  const std::vector<Case> cases = {
      {"hotkeys", "<hotkeys><default_keys id='a'/>", "</hotkeys>", "configuration",
       &DataLoader::bakeHotKeys},
      {"names", "<names>", "</names>", "culture", &DataLoader::bakeCultures},
      {"defender", "<data>" + caps + "<class_data>", "</class_data></data>", "class_entry",
       &DataLoader::bakeCharClasses},
      {"enemy", "<enemies><enemy_data><attacks>", "</attacks></enemy_data></enemies>", "attack",
       &DataLoader::bakeEnemies},
      {"defender_skills", "<skills><hidden_flavors/>", "</skills>", "defender",
       &DataLoader::bakeSkills},
      {"heroes", "<heroes>", "</heroes>", "hero", &DataLoader::bakeHeroes},
      {"stats", "<stats>", "</stats>", "stat", &DataLoader::bakeStats},
  };
  for (const Case& c : cases) {
    std::string text = c.head;
    const std::string one = "<" + c.element + "/>";
    // Room for all the records at once, which spares the string from growing over and over in the
    // loop.
    text.reserve(text.size() + one.size() * (RecordCap::VALUE + 1));
    // The "<=" is deliberate: it adds one record more than the limit, the smallest number that
    // must be refused.
    for (size_t i = 0; i <= RecordCap::VALUE; ++i) text += one;
    const std::string file = std::string("assets/xml/") + c.file + ".xml";
    addText(file, text + c.tail);
    auto loader = make<DataLoader>(hub, nullptr);
    try {
      ((*loader).*c.step)();
      ADD_FAILURE() << c.file << ": no error";
    } catch (const vellum::core::Error& e) {
      // Searching backwards from position 0 can only match at the start, so this tests that the
      // message begins with the file.
      EXPECT_EQ(e.message().rfind(file + ": ", 0), 0u) << e.message();
      EXPECT_NE(e.message().find("holds more than " + std::to_string(RecordCap::VALUE) +
                                 " " + c.element + " elements"),
                std::string::npos)
          << e.message();
    }
  }
}

TEST_F(DataLoaderTest, AColourTableThatFailsLeavesTheHubsColours) {
  addText("assets/xml/entities/colors.xml",
          "<colors><swatch_data><swatch name='skin' c0='0xFF0000'/></swatch_data></colors>");
  auto loader = make<DataLoader>(hub, nullptr);
  loader->bakeColors();
  auto before = hub->color_index;
  ASSERT_TRUE(before);
  ASSERT_TRUE(loader->getSwatch("skin"));
  // Without its table the step fails; the colours read before stay in the hub.
  library->entries.erase("assets/xml/entities/colors.xml");
  library->roots.clear();
  EXPECT_THROW(loader->bakeColors(), vellum::core::Error);
  // The same object as before, so the failed step neither replaced nor dropped the index.
  EXPECT_EQ(hub->color_index, before);
  EXPECT_TRUE(loader->getSwatch("skin"));
}

TEST_F(DataLoaderTest, AttackLookups) {
  auto loader = make<DataLoader>(hub);
  // The lookups read the hub's list directly, so it is filled by hand and no bake step is needed.
  hub->list_attacks = std::make_shared<std::vector<vellum::core::Ref<CreatureAttack>>>();
  auto slash = make<CreatureAttack>("slash");
  auto slash2 = make<CreatureAttack>("slash");
  hub->list_attacks->push_back(slash);
  hub->list_attacks->push_back(slash2);
  EXPECT_TRUE(loader->getAllAttacks({}).empty());
  // The answer has the length and order of the request, with null for an unknown name. Of two
  // attacks called "slash" the first in the list is found, both times it is asked for.
  auto got = loader->getAllAttacks({"slash", "nope", "slash"});
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], slash);
  EXPECT_EQ(got[1], nullptr);
  EXPECT_EQ(got[2], slash);
  // Attack names are matched with their case.
  EXPECT_EQ(loader->getAttack("Slash"), nullptr);
}

TEST_F(DataLoaderTest, GraphicLookups) {
  auto loader = make<DataLoader>(hub);
  // The big icon has no cropped form of its own: both calls give the same name.
  EXPECT_EQ(loader->getGraphicBigIconCropClass("knight"), loader->getGraphicBigIconClass("knight"));
  EXPECT_NE(loader->getGraphicIconClass("knight").find("defenders"), std::string::npos);
  EXPECT_NE(loader->getGraphicHeadClass("knight").find("knight_head"), std::string::npos);
  EXPECT_NE(loader->getGraphicIconCropClass("knight").find("knight_icon_crop"), std::string::npos);
  EXPECT_EQ(loader->getGraphicClass("knight"), kite::addons::ui::U::gfx("knight"));
  // Both methods share one signature, so one loop can check that each throws instead of returning
  // an empty result.
  for (auto f : {&DataLoader::getHeadGraphic, &DataLoader::getClassGraphic}) {
    try {
      ((*loader).*f)("x");
      ADD_FAILURE();
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), "not implemented");
    }
  }
}

TEST_F(DataLoaderTest, LoadFileCompletesFromTheEventLoop) {
  auto path = root / "table.xml";
  std::ofstream(path) << "<t/>";
  auto loader = make<DataLoader>(hub);
  std::string got;
  int calls = 0;
  // Completes loads still waiting from before, so the counts below concern only the two started
  // here.
  vellum::net::URLLoader::dispatchPending();
  loader->loadFile(path.string(), [&](vellum::events::Event& e) {
    ++calls;
    got = e.targetAs<vellum::net::URLLoader>()->data;
  });
  // Counts in the same variable, so a callback for the missing file would raise the total to 2 and
  // fail the check.
  loader->loadFile((root / "missing.xml").string(), [&](vellum::events::Event&) { ++calls; });
  // Starting a load must not call back at once; the callback waits until the pending events are
  // dispatched.
  EXPECT_EQ(calls, 0);
  vellum::net::URLLoader::dispatchPending();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, "<t/>");
}

}  // namespace
}  // namespace com::corvanta::vexil
