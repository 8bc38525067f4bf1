// Moving a slot out to a file and back, and taking over the earlier edition's saves, over a
// temporary save folder and a chooser that answers for the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "loom/ui/FileDialog.h"
#include "vellum/FileTestUtil.h"
#include "vellum/core/Trace.h"
#include "vellum/net/FileReference.h"
#include "vexil/SaveGameFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/util/FancyFileReference.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using loom::ui::FileDialogType;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Stands in for the real screen: it counts rebuilds in place of doing them and keeps the order of
// activations, so a test can tell what an import or export did to the screen.
class ImportMenu : public State_SaveMenu {
 public:
  void rebuildScreen() override { ++rebuilt; }
  // The base class runs first, so its own handling stays under test; the list then holds the calls
  // in order, for example false when a dialog opens and true when it has ended.
  void activateScreen(bool on) override {
    State_SaveMenu::activateScreen(on);
    active.push_back(on);
  }
  // Null when no popup is shown and also when the one shown is not a Popup_Confirmation, so a null
  // result means no question and no error message.
  Ref<Popup_Confirmation> popup() const {
    return std::dynamic_pointer_cast<Popup_Confirmation>(shownPopup());
  }
  void answer(const std::string& event, const std::string& code) {
    // The dialog has closed by the time its answer arrives.
    openSubState(nullptr);
    getEvent(event, nullptr, Dynamic(code), nullptr);
  }
  int rebuilt = 0;
  std::vector<bool> active;
};

// One call of the chooser, kept as it was asked; the chooser's fourth argument is not recorded.
struct Asked {
  FileDialogType type;
  std::string filter;
  std::string defaultPath;
};

// Shared state for the import tests. SetUp replaces several globals (paths, version, chooser,
// timer manager) and TearDown has to put them back, since other tests in the same process use them
// too.
class State_SaveMenuImportTest : public testing::SaveGameFixture {
 protected:
  void SetUp() override {
    SaveGameFixture::SetUp();
    // Delivers whatever an earlier test left queued, so that it does not arrive in the middle of
    // this one.
    vellum::net::FileReference::dispatchPending();
    saves = root / "saves";
    fs::create_directories(saves);
    setPaths(saves.string() + "/", "");
    oldVersion = GameInfo::VERSION_STRING;
    // The version tables below are built around this number: 1.10.0 counts as newer and 1.3.9 as
    // older.
    GameInfo::VERSION_STRING = "1.4.0";
    // The chooser returns at once with the current value of answer; an unset answer acts as a
    // cancelled dialog. The lambda captures this, so it must be removed before the fixture is
    // destroyed.
    loom::ui::FileDialog::setChooser(
        [this](FileDialogType type, const std::string& filter, const std::string& start,
               const std::string&) -> std::optional<std::string> {
          asked.push_back({type, filter, start});
          return answer;
        });
    // With a manager of its own, the test moves time by hand through update and no timer from
    // elsewhere fires along with it.
    oldManager = kite::util::KtTimer::manager;
    kite::util::KtTimer::manager = make<kite::util::KtTimerManager>();
    // Made last, when the paths, version, chooser and timer manager it may use are in place.
    menu = make<ImportMenu>();
  }
  // The chooser goes before the queue is drained, so an event handled here can no longer reach the
  // lambda; the base fixture is taken down last, mirroring SetUp.
  void TearDown() override {
    kite::util::KtTimer::manager = oldManager;
    loom::ui::FileDialog::setChooser(nullptr);
    vellum::net::FileReference::dispatchPending();
    GameInfo::VERSION_STRING = oldVersion;
    SaveGameFixture::TearDown();
  }
  // A failed ASSERT returns from this helper only; the calling test runs on with the slot
  // unwritten.
  void writeSlot(int32_t slot, const Game& g = fixtureGame()) {
    ASSERT_TRUE(Main::writeSave(slot, g.progress, g.party, g.bonus, g.journal, g.plusProgress,
                                g.plusBonus, g.plusJournal, g.layout));
  }
  // The marker tells a slot that gives no text from one whose file is empty, which comes back as
  // an empty string.
  std::string slotText(int32_t slot) {
    auto text = Main::readSaveFileRaw(slot);
    return text ? *text : std::string("<none>");
  }
  // The slot's records as the reader gives them, printed.
  std::string readBack(int32_t slot) {
    return SaveDocument::printSaveXML(menu->exportSaveSlot(slot));
  }
  // The fixture game's document with its versions as given; "-" leaves the element out.
  std::string document(const std::string& engine, const std::string& game,
                       const std::string& wrapper = "") {
    std::string text = SaveDocument::printSaveXML(write(fixtureGame()));
    // Swaps a whole self-closing element for one that carries just the given attribute, so other
    // attributes of that element are lost. The space after the name in the search keeps a longer
    // name with the same start from matching. ASSERT_NE needs a function without a result, which
    // this lambda is and document is not.
    auto set = [&](const std::string& element, const std::string& attribute,
                   const std::string& value) {
      const size_t at = text.find("<" + element + " ");
      ASSERT_NE(at, std::string::npos) << element;
      // The 2 takes in the closing slash and bracket, so the element is cut or replaced whole.
      const size_t end = text.find("/>", at) + 2;
      if (value == "-") {
        text.erase(at, end - at);
        return;
      }
      text.replace(at, end - at, "<" + element + " " + attribute + "=\"" + value + "\"/>");
    };
    set("engine", "version", engine);
    set("version", "number", game);
    // A wrapper puts the whole document one level deeper, under an element of that name.
    if (!wrapper.empty()) text = "<" + wrapper + ">" + text + "</" + wrapper + ">";
    return text;
  }
  // Hands the text to the screen as the chosen file of an import into the slot, up to the
  // document check.
  void importFile(int32_t slot, const std::string& text, const std::string& name = "in.evg") {
    vellum::testing::writeText(root / name, text);
    answer = (root / name).string();
    // The steps follow the import's own stages: onImport opens the dialog, the first dispatch
    // delivers the choice, update passes the 0.1 s wait before the read, and the second dispatch
    // delivers the loaded text. Leaving one out stops the import halfway.
    menu->onImport(slot);
    vellum::net::FileReference::dispatchPending();
    kite::util::KtTimer::manager->update(0.2);
    vellum::net::FileReference::dispatchPending();
  }

  fs::path saves;
  Ref<kite::util::KtTimerManager> oldManager;
  std::string oldVersion;
  // Path the next dialogs return. It stays set until changed, so a second dialog in the same test
  // gets the same file.
  std::optional<std::string> answer;
  // Every dialog asked for since the last clear, in order.
  std::vector<Asked> asked;
  Ref<ImportMenu> menu;
};

TEST_F(State_SaveMenuImportTest, AnExportedSlotImportsIntoAnotherAndReadsBackEqual) {
  writeSlot(1);
  answer = (root / "exported.evg").string();
  menu->onExport(1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].type, FileDialogType::SAVE);
  EXPECT_EQ(asked[0].defaultPath, "ember_vigil_save_slot_1.evg");
  // The screen is switched off as the dialog opens and stays off until the dialog's event is
  // dispatched, although the chooser has already answered.
  EXPECT_EQ(menu->active, std::vector<bool>{false});
  vellum::net::FileReference::dispatchPending();
  EXPECT_EQ(menu->active, (std::vector<bool>{false, true}));
  EXPECT_EQ(menu->rebuilt, 0) << "an export leaves the screen as it is";
  const std::string exported = vellum::testing::readText(root / "exported.evg");
  auto doc = vellum::xml::XmlElement::parse(exported, "exported.evg").firstElement();
  ASSERT_EQ(doc.name(), "data");
  EXPECT_EQ(doc.element("version").attribute("number"), "1.4.0");

  // Cleared so that the count of one below is the import's dialog alone.
  asked.clear();
  answer = (root / "exported.evg").string();
  menu->onImport(2);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].type, FileDialogType::OPEN);
  EXPECT_EQ(asked[0].filter, "*.evg,*.*");
  vellum::net::FileReference::dispatchPending();
  // The target slot is held in import_id across the dialog and the wait, as the file's events do
  // not carry it.
  EXPECT_EQ(menu->import_id, 2);
  EXPECT_EQ(slotText(2), "<none>") << "the file is read 0.1 s after it was chosen";
  // 0.2 s is past the 0.1 s wait, so a single update fires the timer.
  kite::util::KtTimer::manager->update(0.2);
  vellum::net::FileReference::dispatchPending();
  EXPECT_EQ(menu->popup(), nullptr) << "a file of this version needs no question";
  EXPECT_EQ(menu->rebuilt, 1);
  // Slot 2 reads back as slot 1 does: the same records, written the same.
  EXPECT_EQ(readBack(2), readBack(1));
}

// The answer is left unset here, which makes the chooser report both dialogs as cancelled.
TEST_F(State_SaveMenuImportTest, CancelledDialogsChangeNothing) {
  writeSlot(1);
  menu->onExport(1);
  menu->onImport(2);
  vellum::net::FileReference::dispatchPending();
  // Time moves past the read delay, so a read started in spite of the cancel would show in the
  // checks below.
  kite::util::KtTimer::manager->update(0.2);
  vellum::net::FileReference::dispatchPending();
  // Both dialogs open before anything is dispatched, so the two switches off come first and the
  // two switches on follow together.
  EXPECT_EQ(menu->active, (std::vector<bool>{false, false, true, true}));
  // The slot number is taken when the dialog opens, and a cancel does not reset it.
  EXPECT_EQ(menu->import_id, 2);
  EXPECT_EQ(slotText(2), "<none>");
  EXPECT_EQ(menu->rebuilt, 0);
  // The folder holds one entry, the file of slot 1 written at the start.
  EXPECT_EQ(std::distance(fs::directory_iterator(saves), fs::directory_iterator()), 1);
}

// How a file's versions stand to the running game's decides the question asked.
TEST_F(State_SaveMenuImportTest, VersionsDecideTheWarning) {
  // The cases tell the warnings apart by their text, which proves nothing if both keys give the
  // same words.
  ASSERT_NE(UU::sysTxt("$UI_SAVE_IMPORT_NEWER", "", true),
            UU::sysTxt("$UI_SAVE_IMPORT_OLDER", "", true));
  struct Case {
    const char* what;
    const char* engine;
    const char* game;
    const char* wrapper;
    const char* warning;  // "" none
    // Value expected in FIX_FLAG while the question is open; it is true just for the files taken
    // as older.
    bool fix;
  };
  // Versions compare part by part as numbers, and a missing part counts as 0: 1.4 equals 1.4.0,
  // and 1.10.0 is newer because 10 is more than 4. A part that is no number, as in 1.x.0, makes
  // the file older. When one version is newer and the other older, as with engine 2.0.4 and game
  // 1.5, newer wins and no fix is asked for.
  const Case cases[] = {
      {"same", "2.0.5", "1.4.0", "", "", false},
      {"same by parts", "2.0.5.0", "1.4", "", "", false},
      {"wrapped", "2.0.5", "1.4.0", "file", "", false},
      {"newer game", "2.0.5", "1.10.0", "", "$UI_SAVE_IMPORT_NEWER", false},
      {"newer engine", "2.1", "1.4.0", "", "$UI_SAVE_IMPORT_NEWER", false},
      {"older game", "2.0.5", "1.3.9", "", "$UI_SAVE_IMPORT_OLDER", true},
      {"a part no number", "2.0.5", "1.x.0", "", "$UI_SAVE_IMPORT_OLDER", true},
      {"both", "2.0.4", "1.5", "", "$UI_SAVE_IMPORT_NEWER", false},
      {"earlier edition", "-", "0.9", "", "$UI_SAVE_IMPORT_OLDER", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new menu for each case starts with no popup, no flags and a rebuild count of 0.
    menu = make<ImportMenu>();
    // The case before has filled slot 3; without the removal the check that nothing is written
    // before the answer would fail.
    fs::remove(Main::slotFile("3"));
    importFile(3, document(c.engine, c.game, c.wrapper));
    auto popup = menu->popup();
    // An empty warning means the import runs to its end without a question.
    if (!*c.warning) {
      EXPECT_EQ(popup, nullptr);
      EXPECT_EQ(menu->rebuilt, 1);
      EXPECT_NE(slotText(3), "<none>");
      continue;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_body, UU::sysTxt(c.warning, "", true));
    EXPECT_EQ(popup->_event_code, "confirm_import");
    EXPECT_EQ(popup->_affirm_code, "yes");
    EXPECT_EQ(popup->_cancel_code, "no");
    EXPECT_EQ(menu->FIX_FLAG, c.fix);
    // The parsed document waits here until the player answers; either answer lets go of it.
    EXPECT_TRUE(menu->import_xml);
    EXPECT_EQ(slotText(3), "<none>") << "nothing is written before the answer";
    menu->answer("confirm_import", "yes");
    EXPECT_FALSE(menu->import_xml);
    EXPECT_FALSE(menu->FIX_FLAG);
    EXPECT_EQ(menu->rebuilt, 1);
    EXPECT_NE(slotText(3), "<none>");
  }
}

TEST_F(State_SaveMenuImportTest, NoDropsTheFileAndTheNextImportStandsAlone) {
  writeSlot(2);
  const std::string before = slotText(2);
  // Game 1.0 is older than 1.4.0, so the question comes up and the fix flag is set.
  importFile(2, document("2.0.5", "1.0"));
  ASSERT_NE(menu->popup(), nullptr);
  EXPECT_TRUE(menu->FIX_FLAG);
  menu->answer("confirm_import", "no");
  EXPECT_FALSE(menu->FIX_FLAG) << "the flag belongs to the dropped file";
  EXPECT_FALSE(menu->import_xml);
  EXPECT_EQ(slotText(2), before);
  EXPECT_EQ(menu->rebuilt, 0);
  // An import overwrites a slot with a game without asking.
  importFile(2, document("2.0.5", "1.4.0"), "second.evg");
  // The same menu is used on purpose: a flag or document left from the refused file would still be
  // in it.
  EXPECT_EQ(menu->popup(), nullptr);
  EXPECT_EQ(menu->rebuilt, 1);
  EXPECT_NE(slotText(2), "<none>");
}

// A file that is no save, or whose sections do not read, is named in an error popup and
// nothing is written.
// The import prints the reader's answer on standard output, and what refused the file: the
// reader's error, or 1 for a party that does not read.
TEST_F(State_SaveMenuImportTest, TheImportPrintsTheReadersAnswerOnStandardOutput) {
  const std::string good = document("2.0.5", "1.4.0");
  // A class the game does not know: the party does not read.
  std::string noParty = good;
  // 27 is the length of the text searched for, so just the first knight entry turns into a bard.
  // If the fixture game had no such entry, replace would throw.
  noParty.replace(noParty.find("<class_entry value=\"knight\""), 27, "<class_entry value=\"bard\"");
  std::string crowded = good;
  std::string items;
  // The bound is inclusive, so 4097 items are added to the 4 the fixture game already has, which
  // gives the 4101 in the expected message. Changing the fixture's inventory changes that number.
  for (size_t i = 0; i <= Inventory::MAX_SAVED_ITEMS; ++i)
    items += "<item _class=\"weapon\" type=\"sword\" level=\"1\"/>";
  // The items go right behind the opening tag of the inventory, ahead of its own.
  crowded.insert(crowded.find('>', crowded.find("<inventory ")) + 1, items);
  struct Case {
    const char* what;
    std::string text;
    bool imported;
    std::string printed;
  };
  const Case cases[] = {
      {"a save", good, true, "importFromXML() error = 0\n"},
      {"no party", noParty, false, "importFromXML() error = 1\nIMPORT ERROR = 1\n"},
      {"too many items", crowded, false,
       "IMPORT ERROR = in.evg: inventory holds 4101 items, more than 4096\n"},
  };
  // Only the import's own lines: the readers' trace lines go elsewhere.
  vellum::core::Trace::set([](const vellum::core::Dynamic&, const vellum::core::Trace::PosInfos*) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menu = make<ImportMenu>();
    // importFromXML is called directly here, without onImport, so the slot has to be set by hand.
    menu->import_id = 2;
    // The name given to the parser is the one that shows up in the reader's error. This local
    // hides the fixture's document method for the rest of the loop.
    const auto document = vellum::xml::XmlElement::parse(c.text, "in.evg").firstElement();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(menu->importFromXML(document), c.imported);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(menu->rebuilt, c.imported ? 1 : 0);
  }
  // The loop uses EXPECT checks alone, so a failed case still gets here and the trace handler is
  // put back.
  vellum::core::Trace::set(nullptr);
}

TEST_F(State_SaveMenuImportTest, FilesThatAreNoSaveAreRefusedByName) {
  writeSlot(1);
  const std::string before = slotText(1);
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string good = document("2.0.5", "1.4.0");
  std::string noParty = good;
  // The new name is as long as the old one, and just the first opening tag changes.
  noParty.replace(noParty.find("<party"), 6, "<partx");
  const Case cases[] = {
      {"no XML", "just text"},
      {"empty", ""},
      {"unclosed", "<data><version number=\"1.4.0\"/>"},
      {"no version", "<data><engine version=\"2.0.5\"/><game name=\"EV1\"/></data>"},
      {"engine without game", "<data><engine version=\"2.0.5\"/><version number=\"1.4.0\"/></data>"},
      {"no party", noParty},
      {"damaged", vellum::testing::readText(std::string(EV_SOURCE_DIR) + "/tests/data/saves/damaged.evg")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menu = make<ImportMenu>();
    importFile(1, c.text, "bad.evg");
    auto popup = menu->popup();
    ASSERT_NE(popup, nullptr);
    // The version check comes before the full read, so a file can raise the question first and be
    // refused after the yes.
    if (popup->_event_code == "confirm_import") {
      // A damaged file of another version is refused once accepted.
      menu->answer("confirm_import", "yes");
      // Fetched again, because the answer closed the question and the error is a popup of its own.
      popup = menu->popup();
      ASSERT_NE(popup, nullptr);
    }
    EXPECT_EQ(popup->_event_code, "import_error");
    EXPECT_NE(popup->_body.find((root / "bad.evg").string()), std::string::npos) << popup->_body;
    EXPECT_EQ(menu->rebuilt, 0);
    // Slot 1 is not rewritten between cases, so a change made by one of them would show here.
    EXPECT_EQ(slotText(1), before);
  }
}

// A document that reads, yet whose slot would not: its progress has no time played and
// nothing the writer keeps, so the slot gets an empty progress, which the connection rule
// requires to hold its links. Refused before anything is written; a slot like it on disk reads
// as no save rather than throwing out of its readers.
TEST_F(State_SaveMenuImportTest, AnImportWhoseSlotWouldNotReadBackIsRefusedAndTheSlotKept) {
  // The rule replaces the link from ford to old_mill; the progress built below holds exactly that
  // link.
  addText("assets/xml/fix_import.xml",
          "<fix_import><fix version=\"all\" id=\"connection\" a_str=\"ford\" b_str=\"old_mill\""
          " replace_id=\"mill\"/></fix_import>");
  writeSlot(1);
  const std::string before = slotText(1);
  ASSERT_TRUE(SaveLoad::readSaveObjects(1)[0]) << "the fixture game reads under the rule";
  // Cuts from the opening tag through the end of the closing one: with the tags at 100 and 250 it
  // replaces 250 + 11 - 100 = 161 characters. It returns a string, so it can use EXPECT but not
  // ASSERT.
  auto emptied = [](std::string text, const std::string& progress) {
    const size_t from = text.find("<progress>");
    const size_t to = text.find("</progress>");
    EXPECT_TRUE(from != std::string::npos && to != std::string::npos);
    return text.replace(from, to + std::string("</progress>").size() - from, progress);
  };
  const std::string lost = emptied(
      document("2.0.5", "1.4.0"),
      "<progress><info currPos=\"3\" date=\"1500000000000\"/><connections>"
      "<link a_str=\"ford\" b_str=\"old_mill\"/></connections><hidden/><shown/><you_gots/>"
      "<ignore/></progress>");
  importFile(1, lost, "lost.evg");
  auto popup = menu->popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_event_code, "import_error");
  EXPECT_NE(popup->_body.find((root / "lost.evg").string()), std::string::npos) << popup->_body;
  // The reason is checked too, so that a refusal for some other fault in the document does not
  // pass for this one.
  EXPECT_NE(popup->_body.find("missing element connections"), std::string::npos) << popup->_body;
  EXPECT_EQ(menu->rebuilt, 0);
  EXPECT_EQ(slotText(1), before) << "the slot's old file is untouched";

  // Written straight to disk, past the writer, to get a slot file that an import would have
  // refused.
  vellum::testing::writeText(Main::slotFile("2"), emptied(before, "<progress />"));
  SaveDocument::SaveObjects read;
  ASSERT_NO_THROW(read = SaveLoad::readSaveObjects(2));
  // One entry for each of the eight records writeSave takes. The list keeps its full length, and
  // the empty first entry marks the slot as holding no game.
  ASSERT_EQ(read.size(), 8u);
  EXPECT_FALSE(read[0]);
}

TEST_F(State_SaveMenuImportTest, AFileOverTheSaveCapIsRefusedUnread) {
  // One byte more than the cap.
  importFile(1, std::string(Main::MAX_SAVE_BYTES + 1, ' '), "huge.evg");
  auto popup = menu->popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_event_code, "import_error");
  EXPECT_EQ(slotText(1), "<none>");
}

TEST_F(State_SaveMenuImportTest, AWriteThatFailsIsShownAndTheScreenStays) {
  // The writer refuses a slot past the three.
  importFile(4, document("2.0.5", "1.4.0"));
  // The document is sound and of the running version, so no question comes first and the error
  // stems from the write.
  auto popup = menu->popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_event_code, "import_error");
  // The message names the slot file that could not be written, not the file chosen for import.
  EXPECT_NE(popup->_body.find("SAVE_SLOT_4.evg"), std::string::npos) << popup->_body;
  EXPECT_FALSE(fs::exists(Main::slotFile("4")));
  EXPECT_EQ(menu->rebuilt, 0);
}

// On a desktop with no way to ask for a file (here no display is open) Export and Import each
// tell why on screen, where they did nothing visible, and the screen stays as it was.
TEST_F(State_SaveMenuImportTest, ExportAndImportWithNoFileChooserSayWhyOnScreen) {
  writeSlot(1);
  const std::string before = slotText(1);
  // Without a chooser the dialog turns to the desktop, which is the case under test.
  loom::ui::FileDialog::setChooser(nullptr);
  ASSERT_TRUE(loom::ui::FileDialog::desktopUnavailable()) << "the tests run with no display";
  ASSERT_NE(UU::sysTxt("$UI_SAVE_EXPORT_FAILED", "", true),
            UU::sysTxt("$UI_SAVE_IMPORT_FAILED", "", true));
  for (const char* step : {"export", "import"}) {
    SCOPED_TRACE(step);
    // One menu serves both steps, so the first step's popup and activation history are cleared
    // before the second.
    menu->openSubState(nullptr);
    menu->active.clear();
    if (std::string(step) == "export")
      menu->onExport(1);
    else
      menu->onImport(2);
    // The failure arrives through the queue as a choice would, so there is no popup to look for
    // before this call.
    vellum::net::FileReference::dispatchPending();
    auto popup = menu->popup();
    ASSERT_NE(popup, nullptr) << "the reason is shown";
    // A failed export uses the same event code as a failed import; the title is what tells them
    // apart.
    EXPECT_EQ(popup->_event_code, "import_error");
    EXPECT_EQ(popup->_title, UU::sysTxt(std::string(step) == "export" ? "$UI_SAVE_EXPORT_FAILED"
                                                                      : "$UI_SAVE_IMPORT_FAILED",
                                        "", true));
    EXPECT_NE(popup->_body.find("no display is open"), std::string::npos) << popup->_body;
    EXPECT_EQ(menu->active, (std::vector<bool>{false, true})) << "the screen takes input again";
  }
  EXPECT_EQ(slotText(1), before);
  EXPECT_EQ(slotText(2), "<none>");
  EXPECT_EQ(menu->rebuilt, 0);
}

// ---- the earlier edition's saves

class State_SaveMenuLegacyTest : public State_SaveMenuImportTest {
 protected:
  // The base SetUp runs first, so the paths are in place before the legacy folder is asked for.
  void SetUp() override {
    State_SaveMenuImportTest::SetUp();
    legacy = UU::getLegacyPath();
    fs::create_directories(legacy);
    legacyText =
        vellum::testing::readText(std::string(EV_SOURCE_DIR) + "/tests/data/saves/legacy.evg");
  }
  // The number in the file name decides which slot the save is offered for.
  void putLegacy(int32_t slot, const std::string& text) {
    vellum::testing::writeText(fs::path(legacy) / ("SAVE_SLOT_" + std::to_string(slot) + ".evg"), text);
  }
  std::string legacy;
  std::string legacyText;
};

TEST_F(State_SaveMenuLegacyTest, FilesForSlotsOneAndThreeAreTakenOverIntoThem) {
  putLegacy(1, legacyText);
  putLegacy(3, legacyText);
  menu->lookForSaves();
  auto popup = menu->popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_event_code, "confirm_import_saves_legacy");
  EXPECT_EQ(popup->_affirm_code, "okay");
  EXPECT_EQ(popup->_cancel_code, "cancel");
  menu->answer("confirm_import_saves_legacy", "okay");
  EXPECT_EQ(menu->rebuilt, 1);
  EXPECT_NE(slotText(1), "<none>");
  // Slot 2 had no earlier file and stays empty: the files keep their numbers and do not move up.
  EXPECT_EQ(slotText(2), "<none>");
  EXPECT_NE(slotText(3), "<none>");
  // Written as today's saves, which read back; the earlier files stay as they were.
  EXPECT_FALSE(SaveLoad::readSaveObjects(3).empty());
  EXPECT_TRUE(SaveLoad::readSaveObjects(3)[0]);
  EXPECT_EQ(vellum::testing::readText(fs::path(legacy) / "SAVE_SLOT_1.evg"), legacyText);
}

TEST_F(State_SaveMenuLegacyTest, CancelLeavesTheFilesToBeOfferedAgain) {
  putLegacy(2, legacyText);
  menu->lookForSaves();
  ASSERT_NE(menu->popup(), nullptr);
  menu->answer("confirm_import_saves_legacy", "cancel");
  EXPECT_EQ(menu->rebuilt, 0);
  // Cancel drops the texts held in memory; the files on disk are not touched.
  EXPECT_TRUE(menu->importSaves->empty());
  EXPECT_EQ(slotText(2), "<none>");
  // A new menu looks at the folder afresh and makes the offer again, so a cancel is not
  // remembered.
  auto again = make<ImportMenu>();
  again->lookForSaves();
  EXPECT_NE(again->popup(), nullptr);
}

TEST_F(State_SaveMenuLegacyTest, TheOfferWaitsForEmptySlotsNoModAndThisGame) {
  // An earlier save is present in all three cases, so a missing popup comes from the case's
  // condition and not from an empty folder.
  putLegacy(1, legacyText);
  struct Case {
    const char* what;
    bool slotWithGame, mod;
    std::string name;
  };
  // The game in the first case is in slot 3 while the earlier file is for slot 1: one used slot is
  // enough to hold back the whole offer.
  for (const Case& c : {Case{"a slot holds a game", true, false, "EmberVigil"},
                        Case{"a mod runs", false, true, "EmberVigil"},
                        Case{"another game", false, false, "OtherGame"}}) {
    SCOPED_TRACE(c.what);
    fs::remove(Main::slotFile("3"));
    if (c.slotWithGame) writeSlot(3);
    GameInfo::MOD_IS_ACTIVE = c.mod;
    const std::string oldName = GameInfo::GAME_NAME;
    GameInfo::GAME_NAME = c.name;
    menu = make<ImportMenu>();
    menu->lookForSaves();
    // The globals are set back before the check, so its outcome cannot carry them over into
    // another test.
    GameInfo::GAME_NAME = oldName;
    GameInfo::MOD_IS_ACTIVE = false;
    EXPECT_EQ(menu->popup(), nullptr);
  }
}

TEST_F(State_SaveMenuLegacyTest, ATextThatDoesNotReadIsSkippedAndTheOthersWritten) {
  // Entry i belongs to slot i + 1: the broken text is for slot 1, slot 2 has none, and the good
  // one goes to slot 3.
  menu->doImportSaves({std::string("<data>broken"), std::nullopt, legacyText});
  EXPECT_EQ(slotText(1), "<none>");
  EXPECT_NE(slotText(3), "<none>");
  // The screen is rebuilt once for the whole batch, even with one text skipped.
  EXPECT_EQ(menu->rebuilt, 1);
}

TEST(State_SaveMenuLegacyTexts, EntriesCountWhenTheyHoldText) {
  using T = State_SaveMenu::LegacyTexts;
  EXPECT_FALSE(State_SaveMenu::saveExists(T{}));
  // An empty string counts the same as an absent entry.
  EXPECT_FALSE(State_SaveMenu::saveExists(T{std::nullopt, std::string(), std::nullopt}));
  EXPECT_TRUE(State_SaveMenu::saveExists(T{std::nullopt, std::string("x")}));
  // One letter for each entry, Y where it holds text: "a" gives Y, the absent and the empty one N,
  // and "b" Y.
  EXPECT_EQ(State_SaveMenu::strstr(T{std::string("a"), std::nullopt, std::string(), std::string("b")}),
            "YNNY");
}

// ---- the save dialog's extension

TEST_F(State_SaveMenuImportTest, TheSaveDialogAddsTheExtensionToABareFileName) {
  // The dot in this folder's name must not be taken for the start of an extension.
  fs::create_directories(root / "my.saves");
  fs::create_directories(root / "plain");
  struct Case {
    const char* extension;
    std::string chosen, written;
  };
  // A name that already has an extension keeps it, even a different one such as .sav. An empty
  // extension still adds the dot, so bare becomes "bare.".
  const Case cases[] = {
      {"evg", "plain/slot", "plain/slot.evg"},
      {"evg", "plain/slot.sav", "plain/slot.sav"},
      {"evg", "my.saves/slot", "my.saves/slot.evg"},
      {"", "plain/bare", "plain/bare."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    answer = (root / c.chosen).string();
    auto ref = make<FancyFileReference>(c.extension);
    ref->save("<data/>", "x.evg");
    vellum::net::FileReference::dispatchPending();
    EXPECT_EQ(vellum::testing::readText(root / c.written), "<data/>");
    // The reference reports the name with the added extension, as written to disk.
    EXPECT_EQ(ref->name, fs::path(c.written).filename().string());
  }
  // The first case chose this bare name; the text went to slot.evg alone and left no second file.
  EXPECT_FALSE(fs::exists(root / "plain" / "slot"));
}

}  // namespace
}  // namespace com::corvanta::vexil
