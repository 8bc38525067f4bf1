// The damaged-file notice with the longest body it shows (a settings file that could not be
// kept aside either), against its picture: the heading stands clear of the body.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
#include "vexil/util/KeptFiles.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

class FileNoticePictureTest : public kite::testing::GameFixture {
 protected:
  // The base fixture comes up before the folders and goes down after them, so the game exists for
  // as long as the folders are in use.
  void SetUp() override {
    GameFixture::SetUp();
    folders.SetUp();
    // The UI layer's button face, which the program's own library serves built in.
    std::ifstream face(std::string(EV_SOURCE_DIR) + "/assets/kite/kite-ui/img/button.png",
                       std::ios::binary);
    folders.library->entries["kite/kite-ui/img/button.png"] = {
        "IMAGE", std::vector<uint8_t>((std::istreambuf_iterator<char>(face)),
                                      std::istreambuf_iterator<char>()),
        ""};
    folders.hub->LOCALE_DATA = make<LexiconEx>();
    folders.hub->LOCALE_DATA->init("en-US", nullptr, true, true);
  }
  void TearDown() override {
    folders.TearDown();
    GameFixture::TearDown();
  }

  // The empty TestBody makes this gtest fixture a concrete class that can be held as a member, and
  // the using lines make public what the outer fixture calls and fills.
  struct Folders : testing::UserFoldersFixture {
    void TestBody() override {}
    using UserFoldersFixture::SetUp;
    using UserFoldersFixture::TearDown;
    using UserFoldersFixture::hub;
    using UserFoldersFixture::library;
  } folders;
};

TEST_F(FileNoticePictureTest, TheNoticeOfAFileLeftAsItIs) {
  start();
  frame(17);
  auto screen = make<kite::KtState>();
  KtG::switchState(screen);
  for (int i = 0; i < 3; ++i) frame(17);
  // A visible pointer could be drawn into the compared picture.
  KtG::mouse->set_visible(false);
  auto dialog = Main::fileNoticeDialog({{"options.xml", ""}});
  screen->openSubState(dialog);
  for (int i = 0; i < 20; ++i) frame(17);
  ASSERT_EQ(screen->subState, dialog);
  // Both texts are dereferenced next, so a missing one has to end the test here.
  ASSERT_TRUE(dialog->_text_title && dialog->_text_body);
  // The heading's bottom edge is its y plus the height of its text, and it must lie strictly above
  // the top of the body.
  EXPECT_LT(dialog->_text_title->y + dialog->_text_title->textField->get_textHeight(),
            dialog->_text_body->y);
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  // The dialog's panel alone.
  auto panel = make<vellum::display::BitmapData>(400, 260, false, 0xFF000000u);
  // Cuts the panel out of the full 800 by 600 shot. The rectangle is centred: (800 - 400) / 2 =
  // 200 and (600 - 260) / 2 = 170. A dialog of another size or place needs new numbers here and a
  // new picture.
  panel->copyPixels(*shot, vellum::geom::Rectangle(200, 170, 400, 260), vellum::geom::Point(0, 0));
  EXPECT_TRUE(matchesGolden(*panel, "tests/data/file_notice.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
