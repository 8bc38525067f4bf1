/*
 * Drives the debugger's Window on a headless stage and checks its layout, its saved visibility,
 * its pointer handling and its end. A window that is not closable takes the next WINDOW_AMOUNT as
 * its index into a saved list of flags; it reads its entry when it is made, and setVisible writes
 * and flushes it. The pointer listeners are attached only in a frame that finds the window on a
 * stage, so the pointer tests place a window, run a frame, move the pointer and only then press.
 */
#include "kite/system/debug/Window.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/system/debug/DebugDisplayFixture.h"
#include "kite/system/debug/GraphicConsole.h"
#include "kite/system/ui/KtSystemButton.h"
#include "kite/util/KtSave.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/Sprite.h"
#include "vellum/events/Event.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/text/TextField.h"

namespace {

using kite::KtG;
using kite::system::debug::Window;
using kite::system::ui::KtSystemButton;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::geom::Rectangle;

class WindowTest : public kite::testing::DebugDisplayFixture {
 protected:
  // Returns the list held by the bound save, with changes that may not be flushed yet, or null
  // when the field holds anything but an array.
  Ref<vellum::core::DynamicArray> settings() {
    auto value = KtG::save->data->get(Window::SETTINGS_FIELD);
    return value.kind() == Dynamic::Kind::Array ? value.asArray() : nullptr;
  }
  // The flags a new binding of the store reads back: what the last flush wrote.
  std::vector<bool> written() {
    auto other = make<kite::util::KtSave>();
    EXPECT_TRUE(other->bind("kite"));
    std::vector<bool> out;
    auto value = other->data->get(Window::SETTINGS_FIELD);
    if (value.kind() == Dynamic::Kind::Array)
      for (const Dynamic& flag : *value.asArray()) out.push_back(flag.asBool());
    return out;
  }
  // A window on the stage inside a holder, listening once a frame has passed.
  Ref<Window> placed(double x, double y, double width, double height, bool closable = false) {
    // The windows of one test share this holder, so their child indices can be compared to see
    // which one is on top.
    if (!holder) holder = stage->addChild(make<vellum::display::Sprite>());
    auto window = make<Window>("placed", nullptr, width, height, true, std::nullopt, closable);
    window->set_x(x);
    window->set_y(y);
    holder->addChild(window);
    // Without this frame the window would have no pointer listeners, and moves and presses would
    // pass it by.
    frame();
    return window;
  }
  Ref<vellum::display::Sprite> holder;
};

TEST_F(WindowTest, ConstructionTruncatesClampsAndLaysOutTheParts) {
  struct Case {
    double width, height;
    std::optional<Rectangle> bounds;
    int32_t expectedWidth, expectedHeight;
  } cases[] = {
      {10, 10, std::nullopt, 50, 30},                 // below minSize
      {-120.7, 40, std::nullopt, 120, 40},            // absolute, truncated
      {200, 200, Rectangle(0, 0, 100, 80), 100, 80},  // maxSize is the bounds' size
      {75.9, 31.2, std::nullopt, 75, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    auto w = make<Window>("t", nullptr, c.width, c.height, true, c.bounds, true);
    EXPECT_EQ(w->get_windowWidth(), c.expectedWidth);
    EXPECT_EQ(w->get_windowHeight(), c.expectedHeight);
    EXPECT_EQ(w->get_header()->get_width(), c.expectedWidth);
    EXPECT_EQ(w->get_header()->get_height(), 15);
    EXPECT_EQ(w->get_background()->get_y(), 15);
    // The header takes the top 15 pixels and the background the rest: a window clamped to 50 by 30
    // has a background 15 high.
    EXPECT_EQ(w->get_background()->get_height(), c.expectedHeight - 15);
    EXPECT_EQ(w->get_shadow()->get_y(), c.expectedHeight);
    EXPECT_EQ(w->get_shadow()->get_width(), c.expectedWidth);
    EXPECT_EQ(w->get_shadow()->get_height(), 2);
    // The handle is 10 by 10 and sits flush in the lower right corner, at (40, 20) for a window of
    // 50 by 30. The close button is 8 wide and keeps 3 pixels from the right edge, which gives x =
    // 39.
    EXPECT_EQ(w->get_handle()->get_x(), c.expectedWidth - 10);
    EXPECT_EQ(w->get_handle()->get_y(), c.expectedHeight - 10);
    EXPECT_EQ(w->get_closeButton()->get_x(), c.expectedWidth - 8 - 3);
    EXPECT_EQ(w->get_closeButton()->get_y(), 3);
  }
}

TEST_F(WindowTest, AWindowOfNoSizeIsNotLaidOut) {
  // A size of 0 by 0 skips both the clamp to minSize and the layout, so the bitmaps keep their
  // single pixel and the parts their starting places.
  auto w = make<Window>("empty", nullptr, 0, 0, true, std::nullopt, true);
  EXPECT_EQ(w->get_windowWidth(), 0);
  EXPECT_EQ(w->get_windowHeight(), 0);
  EXPECT_EQ(w->get_header()->get_width(), 1);
  EXPECT_EQ(w->get_background()->get_width(), 1);
  EXPECT_EQ(w->get_background()->get_height(), 1);
  EXPECT_EQ(w->get_background()->get_y(), 15);
  EXPECT_EQ(w->get_shadow()->get_y(), 0);
  EXPECT_EQ(w->get_handle()->get_x(), 0);
  EXPECT_EQ(w->get_closeButton()->get_x(), 0);
  // minSize applies at the first resize.
  w->resize(0, 0);
  EXPECT_EQ(w->get_windowWidth(), 50);
  EXPECT_EQ(w->get_windowHeight(), 30);
}

TEST_F(WindowTest, ChildrenStackFromShadowToCloseButtonAndTheIconShiftsTheTitle) {
  auto w = make<Window>("icon", make<kite::system::debug::GraphicConsole>(0, 0), 100, 50, true,
                        std::nullopt, true);
  // Shadow, background, header, title, icon, handle and close button make seven. The plain window
  // below has neither icon nor handle, which leaves five.
  ASSERT_EQ(w->get_numChildren(), 7);
  EXPECT_EQ(w->getChildAt(0), w->get_shadow());
  EXPECT_EQ(w->getChildAt(1), w->get_background());
  EXPECT_EQ(w->getChildAt(2), w->get_header());
  EXPECT_EQ(w->getChildAt(3), w->get_title());
  auto icon = w->getChildAt(4);
  EXPECT_EQ(icon->get_x(), 5);
  EXPECT_EQ(icon->get_y(), 2);
  EXPECT_DOUBLE_EQ(icon->get_alpha(), Window::HEADER_ALPHA);
  // The icon's x, its width of 11 and a gap of 2 put the title at 18.
  EXPECT_EQ(w->get_title()->get_x(), 5 + 11 + 2);
  EXPECT_EQ(w->get_title()->get_y(), -1);
  EXPECT_EQ(w->get_title()->get_text(), "icon");
  EXPECT_EQ(w->getChildAt(5), w->get_handle());
  EXPECT_EQ(w->getChildAt(6), w->get_closeButton());
  EXPECT_DOUBLE_EQ(w->get_closeButton()->get_alpha(), Window::HEADER_ALPHA);
  EXPECT_EQ(w->get_header()->get_bitmapData()->getPixel32(0, 0), Window::HEADER_COLOR);
  EXPECT_EQ(w->get_background()->get_bitmapData()->getPixel32(0, 0), Window::BG_COLOR);
  EXPECT_EQ(w->get_shadow()->get_bitmapData()->getPixel32(0, 1), 0xFF000000u);

  auto plain = make<Window>("plain", nullptr, 100, 50, false, std::nullopt, true);
  EXPECT_EQ(plain->get_handle(), nullptr);
  EXPECT_EQ(plain->get_numChildren(), 5);
}

TEST_F(WindowTest, BoundsKeepThePositionInsideAndApplyTheirSizeAtTheNextLayout) {
  auto w = make<Window>("b", nullptr, 150, 60, true, std::nullopt, true);
  // A value close to the largest double stands for "no limit", so the same clamp works with and
  // without bounds.
  EXPECT_EQ(w->maxSize.x, 1.79e308);
  EXPECT_EQ(w->maxSize.y, 1.79e308);
  w->reposition(-500, 9000);
  EXPECT_EQ(w->get_x(), -500) << "no bounds: nothing changes";
  EXPECT_EQ(w->get_y(), 9000);
  w->reposition(20, 10);
  w->updateBounds(Rectangle(0, 0, 100, 80));
  EXPECT_EQ(w->get_windowWidth(), 150) << "kept until the next layout";
  EXPECT_EQ(w->get_x(), 20);
  // The window is still 150 wide in bounds of 100, so it cannot fit. The limit on the right edge
  // wins over the one on the left: 100 - 150 = -50. Its height of 60 at y 10 ends at 70, inside
  // the 80, so y stays.
  w->bound();
  EXPECT_EQ(w->get_x(), -50) << "the right edge on the bounds' right edge";
  EXPECT_EQ(w->get_y(), 10);
  w->reposition(30, 70);
  // The lowest y that keeps a height of 60 inside the bounds is 80 - 60 = 20.
  EXPECT_EQ(w->get_y(), 20) << "the bottom edge on the bounds' bottom edge";
  w->updateSize();
  EXPECT_EQ(w->get_windowWidth(), 100);
  w->updateBounds(std::nullopt);
  EXPECT_EQ(w->maxSize.x, 1.79e308);
}

TEST_F(WindowTest, TheFirstWindowWritesTenVisibleEntriesAndTheEleventhStartsHidden) {
  std::vector<Ref<Window>> windows;
  for (int i = 0; i < 11; ++i) windows.push_back(make<Window>("w" + std::to_string(i)));
  EXPECT_EQ(Window::WINDOW_AMOUNT, 11);
  ASSERT_TRUE(settings());
  EXPECT_EQ(settings()->size(), 10u);
  // Read through a second binding, so the defaults were flushed when the first window was made and
  // not just held in memory.
  EXPECT_EQ(written(), std::vector<bool>(10, true));
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(windows[i]->get_id(), i);
    EXPECT_TRUE(windows[i]->get_visible()) << i;
  }
  // Index 10 has no entry in a list of ten, and a missing entry counts as hidden.
  EXPECT_FALSE(windows[10]->get_visible());
  windows[10]->setVisible(true);
  EXPECT_EQ(written(), std::vector<bool>(11, true)) << "the first setVisible extends the list";

  // A closable window takes no index, reads nothing and records nothing.
  auto closable = make<Window>("c", nullptr, 0, 0, true, std::nullopt, true);
  EXPECT_EQ(Window::WINDOW_AMOUNT, 11);
  // The id 0 is just the starting value here, the same number the first window holds as its index.
  // This is why setVisible must not write for a closable window: it would overwrite the first
  // window's flag.
  EXPECT_EQ(closable->get_id(), 0);
  closable->setVisible(false);
  EXPECT_FALSE(closable->get_visible());
  EXPECT_TRUE((*settings())[0].asBool()) << "entry 0 belongs to the first window";
}

TEST_F(WindowTest, ASavedFalseStartsHiddenWithoutTouchingTheToggleButton) {
  // The list has to be stored before the windows are made, because each reads its own entry while
  // it is constructed.
  KtG::save->data->set(Window::SETTINGS_FIELD, Dynamic::array({true, false}));
  auto first = make<Window>("first");
  auto second = make<Window>("second");
  EXPECT_TRUE(first->get_visible());
  EXPECT_FALSE(second->get_visible());
  auto button = make<KtSystemButton>(nullptr, nullptr, true);
  second->toggleButton = button;
  second->loadSaveData();
  EXPECT_FALSE(button->toggled);
  EXPECT_EQ(settings()->size(), 2u) << "loading writes nothing back";
}

TEST_F(WindowTest, SetVisibleSavesFlushesTogglesTheButtonAndShowingPutsOnTop) {
  auto w = placed(10, 10, 100, 50);
  auto other = placed(30, 30, 100, 50);
  auto button = make<KtSystemButton>(nullptr, nullptr, true);
  w->toggleButton = button;
  w->setVisible(false);
  EXPECT_FALSE(w->get_visible());
  // The button is toggled while the window is hidden, the reverse of the visible flag.
  EXPECT_TRUE(button->toggled);
  EXPECT_DOUBLE_EQ(button->get_alpha(), 0.3);
  EXPECT_FALSE(written()[0]) << "flushed";
  // Hiding leaves the child order alone; only showing moves the window to the top.
  EXPECT_EQ(holder->getChildIndex(w), 0);
  w->toggleVisible();
  EXPECT_TRUE(w->get_visible());
  EXPECT_FALSE(button->toggled);
  EXPECT_TRUE(written()[0]);
  EXPECT_EQ(holder->getChildIndex(w), 1) << "on top of its sibling";
}

TEST_F(WindowTest, ASavedListThatIsNotAtMost64FlagsGivesWayToTheDefaultsWithOneLine) {
  std::vector<std::string> lines;
  vellum::core::Trace::set([&](const Dynamic& v, const vellum::core::Trace::PosInfos*) {
    lines.push_back(v.asString());
  });
  // 65 is one more than the longest list that is accepted.
  auto tooLong = Dynamic::array();
  tooLong->assign(65, Dynamic(false));
  // In order: a string, a number, a list with an entry that is not a flag, a list that is too
  // long, and a map.
  const Dynamic bad[] = {Dynamic("false"), Dynamic(0), Dynamic(Dynamic::array({true, 1})),
                         Dynamic(tooLong), Dynamic(Dynamic::map())};
  for (const Dynamic& value : bad) {
    SCOPED_TRACE(value.toString());
    lines.clear();
    KtG::save->data->set(Window::SETTINGS_FIELD, value);
    // Each round takes the next index, 0 to 4, so all five windows find a true entry among the ten
    // defaults that replace the bad value.
    auto w = make<Window>("w");
    EXPECT_TRUE(w->get_visible());
    EXPECT_EQ(lines.size(), 1u);
    auto list = settings();
    EXPECT_TRUE(list && list->size() == 10u);
  }
  // Exactly 64 flags are taken as they are.
  lines.clear();
  auto full = Dynamic::array();
  full->assign(64, Dynamic(false));
  KtG::save->data->set(Window::SETTINGS_FIELD, full);
  // The next window takes index 63, the last entry of a list of 64. The one after it gets 64,
  // which is past the end, so its setVisible must leave the list as long as it was.
  Window::WINDOW_AMOUNT = 63;
  auto last = make<Window>("last");
  EXPECT_FALSE(last->get_visible());
  EXPECT_TRUE(lines.empty());
  // An index past what may be read back records nothing.
  auto beyond = make<Window>("beyond");
  beyond->setVisible(true);
  EXPECT_EQ(settings()->size(), 64u);
  // The handler holds a reference to the local lines, so it has to be removed before the test
  // returns.
  vellum::core::Trace::set({});
}

TEST_F(WindowTest, WithoutTheStoreBoundTheWindowStillWorks) {
  // With the store closed there is no list to read or write, yet the window still takes an index
  // and changes its own visibility.
  KtG::save->destroy();
  auto w = make<Window>("unbound", nullptr, 60, 40);
  EXPECT_EQ(Window::WINDOW_AMOUNT, 1);
  w->setVisible(false);
  EXPECT_FALSE(w->get_visible());
}

// Hover flags through the stage's pointer moves: the window stands at (50, 40) in its holder,
// 100 by 60, so the header is y 40..55 and the handle x 140..150, y 90..100 on the stage.
TEST_F(WindowTest, HoverFlagsIncludeTheirEdgesAndCountLeftAndAboveAsTheEdge) {
  auto w = placed(50, 40, 100, 60);
  struct Case {
    double x, y;
    bool header, handle;
  } cases[] = {
      {60, 45, true, false},   {150, 55, true, false},  // x = _width still over the header
      {150, 56, false, false}, {40, 45, true, false},   // left of the window: its left edge
      {60, 20, true, false},                            // above: its top edge
      {140, 90, false, true},  {150, 100, false, true},  {139, 95, false, false},
      {151, 45, false, false}, {100, 101, false, false}, {100, 70, false, false},
  };
  for (const Case& c : cases) {
    moveTo(c.x, c.y);
    EXPECT_EQ(w->get_overHeader(), c.header) << c.x << "," << c.y;
    EXPECT_EQ(w->get_overHandle(), c.handle) << c.x << "," << c.y;
  }
}

TEST_F(WindowTest, DraggingTheHeaderMovesTheWindowAndAMouseUpAnywhereEndsIt) {
  auto w = placed(50, 40, 100, 60);
  auto front = placed(200, 200, 80, 40);
  // The press lands 20 pixels right of and 5 below the window's corner. The drag keeps that
  // offset: the pointer at (90, 75) puts the window at (70, 70), and at x 390 it stands at 370.
  moveTo(70, 45);
  press();
  EXPECT_TRUE(w->get_dragging());
  EXPECT_EQ(holder->getChildIndex(w), 1) << "put on top";
  moveTo(90, 75);
  EXPECT_EQ(w->get_x(), 70);
  EXPECT_EQ(w->get_y(), 70);
  moveTo(390, 290);
  // The window's own corner follows the pointer, but the release is heard on the stage, so the
  // drag would end over any other place too.
  release();
  EXPECT_FALSE(w->get_dragging());
  EXPECT_EQ(w->get_x(), 370);
  moveTo(10, 10);
  EXPECT_EQ(w->get_x(), 370) << "released: the window stays";
  EXPECT_EQ(w->get_windowWidth(), 100);
}

TEST_F(WindowTest, DraggingTheHandleResizesByThePointersTravel) {
  auto w = placed(50, 40, 100, 60);
  moveTo(147, 97);  // 3 pixels inside the corner
  press();
  EXPECT_TRUE(w->get_resizing());
  moveTo(147, 97);
  EXPECT_EQ(w->get_windowWidth(), 100) << "a pointer that does not move leaves the size";
  EXPECT_EQ(w->get_windowHeight(), 60);
  // The pointer has travelled 40 pixels, so the width becomes 100 + 40. Taking the pointer's
  // position as the new corner would give 137 here, and would already have shrunk the window to 97
  // at the move before.
  moveTo(187, 97);
  EXPECT_EQ(w->get_windowWidth(), 140);
  EXPECT_EQ(w->get_windowHeight(), 60);
  // The pointer is now left of and above the window, where the travel alone would give a negative
  // size. The clamp to minSize holds and the corner at (50, 40) does not move.
  moveTo(0, 0);
  EXPECT_EQ(w->get_windowWidth(), 50) << "minSize";
  EXPECT_EQ(w->get_windowHeight(), 30);
  release();
  EXPECT_FALSE(w->get_resizing());
  EXPECT_EQ(w->get_x(), 50);
  EXPECT_EQ(w->get_y(), 40);
}

TEST_F(WindowTest, APressOutsideHeaderAndHandleStartsNothing) {
  auto w = placed(50, 40, 100, 60);
  // This point is on the background: below the header, which ends at y 55, and outside the handle,
  // which starts at (140, 90).
  moveTo(100, 70);
  press();
  moveTo(200, 200);
  EXPECT_FALSE(w->get_dragging());
  EXPECT_FALSE(w->get_resizing());
  EXPECT_EQ(w->get_x(), 50);
  EXPECT_EQ(w->get_windowWidth(), 100);
}

TEST_F(WindowTest, WhileTheParentIsHiddenTheDragWaits) {
  auto w = placed(50, 40, 100, 60);
  moveTo(70, 45);
  press();
  holder->set_visible(false);
  // A hidden holder is not hit: the move reaches the stage listener only.
  moveTo(100, 100);
  EXPECT_EQ(w->get_x(), 50);
  EXPECT_FALSE(w->get_overHeader());
  holder->set_visible(true);
  // The offset from the press, 20 and 5, is still in force: 110 - 20 = 90 and 105 - 5 = 100. The
  // move made while the holder was hidden leaves no trace.
  moveTo(110, 105);
  EXPECT_EQ(w->get_x(), 90) << "the drag goes on";
  EXPECT_EQ(w->get_y(), 100);
}

TEST_F(WindowTest, AClickOnTheCloseButtonDestroysTheWindow) {
  auto w = placed(50, 40, 100, 60, true);
  // The close button sits at x 50 + 100 - 11, y 43.
  moveTo(143, 46);
  press();
  release();
  EXPECT_EQ(w->get_header(), nullptr);
  EXPECT_EQ(w->get_background(), nullptr);
  EXPECT_EQ(w->get_title(), nullptr);
  EXPECT_EQ(w->get_closeButton(), nullptr);
  EXPECT_FALSE(w->hasEventListener(vellum::events::MouseEvent::MOUSE_DOWN));
  EXPECT_TRUE(holder->contains(w)) << "close leaves the window in its parent";
  EXPECT_EQ(w->get_numChildren(), 1) << "only the destroyed close button";
  // The press over the header began a drag, but the stage lets the window go: moves reach
  // it no more.
  moveTo(60, 45);
  EXPECT_EQ(w->get_x(), 50);
}

TEST_F(WindowTest, AWindowDestroyedBeforeItReachesAStageNeverListensToThePointer) {
  auto w = make<Window>("early", nullptr, 100, 60);
  // Destroying has to remove the frame listener that waits for a stage. If it stayed, the frame
  // below would attach pointer listeners to a window whose parts are gone.
  w->destroy();
  EXPECT_FALSE(w->hasEventListener(vellum::events::Event::ENTER_FRAME));
  stage->addChild(w);
  frame();
  EXPECT_FALSE(w->hasEventListener(vellum::events::MouseEvent::MOUSE_DOWN));
}

TEST_F(WindowTest, InitWaitsForAStageAndThenAttachesOnce) {
  auto w = make<Window>("late", nullptr, 100, 60);
  frame();
  // The frame listener stays as long as there is no stage, so the window tries again in each
  // frame. Once it has attached, the listener goes, which keeps the pointer listeners from being
  // added twice.
  EXPECT_TRUE(w->hasEventListener(vellum::events::Event::ENTER_FRAME));
  EXPECT_FALSE(w->hasEventListener(vellum::events::MouseEvent::MOUSE_DOWN));
  stage->addChild(w);
  frame();
  EXPECT_FALSE(w->hasEventListener(vellum::events::Event::ENTER_FRAME));
  EXPECT_TRUE(w->hasEventListener(vellum::events::MouseEvent::MOUSE_DOWN));
  EXPECT_TRUE(stage->hasEventListener(vellum::events::MouseEvent::MOUSE_MOVE));
}

TEST_F(WindowTest, MadeByNameWithSevenArguments) {
  // Reflection takes its arguments as dynamic values, so the rectangle has to be boxed. It limits
  // the requested 200 by 200 to 120 by 90; false leaves out the handle and the last true adds the
  // close button.
  auto made = vellum::core::Reflect::createInstance(
      "kite.system.debug.Window",
      {"named", nullptr, 200.0, 200.0, false, vellum::core::box(Rectangle(0, 0, 120, 90)), true});
  auto w =
      std::dynamic_pointer_cast<Window>(static_cast<std::shared_ptr<vellum::core::Object>>(made));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->get_windowWidth(), 120);
  EXPECT_EQ(w->get_windowHeight(), 90);
  EXPECT_EQ(w->get_handle(), nullptr);
  EXPECT_NE(w->get_closeButton(), nullptr);
  EXPECT_EQ(w->get_title()->get_text(), "named");
}

}  // namespace
