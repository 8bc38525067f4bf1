// Saving from a screen: failed saves each open an error dialog, the first success after them
// one recovery dialog, a success after a success nothing; without a game screen the main class
// saves directly; an open game dialog takes the save; the battle screen's popup offset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "ScreenFixture.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIPopup.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/BackgroundWriter.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/SkillTree.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/util/IGameHost.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using vellum::core::make;

// A game screen that keeps the dialogs opened over it instead of opening them.
class SaveScreen : public testing::RecordingScreen {
 public:
  std::vector<vellum::core::Ref<kite::KtSubState>> opened;
  void openSubState(const vellum::core::Ref<kite::KtSubState>& sub) override {
    opened.push_back(sub);
  }
};

// A game dialog that keeps the dialogs opened over it.
class SaveDialog : public VEXILPopUp {
 public:
  std::vector<vellum::core::Ref<kite::KtSubState>> opened;
  void openSubState(const vellum::core::Ref<kite::KtSubState>& sub) override {
    opened.push_back(sub);
  }
};

class TrySaveGameTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    folder = temp.path();
    hub->gameProgress_normal = make<GameProgress>();
    // A party of the protected hero alone: a save needs its hero and the hero's class.
    auto mcguffin = make<CharacterClass>("mcguffin", "mcguffin");
    mcguffin->skillTree = make<SkillTree>();
    hub->list_classes = std::make_shared<std::vector<vellum::core::Ref<CharacterClass>>>(1, mcguffin);
    hub->party_data = make<PartyData>();
    hub->party_data->addCharacter(make<Character>("mcguffin", "mcguffin", "Aldra"));
    Main::activeSaveSlot = 1;
    Main::AUTOSAVE_FAIL = false;
  }
  void TearDown() override {
    Main::activeSaveSlot = -1;
    Main::AUTOSAVE_FAIL = false;
    vellum::core::BackgroundWriter::flush();
    fs::remove_all(folder);
    ScreenFixture::TearDown();
  }
  // The save folder: a usable one, or a file standing where the folder should be.
  void saveInto(bool usable) {
    fs::path save = folder / (usable ? "saves" : "blocked");
    if (!usable) std::ofstream(save) << "not a folder";
    auto tree = vellum::core::Dynamic::map();
    tree->set("save", save.string() + "/");
    hub->paths = make<OptionsData>(vellum::core::Dynamic(tree));
  }
  // The title of the dialog the save opened over the screen, or "" for none; closes it.
  std::string dialogAfterSave(const vellum::core::Ref<SaveScreen>& screen) {
    const size_t before = screen->opened.size();
    IGameHost::get().trySaveGame();
    // The slot is written behind the frame; the next frame tells how it went.
    vellum::core::BackgroundWriter::flush();
    frame(17);
    if (screen->opened.size() == before) return "";
    auto dialog = vellum::core::cast<Popup_Confirmation>(screen->opened.back());
    if (!dialog) return "?";
    EXPECT_EQ(dialog->_affirm_code, "ok");
    EXPECT_EQ(dialog->_affirm, UU::sysTxt("$MISC_OKAY"));
    EXPECT_TRUE(dialog->_cancel.empty() && dialog->_alt.empty());
    EXPECT_EQ(dialog->get_eventCode(), "");
    EXPECT_DOUBLE_EQ(dialog->_bkgAlpha, 0.5);
    return dialog->_title;
  }
  vellum::core::Ref<SaveScreen> openSaveScreen() {
    auto s = make<SaveScreen>();
    open(s);
    return s;
  }
  testfiles::TempFolder temp{"evig-trysave"};
  fs::path folder;
};

TEST_F(TrySaveGameTest, FailuresAreReportedEachTimeAndTheRecoveryOnce) {
  auto screen = openSaveScreen();
  const std::string error = UU::sysTxt("$MISC_SAVE_ERROR_TITLE");
  const std::string fixed = UU::sysTxt("$MISC_SAVE_FIXED_TITLE");
  saveInto(false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dialogAfterSave(screen), error) << i;
    EXPECT_TRUE(Main::AUTOSAVE_FAIL);
  }
  saveInto(true);
  EXPECT_EQ(dialogAfterSave(screen), fixed);
  EXPECT_FALSE(Main::AUTOSAVE_FAIL);
  EXPECT_EQ(dialogAfterSave(screen), "");
  EXPECT_TRUE(fs::exists(folder / "saves" / "SAVE_SLOT_1.evg"));
}

TEST_F(TrySaveGameTest, AnOpenGameDialogShowsTheTroubleOverItself) {
  auto screen = openSaveScreen();
  auto dialog = make<SaveDialog>();
  screen->subState = dialog;
  saveInto(false);
  IGameHost::get().trySaveGame();
  vellum::core::BackgroundWriter::flush();
  frame(17);
  EXPECT_TRUE(screen->opened.empty());
  ASSERT_EQ(dialog->opened.size(), 1u);
  auto shown = vellum::core::cast<Popup_Confirmation>(dialog->opened.back());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->_title, UU::sysTxt("$MISC_SAVE_ERROR_TITLE"));
  screen->subState = nullptr;
  dialog->destroy();
}

TEST_F(TrySaveGameTest, NoSlotInPlayCountsAsASuccessAndClearsAFailure) {
  auto screen = openSaveScreen();
  saveInto(true);
  Main::activeSaveSlot = -1;
  Main::AUTOSAVE_FAIL = true;
  EXPECT_EQ(dialogAfterSave(screen), UU::sysTxt("$MISC_SAVE_FIXED_TITLE"));
  EXPECT_TRUE(fs::exists(folder / "saves" / "options.xml")) << "options are still written";
}

TEST_F(TrySaveGameTest, WithoutAGameScreenTheMainClassSavesAndShowsNothing) {
  saveInto(false);
  IGameHost::get().trySaveGame();
  EXPECT_FALSE(Main::AUTOSAVE_FAIL) << "only a screen's save remembers failures";
  EXPECT_EQ(hub->gameProgress_normal->secPlayed, 1);
}

TEST_F(TrySaveGameTest, TheBattlesPopupOffsetCentresOverItsField) {
  auto battle = make<State_Battle>();
  battle->battleFieldBounds = {100, 50, 400, 300};
  auto offset = battle->getPopupOffset();
  // The field's centre (300, 200) lies (-100, -100) from the 800 x 600 screen's.
  EXPECT_EQ(offset->x, -100);
  EXPECT_EQ(offset->y, -100);
}

}  // namespace
}  // namespace com::corvanta::vexil
