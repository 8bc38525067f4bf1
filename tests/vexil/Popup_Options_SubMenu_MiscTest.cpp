// The folders page over a started game: the reset buttons, a reset written to "paths.xml" on
// close, a chosen folder taken, restored by a cancel, or refused when no file can be written
// there.
#include "vexil/ui/Popup_Options_SubMenu_Misc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/text/KtText.h"
#include "loom/ui/FileDialog.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_Title.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::Ref;

class Popup_Options_SubMenu_MiscTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    haveLocale();
    run({"-window", "800x600"});
    ASSERT_GE(stepUntil<State_Title>(), 0);
    step();
  }
  void TearDown() override {
    loom::ui::FileDialog::setChooser(nullptr);
    StartUpFixture::TearDown();
  }
  // The chooser answers with `answer` (none: a cancel) and notes the dialog's type.
  void chooser(std::optional<std::string> answer) {
    loom::ui::FileDialog::setChooser(
        [this, answer](loom::ui::FileDialogType type, const std::string&, const std::string&,
                       const std::string&) {
          types.push_back(type);
          return answer;
        });
  }
  Ref<Popup_Options_SubMenu_Misc> openMisc() {
    Main::openStateOptions(enums::GameState::Title);
    step();
    step();
    options = cast<State_Options>(kite::KtG::get_state()->subState);
    if (!options) return nullptr;
    click(options, "misc", "class=Popup_Options_SubMenu_Misc");
    for (int i = 0; i < 3; ++i) step();
    return cast<Popup_Options_SubMenu_Misc>(options->subState);
  }
  template <typename S, typename... T>
  static void click(const S& target, T... params) {
    target->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(params)...}));
  }
  static std::string shown(const Ref<Popup_Options_SubMenu_Misc>& page, const char* name) {
    auto text = cast<kite::text::KtText>(page->_ui->getAsset(name));
    return text ? text->text : "<none>";
  }
  static bool visible(const Ref<Popup_Options_SubMenu_Misc>& page, const char* name) {
    return page->_ui->getAsset(name)->visible;
  }
  static std::string save() { return OmniData::OMNI->paths->getString("save"); }
  std::string folder(const char* name) {
    const auto path = root / name;
    std::filesystem::create_directories(path);
    return path.string();
  }
  Ref<State_Options> options;
  std::vector<loom::ui::FileDialogType> types;
};

// A folder equal to its default hides its reset button, another shows it; the button follows
// the option, so a default the text shows rewritten (its separators as "/") still hides it.
TEST_F(Popup_Options_SubMenu_MiscTest, AResetButtonShowsOnlyForAFolderThatIsNotTheDefault) {
  auto page = openMisc();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->default_save_path.empty());
  EXPECT_EQ(save(), page->default_save_path);
  EXPECT_FALSE(visible(page, "btn_reset_save"));
  EXPECT_FALSE(visible(page, "btn_reset_mod"));
  page->setOption("save", Dynamic(folder("elsewhere")));
  page->refresh();
  EXPECT_TRUE(visible(page, "btn_reset_save"));
  EXPECT_FALSE(visible(page, "btn_reset_mod"));

  const std::string base = page->default_save_path;
  const std::string backslashed = base + "games\\vigil\\";
  page->default_save_path = backslashed;
  page->setOption("save", Dynamic(backslashed));
  page->refresh();
  EXPECT_EQ(shown(page, "save_path_value"), base + "games/vigil/")
      << "shown with its separators rewritten";
  EXPECT_FALSE(visible(page, "btn_reset_save")) << "yet it is the default";
}

// Reset shows the default and hides the button; "close" writes it into "paths.xml".
TEST_F(Popup_Options_SubMenu_MiscTest, ResetThenCloseWritesTheDefaultIntoThePathsFile) {
  const std::string other = folder("other");
  OmniData::OMNI->paths->set("save", Dynamic(other));
  auto page = openMisc();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(shown(page, "save_path_value"), other);
  EXPECT_TRUE(visible(page, "btn_reset_save"));
  click(page, "reset_save");
  EXPECT_EQ(save(), page->default_save_path);
  EXPECT_EQ(shown(page, "save_path_value"), page->default_save_path);
  EXPECT_FALSE(visible(page, "btn_reset_save"));
  click(page, "close");
  EXPECT_TRUE(page->closed);
  const std::string written = read(UU::getPathsFile());
  EXPECT_NE(written.find("<save value=\"%APPDATA_GAME%/saves/\"/>"), std::string::npos)
      << "the default, in its token form: " << written;
  EXPECT_EQ(written.find(other), std::string::npos) << written;
}

// Browse asks for a folder; a writable one is taken at once (tree and text), and cancelling
// the page puts the old folder back in both. A cancelled choice changes nothing.
TEST_F(Popup_Options_SubMenu_MiscTest, AChosenFolderIsTakenAndACancelOfThePageRestoresTheOld) {
  auto page = openMisc();
  ASSERT_NE(page, nullptr);
  const std::string before = save();
  chooser(std::nullopt);
  click(page, "browse_save");
  EXPECT_EQ(types, (std::vector<loom::ui::FileDialogType>{loom::ui::FileDialogType::OPEN_DIRECTORY}));
  EXPECT_EQ(save(), before) << "a cancelled choice";

  const std::string chosen = folder("chosen");
  chooser(chosen);
  click(page, "browse_mod");
  EXPECT_EQ(OmniData::OMNI->paths->getString("mods"), chosen);
  EXPECT_EQ(shown(page, "mod_path_value"), chosen);
  EXPECT_TRUE(visible(page, "btn_reset_mod")) << "refreshed after the choice";
  EXPECT_EQ(page->browseTarget, "mod_path_value");
  EXPECT_EQ(page->browseTargetField, "text");
  const std::string oldMods = page->oldOptions->get("mods").toString();
  click(page, "cancel");
  EXPECT_EQ(OmniData::OMNI->paths->getString("mods"), oldMods);
  EXPECT_EQ(shown(page, "mod_path_value"), oldMods);
  EXPECT_TRUE(page->closed);
}

// With no folder chooser on the desktop (the tests run with no display) each Browse says why on
// screen and the folder stays: it printed "FileDialog: no display is open" and showed nothing.
TEST_F(Popup_Options_SubMenu_MiscTest, WithNoFolderChooserBrowseSaysWhyOnScreen) {
  loom::ui::FileDialog::setChooser(nullptr);
  ASSERT_TRUE(loom::ui::FileDialog::desktopUnavailable()) << "the tests run with no display";
  for (const char* browse : {"browse_save", "browse_mod"}) {
    SCOPED_TRACE(browse);
    auto page = openMisc();
    ASSERT_NE(page, nullptr);
    const std::string before = save(), mods = OmniData::OMNI->paths->getString("mods");
    click(page, browse);
    step();
    auto dialog = cast<Popup_Confirmation>(page->subState);
    ASSERT_NE(dialog, nullptr) << "said on screen";
    EXPECT_EQ(dialog->_event_code, Popup_Options_SubMenu_Misc::FOLDER_NOT_ASKED_EVENT);
    EXPECT_EQ(dialog->_title, UU::sysTxt("$OPTIONS_FOLDER_NOT_ASKED_TITLE"));
    EXPECT_NE(dialog->_body.find("no display is open"), std::string::npos) << dialog->_body;
    EXPECT_EQ(save(), before);
    EXPECT_EQ(OmniData::OMNI->paths->getString("mods"), mods);
    kite::KtG::get_state()->closeSubState();
    step();
  }
}

// A target without a field, or naming no widget, never takes the choice.
TEST_F(Popup_Options_SubMenu_MiscTest, ATargetWithoutAFieldOrWidgetTakesNothing) {
  auto page = openMisc();
  ASSERT_NE(page, nullptr);
  const std::string before = save();
  chooser(folder("chosen"));
  const struct {
    const char* target;
    const char* widget;
    const char* field;
  } cases[] = {{"save_path_value", "save_path_value", ""},
               {"no_widget.text", "no_widget", "text"},
               {"save_path_value.", "save_path_value", ""}};
  for (const auto& c : cases) {
    page->browseFor("folder", "save", c.target);
    EXPECT_EQ(page->browseTarget, c.widget) << c.target;
    EXPECT_EQ(page->browseTargetField, c.field) << c.target;
    EXPECT_EQ(save(), before) << c.target;
  }
  page->browseFor("file", "save", "save_path_value.text");
  EXPECT_EQ(types.size(), 3u) << "only a folder kind opens the chooser";
  EXPECT_EQ(save(), before);
}

// A folder that does not exist, or a file, is refused under a dialog naming it: the tree and
// the text keep the folder they had.
TEST_F(Popup_Options_SubMenu_MiscTest, AFolderNoFileCanBeWrittenInIsRefusedNamingIt) {
  const std::string file = (root / "a_file").string();
  write(file, "x");
  const std::string missing = (root / "missing" / "folder").string();
  for (const std::string& chosen : {missing, file}) {
    auto page = openMisc();
    ASSERT_NE(page, nullptr);
    const std::string before = save();
    chooser(chosen);
    click(page, "browse_save");
    step();
    EXPECT_EQ(save(), before) << chosen;
    EXPECT_EQ(shown(page, "save_path_value"), before) << chosen;
    auto dialog = cast<Popup_Confirmation>(page->subState);
    ASSERT_NE(dialog, nullptr) << chosen;
    EXPECT_NE(dialog->_body.find(chosen), std::string::npos) << dialog->_body;
    kite::KtG::get_state()->closeSubState();
    step();
  }
  EXPECT_TRUE(Popup_Options_SubMenu_Misc::folderWritable(folder("fine")));
  EXPECT_TRUE(std::filesystem::is_empty(root / "fine")) << "the probe is removed";
}

// Something already under the probe's name (a player's file, or a link to a file elsewhere) is
// neither followed, cut short nor removed: the probe takes another name and removes only that.
TEST_F(Popup_Options_SubMenu_MiscTest, TheProbeNeverFollowsALinkNorRemovesWhatItDidNotMake) {
  namespace fs = std::filesystem;
  const fs::path victim = root / "victim.txt";
  write(victim.string(), "keep me");
  const std::string linked = folder("linked"), dangling = folder("dangling"),
                    taken = folder("taken");
  fs::create_symlink(victim, fs::path(linked) / ".ev-write-probe");
  fs::create_symlink(root / "nowhere.txt", fs::path(dangling) / ".ev-write-probe");
  write(taken + "/.ev-write-probe", "a file of the player's");
  for (const std::string& f : {linked, dangling, taken}) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(Popup_Options_SubMenu_Misc::folderWritable(f));
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(f)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{".ev-write-probe"}) << "only what was there";
  }
  EXPECT_EQ(read(victim.string()), "keep me");
  EXPECT_TRUE(fs::is_symlink(fs::path(linked) / ".ev-write-probe"));
  EXPECT_FALSE(fs::exists(root / "nowhere.txt")) << "nothing made through a dangling link";
  EXPECT_EQ(read(taken + "/.ev-write-probe"), "a file of the player's");
}

}  // namespace
}  // namespace com::corvanta::vexil
