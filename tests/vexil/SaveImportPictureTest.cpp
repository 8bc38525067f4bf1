// Dialogs about the player's files against their pictures: the older-file warning of an import
// over the save screen, and the damaged-file notice with the longest body it shows (a settings
// file that could not be kept aside either), its heading clear of the body.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "GoldenImage.h"
#include "UserFoldersFixture.h"
#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/KeptFiles.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

class SaveImportPictureTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    folders.SetUp();
    folders.setPaths((folders.root / "saves").string() + "/", "");
    std::filesystem::create_directories(folders.root / "saves");
    // The UI layer's button face, which the program's own library serves built in.
    std::ifstream face(std::string(EV_SOURCE_DIR) + "/assets/kite/kite-ui/img/button.png",
                       std::ios::binary);
    folders.library->entries["kite/kite-ui/img/button.png"] = {
        "IMAGE", std::vector<uint8_t>((std::istreambuf_iterator<char>(face)),
                                      std::istreambuf_iterator<char>()),
        ""};
    // The sample English texts, so the picture shows the warning as a player reads it.
    folders.hub->LOCALE_DATA = make<LexiconEx>();
    folders.hub->LOCALE_DATA->init("en-US", nullptr, true, true);
    oldVersion = GameInfo::VERSION_STRING;
    GameInfo::VERSION_STRING = "1.4.0";
  }
  void TearDown() override {
    GameInfo::VERSION_STRING = oldVersion;
    folders.TearDown();
    GameFixture::TearDown();
  }
  Ref<vellum::display::BitmapData> picture() {
    auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    shot->draw(*game);
    return shot;
  }

  struct Folders : testing::UserFoldersFixture {
    void TestBody() override {}
    using UserFoldersFixture::SetUp;
    using UserFoldersFixture::TearDown;
    using UserFoldersFixture::root;
    using UserFoldersFixture::setPaths;
    using UserFoldersFixture::hub;
    using UserFoldersFixture::library;
  } folders;
  std::string oldVersion;
};

TEST_F(SaveImportPictureTest, TheOlderFileWarningOverTheSaveScreen) {
  start();
  frame(17);
  auto menu = make<State_SaveMenu>();
  KtG::switchState(menu);
  for (int i = 0; i < 3; ++i) frame(17);
  KtG::mouse->set_visible(false);
  ASSERT_EQ(KtG::get_state(), menu);
  const std::string older =
      "<data><engine name='evig1' version='2.0.5'/><game name='EV1'/>"
      "<version number='1.0.0'/></data>";
  menu->processImport(vellum::xml::XmlElement::parse(older, "older.evg").firstElement());
  EXPECT_TRUE(menu->FIX_FLAG);
  for (int i = 0; i < 20; ++i) frame(17);
  auto popup = std::dynamic_pointer_cast<Popup_Confirmation>(menu->subState);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_event_code, "confirm_import");
  EXPECT_TRUE(matchesGolden(*picture(), "tests/data/ui_save_import_older.png"));
}

TEST_F(SaveImportPictureTest, TheNoticeOfADamagedFileLeftAsItIs) {
  start();
  frame(17);
  auto screen = make<kite::KtState>();
  KtG::switchState(screen);
  for (int i = 0; i < 3; ++i) frame(17);
  KtG::mouse->set_visible(false);
  auto dialog = Main::fileNoticeDialog({{"options.xml", ""}});
  screen->openSubState(dialog);
  for (int i = 0; i < 20; ++i) frame(17);
  ASSERT_EQ(screen->subState, dialog);
  ASSERT_TRUE(dialog->_text_title && dialog->_text_body);
  EXPECT_LT(dialog->_text_title->y + dialog->_text_title->textField->get_textHeight(),
            dialog->_text_body->y);
  // The dialog's panel alone.
  auto panel = make<vellum::display::BitmapData>(400, 260, false, 0xFF000000u);
  panel->copyPixels(*picture(), vellum::geom::Rectangle(200, 170, 400, 260),
                    vellum::geom::Point(0, 0));
  EXPECT_TRUE(matchesGolden(*panel, "tests/data/file_notice.png"));
  // A body taller than its region starts at the region's top, below the heading, not above it.
  std::string longBody;
  for (int i = 0; i < 14; ++i) longBody += "A line of a message far longer than its region.\n";
  auto tall = make<Popup_Confirmation>("A file could not be read", longBody);
  screen->openSubState(tall);
  for (int i = 0; i < 20; ++i) frame(17);
  ASSERT_EQ(screen->subState, tall);
  ASSERT_TRUE(tall->_text_title && tall->_text_body);
  EXPECT_LT(tall->_text_title->y + tall->_text_title->textField->get_textHeight(),
            tall->_text_body->y);
}

}  // namespace
}  // namespace com::corvanta::vexil
