/*
 * Grabs parts of a running 800 by 600 game and checks the pixels, the cursor, the hotkeys and the
 * file that comes out. The plugin keeps its last screenshot, capture region, hotkeys and automatic
 * flags in static members, so the order of calls inside a test matters: a check that nothing was
 * captured has to come before the first grab. Saving asks the file dialog for a path, and the
 * tests replace that dialog with a chooser that answers, cancels or throws.
 */
#include "kite/addons/plugin/screengrab/KtScreenGrab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "kite/GameFixture.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "loom/system/System.h"
#include "loom/ui/FileDialog.h"
#include "vellum/core/Error.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"

namespace kite::testing {
namespace {

using kite::addons::plugin::screengrab::KtScreenGrab;
using kite::input::keyboard::KtKey;
using loom::ui::FileDialog;
using loom::ui::FileDialogType;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::Bitmap;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;

// A running game whose stage also shows a 10 by 10 picture at (790, 590), by the bottom
// right corner: red above a green bottom row.
class ScreenGrabTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&LoggingState::staticClass());
    frame(0);
    frame(17);
    auto pixels = make<BitmapData>(10, 10, true, 0xFFFF0000u);
    // Row 9 of the picture lands on stage row 599, the last one, so a grab that is one row off
    // shows a wrong colour.
    pixels->fillRect(Rectangle(0, 9, 10, 1), 0xFF00FF00u);
    marker = make<Bitmap>(pixels);
    marker->set_x(790);
    marker->set_y(590);
    vellum::Lib::get_current()->addChild(marker);
    dir = temp.path();
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // The choosers capture locals of the test body by reference, and those are gone by now, so the
    // chooser must not outlive the test.
    FileDialog::setChooser(nullptr);
    std::filesystem::remove_all(dir);
    GameFixture::TearDown();
  }
  static uint32_t pixel(const Ref<Bitmap>& b, int32_t x, int32_t y) {
    return b->get_bitmapData()->getPixel32(x, y);
  }
  Ref<Bitmap> marker;
  testfiles::TempFolder temp{"screengrab"};
  std::filesystem::path dir;
};

TEST_F(ScreenGrabTest, FileNamesGetTheEndingAndTheLocalTime) {
  KtScreenGrab::localTime = [] {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so month 2 is March; the single-digit fields
    // check the zero padding.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 7;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 31;
    return tm;
  };
  // An empty name takes the time stamp. The ending is compared by case and only at the very end,
  // so "shot.PNG" gains a second one, and "png" without its dot does not count as having it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "grab-2026-03-07 09-05-31.png"},
      {"shot", "shot.png"},
      {"shot.png", "shot.png"},
      {"shot.PNG", "shot.PNG.png"},
      {"png", "png.png"},
      {".png", ".png"},
      {"a/b.png.x", "a/b.png.x.png"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(KtScreenGrab::fixFilename(in), out) << in;
}

TEST_F(ScreenGrabTest, GrabTakesTheFlooredRegionAndLeavesOffStagePixelsTransparent) {
  // The size is cut to whole pixels, 20 by 20, while the offset keeps its fraction: the green
  // stage row 599 spans 13.1 to 14.1 in the shot and so fills row 13. An origin floored to 585
  // would put it in row 14.
  auto shot = KtScreenGrab::grab(Rectangle(785.5, 585.9, 20.7, 20.2));
  ASSERT_EQ(KtScreenGrab::screenshot, shot);
  const auto& data = shot->get_bitmapData();
  ASSERT_EQ(data->width(), 20);
  ASSERT_EQ(data->height(), 20);
  EXPECT_TRUE(data->transparent());
  // The stage pixel (790, 590) is at (4.5, 4.1): pixel (5, 5) takes the marker's red.
  EXPECT_EQ(pixel(shot, 5, 5), 0xFFFF0000u);
  EXPECT_EQ(pixel(shot, 5, 13), 0xFF00FF00u);
  // Past the stage's right and bottom edges nothing is drawn.
  EXPECT_EQ(pixel(shot, 16, 5), 0u);
  EXPECT_EQ(pixel(shot, 5, 16), 0u);
  EXPECT_EQ(pixel(shot, 19, 19), 0u);
}

TEST_F(ScreenGrabTest, TheRegionIsCopiedAndTheDefaultsApplyInTurn) {
  std::optional<Rectangle> mine = Rectangle(790, 590, 10, 10);
  auto first = KtScreenGrab::grab(mine);
  mine->setTo(0, 0, 3, 3);
  EXPECT_FALSE(KtScreenGrab::captureRegion);
  EXPECT_EQ(first->get_bitmapData()->width(), 10);
  EXPECT_EQ(pixel(first, 0, 0), 0xFFFF0000u);

  // Without a region: the stage, then the capture region once one is defined.
  auto whole = KtScreenGrab::grab();
  EXPECT_EQ(whole->get_bitmapData()->width(), 800);
  EXPECT_EQ(whole->get_bitmapData()->height(), 600);
  EXPECT_EQ(pixel(whole, 795, 599), 0xFF00FF00u);
  // The region covers stage rows 595 to 598, all above the green row, so its first pixel is red.
  KtScreenGrab::defineCaptureRegion(795, 595, 4, 4);
  auto defined = KtScreenGrab::grab();
  EXPECT_EQ(defined->get_bitmapData()->width(), 4);
  EXPECT_EQ(pixel(defined, 0, 0), 0xFFFF0000u);
  KtScreenGrab::clearCaptureRegion();
  EXPECT_FALSE(KtScreenGrab::captureRegion);
}

TEST_F(ScreenGrabTest, HidingTheMouseLeavesTheCursorShownAfterwards) {
  // The third argument hides the cursor for the grab and shows it again whatever its earlier
  // state, so a cursor hidden before comes out visible.
  for (bool before : {true, false}) {
    KtG::mouse->set_visible(before);
    KtScreenGrab::grab(Rectangle(0, 0, 4, 4), false, true);
    EXPECT_TRUE(KtG::mouse->visible) << before;
  }
  KtG::mouse->set_visible(false);
  KtScreenGrab::grab(Rectangle(0, 0, 4, 4));
  EXPECT_FALSE(KtG::mouse->visible) << "untouched without hide mouse";
}

TEST_F(ScreenGrabTest, AHotkeyCapturesOnItsReleaseOnly) {
  auto plugin = KtG::plugins->add(make<KtScreenGrab>());
  // A letter key as the platform sends it, with its character.
  auto tap = [this](int32_t code) {
    // An ASCII small letter lies 32 above its capital, so this helper suits letter keys only.
    // Press and release each get a frame before the screenshot is read. Nothing here resets the
    // screenshot, so the tap that captures has to come last.
    key("keyDown", code, code + 32);
    frame(17);
    const bool onPress = KtScreenGrab::screenshot != nullptr;
    key("keyUp", code, code + 32);
    frame(17);
    return std::make_pair(onPress, KtScreenGrab::screenshot != nullptr);
  };
  // Unset and empty hotkeys are distinct states, and neither captures; clearHotKeys leads to the
  // empty list, not back to unset.
  EXPECT_FALSE(KtScreenGrab::_hotkeys);
  EXPECT_EQ(tap(KtKey::P), std::make_pair(false, false)) << "no hotkeys";
  KtScreenGrab::clearHotKeys();
  ASSERT_TRUE(KtScreenGrab::_hotkeys);
  EXPECT_TRUE(KtScreenGrab::_hotkeys->empty());
  EXPECT_EQ(tap(KtKey::P), std::make_pair(false, false)) << "empty hotkeys";
  KtScreenGrab::defineHotKeys({KtKey::F12, KtKey::P}, false, true);
  EXPECT_TRUE(KtScreenGrab::_autoHideMouse);
  EXPECT_EQ(tap(KtKey::Q), std::make_pair(false, false)) << "another key";
  EXPECT_EQ(tap(KtKey::P), std::make_pair(false, true)) << "a hotkey";
  EXPECT_EQ(KtScreenGrab::screenshot->get_bitmapData()->width(), 800);

  // Gives destroy a region to clear, besides the hotkeys and the hide-mouse flag set above; being
  // static, these settings would otherwise outlive the plugin object.
  KtScreenGrab::defineCaptureRegion(1, 2, 3, 4);
  plugin->destroy();
  EXPECT_FALSE(KtScreenGrab::captureRegion);
  ASSERT_TRUE(KtScreenGrab::_hotkeys);
  EXPECT_TRUE(KtScreenGrab::_hotkeys->empty());
  EXPECT_FALSE(KtScreenGrab::_autoHideMouse || KtScreenGrab::_autoSave);
}

TEST_F(ScreenGrabTest, ASavedGrabDecodesToTheStagesPixels) {
  std::vector<std::string> asked;
  // The answer has no ending, so the "shot.png" found below shows that the ending is added after
  // the dialog has answered.
  const std::string chosen = (dir / "shot").string();
  FileDialog::setChooser([&](FileDialogType type, const std::string& filter,
                             const std::string& start, const std::string&) {
    EXPECT_EQ(type, FileDialogType::SAVE);
    asked.push_back(filter + "|" + start);
    return std::optional<std::string>(chosen);
  });
  auto shot = KtScreenGrab::grab(Rectangle(780, 580, 20, 20), true);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"*.png|" + loom::system::System::get_documentsDirectory()}));
  const auto written = dir / "shot.png";
  ASSERT_TRUE(std::filesystem::exists(written));
  auto back = BitmapData::fromFile(written.string());
  const auto& data = shot->get_bitmapData();
  ASSERT_EQ(back->width(), 20);
  ASSERT_EQ(back->height(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(back->getPixel32(x, y), data->getPixel32(x, y));
  // Shot pixel (15, 19) is stage pixel (795, 599), in the marker's green row, so the match above
  // is not merely between two blank pictures.
  EXPECT_EQ(back->getPixel32(15, 19), 0xFF00FF00u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(ScreenGrabTest, NothingIsWrittenWithoutACaptureOrAnAnswer) {
  int asked = 0;
  std::optional<std::string> answer;
  bool failOpening = false;
  FileDialog::setChooser(
      [&](FileDialogType, const std::string&, const std::string&, const std::string&) {
        ++asked;
        if (failOpening) throw vellum::core::Error("no dialog here");
        return answer;
      });
  // A usable answer is ready, so the zero count below comes from the missing screenshot, which
  // stops save before it opens a dialog.
  answer = (dir / "early.png").string();
  KtScreenGrab::save("early");  // before any capture
  EXPECT_EQ(asked, 0);
  KtScreenGrab::grab(Rectangle(0, 0, 4, 4));
  answer.reset();
  KtScreenGrab::save();  // cancelled
  failOpening = true;
  EXPECT_NO_THROW(KtScreenGrab::save("fixed"));
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  // A dialog that fails must not lead to a write under the suggested name in the working
  // directory.
  EXPECT_FALSE(std::filesystem::exists("fixed.png"));
}

// A place chosen where no file can be written is told as a failed write naming the file and
// the cause; a dialog that cannot open is told as such.
TEST_F(ScreenGrabTest, AFailedWriteIsToldApartFromADialogThatDidNotOpen) {
  // The folder "gone" is never created, so opening the file fails; the name already ends in .png
  // and is therefore reported unchanged.
  const std::string chosen = (dir / "gone" / "shot.png").string();
  bool failOpening = false;
  FileDialog::setChooser(
      [&](FileDialogType, const std::string&, const std::string&, const std::string&) {
        if (failOpening) throw vellum::core::Error("no dialog here");
        return std::optional<std::string>(chosen);
      });
  KtScreenGrab::grab(Rectangle(0, 0, 4, 4));
  for (const bool fails : {false, true}) {
    failOpening = fails;
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(KtScreenGrab::save());
    const std::string err = ::testing::internal::GetCapturedStderr();
    const bool toldAsWrite = err.find("could not write " + chosen + ": ") != std::string::npos;
    const bool toldAsDialog = err.find("the save dialog did not open: no dialog here") !=
                              std::string::npos;
    EXPECT_EQ(toldAsWrite, !fails) << err;
    EXPECT_EQ(toldAsDialog, fails) << err;
    if (!fails) {
      EXPECT_NE(err.find("No such file or directory"), std::string::npos) << err;
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
}  // namespace kite::testing
