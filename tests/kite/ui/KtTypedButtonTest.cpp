/*
 * Feeds KtButton with pointer input at three depths, as stage events, as input records pressed by
 * hand and as SDL events through the application loop, and checks which callbacks run, in which
 * order, and which status remains. Moves and presses take effect when a step updates the button,
 * while a left mouse release reaches it during the stage's dispatch and fires the click there. The
 * fixture's callbacks each append a word to one log string, so a single comparison covers both the
 * events and their order. Other cases cover the label, the default three-frame picture and its
 * cache, and the lifetime of the stage listener.
 */
#include "kite/ui/KtTypedButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "kite/KtGame.h"
#include "kite/PointerFixture.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/input/KtInput.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "kite/input/touch/KtTouchManager.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"
#include "kite/ui/KtButton.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/ui/GraphicButton.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/display/BitmapData.h"
#include "loom/app/Config.h"
#include "vellum/display/Application.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/events/TouchEvent.h"

namespace kite::testing {
namespace {

using kite::ui::KtButton;
using kite::ui::KtTypedButtonBase;
using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::MouseEvent;
using vellum::events::TouchEvent;

// A game with one text button at (100, 100), 80 by 20, whose four events write into `log`.
class ButtonTest : public PointerFixture {
 protected:
  void SetUp() override {
    PointerFixture::SetUp();
    // The base set-up has to come first, since the button goes into the state that the game hub
    // returns. Only a button in that state is updated by step().
    button = make<KtButton>(100, 100, "OK");
    KtG::get_state()->add(button);
    watch(button, "");
  }
  // The prefix is captured by value because the callbacks outlive this call. It tells the buttons
  // apart when several write into the same log.
  void watch(const Ref<KtButton>& b, const std::string& prefix) {
    b->onUp->callback = Callable<void()>([this, prefix] { log += prefix + "up "; });
    b->onDown->callback = Callable<void()>([this, prefix] { log += prefix + "down "; });
    b->onOver->callback = Callable<void()>([this, prefix] { log += prefix + "over "; });
    b->onOut->callback = Callable<void()>([this, prefix] { log += prefix + "out "; });
  }

  // Runs a script of one-letter actions: m<x>,<y> move; d/u left down/up; D/U right down/up;
  // t<x>,<y> touch begin; e touch end; s a step.
  void run(const std::string& script) {
    // i is the read position, shared with number(), which moves it past the digits it takes.
    size_t i = 0;
    auto number = [&] {
      // A number ends at a comma or a space. The comma is skipped so the next call starts on the y
      // value, and the space is left for the main loop. At the end of the script the search gives
      // npos, substr takes what is left, and i becomes npos, which ends the loop.
      size_t end = script.find_first_of(", ", i);
      double v = std::stod(script.substr(i, end - i));
      i = end + (end < script.size() && script[end] == ',' ? 1 : 0);
      return v;
    };
    while (i < script.size()) {
      const char c = script[i++];
      if (c == ' ') continue;
      if (c == 'm' || c == 't') {
        // Declarators in one declaration are evaluated left to right, so x gets the first number.
        // As two arguments of a call, the reads could happen in either order.
        const double x = number(), y = number();
        if (c == 'm')
          moveTo(x, y);
        else
          touch(TouchEvent::TOUCH_BEGIN, x, y);
      } else if (c == 'd') {
        mouse(MouseEvent::MOUSE_DOWN);
      } else if (c == 'u') {
        mouse(MouseEvent::MOUSE_UP);
      } else if (c == 'D') {
        mouse(MouseEvent::RIGHT_MOUSE_DOWN);
      } else if (c == 'U') {
        mouse(MouseEvent::RIGHT_MOUSE_UP);
      } else if (c == 'e') {
        touch(TouchEvent::TOUCH_END, 0, 0);
      } else if (c == 's') {
        step();
      }
    }
  }

  Ref<KtButton> button;
  std::string log;
};

// The fields from swiping on have defaults that match a plain left-button case, so a row spells
// out only what it changes. The status is the one left after the whole script.
struct Sequence {
  const char* name;
  const char* script;
  const char* events;
  int32_t status;
  bool swiping = true;
  // A negative limit means the button keeps its own setting; the loop below applies only values
  // from 0 up.
  double maxMovement = -1;
  std::vector<int32_t> buttons{-1};
  bool visible = true;
};

TEST_F(ButtonTest, MouseAndTouchSequencesFollowTheStatusTable) {
  // In the first row the release sets the status back to normal and fires "up", and the next step
  // finds the pointer still there, hence the second "over". In the row with the limit of 10, the
  // move from 110 to 121 is 11 pixels and counts as leaving, although the pointer is still over
  // the button; 115 is only 5 away from the press.
  const std::vector<Sequence> cases = {
      {"click: down in the step, up from the stage, over again", "m110,110 s d s u s",
       "over down up over ", KtButton::HIGHLIGHT},
      {"press, leave while held, release outside", "m110,110 s d s m300,300 s u s",
       "over down out ", KtButton::NORMAL},
      {"swipe onto the button and release there", "m300,300 d s m110,110 s u s",
       "down up over ", KtButton::HIGHLIGHT},
      {"the same without swiping only highlights", "m300,300 d s m110,110 s u s", "over ",
       KtButton::HIGHLIGHT, false},
      {"touch pressed and released over it", "m0,0 t110,110 s e s", "down up ", KtButton::NORMAL},
      {"moved 11 px away while over it: out, no click", "m110,110 s d s m121,110 s u s",
       "over down out ", KtButton::NORMAL, true, 10},
      {"back within 10 px while held presses again", "m110,110 s d s m121,110 s m115,110 s",
       "over down out down ", KtButton::PRESSED, true, 10},
      {"right button only: its release is out, never up", "m110,110 s D s U s",
       "over down out ", KtButton::NORMAL, true, -1, {-3}},
      {"left ignored when only right counts", "m110,110 s d s u s", "over ", KtButton::HIGHLIGHT,
       true, -1, {-3}},
      {"ids other than -1..-3 are skipped", "m110,110 s d s u s", "", KtButton::NORMAL, true, -1,
       {7}},
      {"an invisible button fires nothing", "m110,110 s d s u s", "", KtButton::NORMAL, true, -1,
       {-1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old button is destroyed before the pointer is reset. Otherwise the release and the move
    // that follow could fire its callbacks into the log of the next case.
    button->destroy();
    KtG::get_state()->remove(button, true);
    log.clear();
    mouse(MouseEvent::MOUSE_UP);
    moveTo(0, 0);
    // Two steps are needed because an input record decays only on its second update. With one, the
    // new button could still meet the last case's release.
    step();
    step();
    button = make<KtButton>(100, 100, "OK");
    // The settings go in before the button joins the state, so no step sees it half configured.
    button->allowSwiping = c.swiping;
    if (c.maxMovement >= 0) button->maxInputMovement = c.maxMovement;
    button->mouseButtons = c.buttons;
    button->visible = c.visible;
    KtG::get_state()->add(button);
    watch(button, "");
    run(c.script);
    EXPECT_EQ(log, c.events);
    EXPECT_EQ(button->status, c.status);
  }
}

TEST_F(ButtonTest, AGameWhosePointerDoesNotLightLetsItPressButNotRestLit) {
  ASSERT_TRUE(KtG::game->pointerLights) << "a game object starts with it on";
  KtG::game->pointerLights = false;
  run("m110,110 s s");
  // Two steps with the pointer at rest show that the light is held back for good, not just delayed
  // by one step.
  EXPECT_EQ(log, "") << "resting on it lights nothing";
  EXPECT_EQ(button->status, KtButton::NORMAL);
  run("d s u s");
  // The "down" comes from the first step, the "up" from the release itself, and the "over" from
  // the step right after it. That last light goes out one step later.
  EXPECT_EQ(log, "down up over ") << "a press is never held back, nor the step of its release";
  log.clear();
  step();
  EXPECT_EQ(log, "out ") << "the pointer left resting lights it no more";
  EXPECT_EQ(button->status, KtButton::NORMAL);
  log.clear();
  // Turning the light on again needs no pointer movement; the next step looks at where the pointer
  // already is.
  KtG::game->pointerLights = true;
  step();
  EXPECT_EQ(log, "over ");
  EXPECT_EQ(button->status, KtButton::HIGHLIGHT);
}

TEST_F(ButtonTest, CallbacksSeeTheStateTheHandlersLeave) {
  // The start values are the opposite of what is expected, so a callback that never runs makes the
  // test fail.
  int32_t statusInUp = -1, statusInDown = -1;
  bool releasedInUp = false, justPressedInDown = false, currentInputInUp = true;
  button->onDown->callback = Callable<void()>([&] {
    statusInDown = button->status;
    justPressedInDown = button->get_justPressed() && button->get_pressed();
  });
  button->onUp->callback = Callable<void()>([&] {
    // By the time a callback runs, the handler has finished its own changes: the status is set and
    // currentInput is cleared. A callback can therefore read the button's final state or even
    // destroy the button.
    statusInUp = button->status;
    releasedInUp = button->get_released();
    currentInputInUp = button->currentInput != nullptr;
  });
  // Released is the resting state of a button nobody has touched, not a sign that a release took
  // place. Only justReleased tells the two apart.
  EXPECT_TRUE(button->get_released());
  EXPECT_FALSE(button->get_pressed() || button->get_justPressed() || button->get_justReleased());
  // The script stops at the release with no further step, so the "up" must come from the dispatch
  // itself. It also explains the normal status: the light returns only in the next step.
  run("m110,110 s d s u");
  EXPECT_EQ(statusInDown, KtButton::PRESSED);
  EXPECT_TRUE(justPressedInDown);
  EXPECT_EQ(statusInUp, KtButton::NORMAL);
  EXPECT_TRUE(releasedInUp);
  EXPECT_FALSE(currentInputInUp);
}

TEST_F(ButtonTest, AnInvisibleButtonIgnoresTheStageButItsRecordAdvances) {
  run("m110,110 s d s");
  ASSERT_EQ(button->status, KtButton::PRESSED);
  button->visible = false;
  log.clear();
  // The button misses this release, so it stays pressed for as long as it is hidden and nothing
  // else resets it.
  mouse(MouseEvent::MOUSE_UP);
  EXPECT_EQ(log, "");
  EXPECT_EQ(button->status, KtButton::PRESSED);
  // The steps still age the button's own input record while it is hidden: justPressed fades, but
  // pressed remains because no release was recorded.
  step();
  step();
  EXPECT_TRUE(button->get_pressed());
  EXPECT_FALSE(button->get_justPressed()) << "the record decays on its second update";
}

TEST_F(ButtonTest, TheInputRecordsDriveItAsTheStageDoes) {
  // The mouse button's and the touch's own records, pressed and released by hand.
  const auto left = KtG::mouse->_leftButton;
  moveTo(110, 110);
  step();
  // Calling the record directly sends no stage event. The button can learn of the press and the
  // release only when a step looks at the record.
  left->onDown();
  step();
  EXPECT_EQ(button->status, KtButton::PRESSED);
  // The cast brings both sides to the interface type, so the comparison is between addresses of
  // the same base part.
  EXPECT_EQ(button->currentInput.get(), static_cast<kite::input::IKtInput*>(left.get()));
  left->onUp();
  step();
  EXPECT_EQ(log, "over down out ") << "a mouse release seen only in the step is an out";

  log.clear();
  // The mouse is taken off the button first, or its hover would add an "over" to the touch's
  // events.
  moveTo(0, 0);
  step();
  auto t = KtG::touches->recycle(105, 105, 3);
  t->input->press();
  step();
  EXPECT_EQ(button->status, KtButton::PRESSED);
  // A touch release found in a step is a proper "up", while a mouse release found the same way was
  // an "out". A touch therefore needs no stage listener to click.
  t->input->release();
  step();
  EXPECT_EQ(log, "down up ");
  EXPECT_EQ(button->currentInput, nullptr);
}

TEST_F(ButtonTest, TheTextButtonsLabel) {
  auto b = make<KtButton>(10, 20, "Go");
  ASSERT_TRUE(b->label);
  EXPECT_EQ(b->label.get(), b->_spriteLabel.get());
  // In the normal status the label sits at an offset of -1 and 3 from the button: 10 - 1 = 9 and
  // 20 + 3 = 23.
  EXPECT_DOUBLE_EQ(b->label->x, 9);
  EXPECT_DOUBLE_EQ(b->label->y, 23);
  EXPECT_DOUBLE_EQ(b->label->get_fieldWidth(), 80);
  EXPECT_EQ(b->label->get_size(), 8);
  // The mask drops the alpha byte, so only the colour itself is compared.
  EXPECT_EQ(b->label->color & 0xFFFFFFu, 0x333333u);
  EXPECT_EQ(b->label->get_alignment(), kite::text::KtTextAlign::CENTER);
  EXPECT_DOUBLE_EQ(b->label->alpha, 0.8);
  // This compares pointers: button and label share one scroll factor object, so changing it
  // through either one changes both.
  EXPECT_EQ(b->label->scrollFactor, b->scrollFactor) << "the label scrolls with the button";
  b->set_x(50);
  EXPECT_DOUBLE_EQ(b->label->x, 49);

  b->set_status(KtButton::PRESSED);
  b->set_alpha(0.6);
  // The label's alpha is the button's alpha times a factor for the status. For pressed the factor
  // is 0.5, so 0.6 * 0.5 = 0.3.
  EXPECT_DOUBLE_EQ(b->label->alpha, 0.3);
  EXPECT_DOUBLE_EQ(b->label->y, 23) << "a status change alone does not move the label";
  // Writing y, even with the same number, places the label again, now with the pressed offset of 4
  // instead of 3.
  b->set_y(20);
  EXPECT_DOUBLE_EQ(b->label->y, 24);

  auto plain = make<KtButton>(0, 0);
  EXPECT_EQ(plain->label, nullptr);
  EXPECT_EQ(plain->get_text(), std::nullopt);
  // Setting no text on a button without a label must not create one. The label is made by the
  // first real text, and later texts reuse the same object, so pointers to it stay valid.
  EXPECT_EQ(plain->set_text(std::nullopt), std::nullopt);
  EXPECT_EQ(plain->label, nullptr);
  EXPECT_EQ(plain->set_text("Hi"), "Hi");
  ASSERT_TRUE(plain->label);
  EXPECT_DOUBLE_EQ(plain->label->x, -1);
  EXPECT_DOUBLE_EQ(plain->label->y, 3);
  auto first = plain->label;
  plain->set_text("Again");
  EXPECT_EQ(plain->label, first);
  EXPECT_EQ(plain->get_text(), "Again");

  auto wide = make<vellum::display::BitmapData>(120, 20, true, 0xFF808080u);
  b->loadGraphic(wide);
  // The text field follows the new graphic's width, which keeps centred text in the middle.
  EXPECT_DOUBLE_EQ(b->label->get_fieldWidth(), 120);
  b->destroy();
  plain->destroy();
}

TEST_F(ButtonTest, TheDefaultGraphicHasThreeStatusFrames) {
  EXPECT_EQ(button->numFrames, 3);
  EXPECT_DOUBLE_EQ(button->width, 80);
  EXPECT_DOUBLE_EQ(button->height, 20);
  EXPECT_DOUBLE_EQ(button->scrollFactor->x, 0);
  auto pixels = button->get_pixels();
  ASSERT_TRUE(pixels);
  // The frames are 80 by 20 and stacked in one column, so rows 10, 30 and 50 are the middles of
  // the normal, highlighted and pressed frames.
  EXPECT_EQ(pixels->getPixel32(40, 10), 0xFFC0C0C0u);
  EXPECT_EQ(pixels->getPixel32(40, 30), 0xFFD3D3D3u);
  EXPECT_EQ(pixels->getPixel32(40, 50), 0xFFA1A1A1u);
  EXPECT_EQ(pixels->getPixel32(0, 0) >> 24, 0u) << "clear corners";
  EXPECT_EQ(pixels->getPixel32(40, 0), 0xFF000000u);
  moveTo(110, 110);
  step();
  EXPECT_EQ(button->animation->frameIndex, 1);
  mouse(MouseEvent::MOUSE_DOWN);
  step();
  EXPECT_EQ(button->animation->frameIndex, 2);

  // A single-frame graphic shows its frame for every status.
  button->loadGraphic(make<vellum::display::BitmapData>(30, 10, true, 0xFF0000FFu));
  step();
  EXPECT_EQ(button->animation->frameIndex, 0);
}

// Where the program's table carries the default picture, buttons that replace it at once
// share one decode of it a run: each screen's cache holds a copy of its own, so a cleared
// screen cache leaves the next screen's picture whole.
TEST_F(ButtonTest, TheDefaultPictureIsDecodedOnceARunAndCopiedOnceAScreen) {
  const std::string id = "kite/images/ui/button.png";
  // The picture is drawn in code and encoded here, so the library entry below holds the same
  // pixels the button would otherwise draw. That is why shows() can test for the same grey.
  auto drawn = vellum::core::cast<vellum::display::BitmapData>(
      kite::ui::GraphicButton::staticClass().create({0, 0}));
  // This is the last check that can leave the test early. From here on only EXPECT is used, so the
  // clean-up at the end runs even after a failure.
  ASSERT_TRUE(drawn);
  const auto png = drawn->encode(drawn->rect());
  auto saved = loom::Assets::getLibrary("default");
  auto library = make<loom::AssetLibrary>();
  library->entries[id] = loom::AssetLibrary::Entry{"IMAGE", png, ""};
  loom::Assets::registerLibrary("default", library);
  // The fixture's own button may already have put the default picture into the cache, and a hit
  // there would hide the decode being counted.
  KtG::bitmap->clearCache();
  std::vector<std::string> decoded;
  vellum::Assets::watchDecodes(&decoded);
  std::vector<Ref<KtButton>> buttons;
  for (int i = 0; i < 3; ++i) {
    buttons.push_back(make<KtButton>(0, 0, "B"));
    // Each button loads the default picture while it is constructed and drops it right away for
    // its own, so three buttons could cost three decodes.
    buttons.back()->loadGraphic(make<vellum::display::BitmapData>(30, 10, true, 0xFF0000FFu));
  }
  const size_t firstScreen = decoded.size();
  KtG::bitmap->clearCache();
  auto shows = [](const Ref<KtButton>& b) {
    // The cleared cache may have disposed of a bitmap that a button still points to, so this is
    // asked before a pixel is read.
    auto pixels = b->get_pixels();
    return pixels && !pixels->disposed() && pixels->getPixel32(40, 10) == 0xFFC0C0C0u;
  };
  auto later = make<KtButton>(0, 0, "C");
  EXPECT_TRUE(shows(later));
  const auto laterGraphic = later->get_graphic();
  KtG::bitmap->clearCache();
  auto third = make<KtButton>(0, 0, "D");
  // The watcher writes into a local vector, so it is switched off before that vector goes away.
  vellum::Assets::watchDecodes(nullptr);
  EXPECT_EQ(firstScreen, 1u);
  EXPECT_EQ(decoded.size(), 1u) << "the later screens decode it no more";
  EXPECT_TRUE(shows(third)) << "the screen before disposed of its own copy only";
  // Both graphics are still held here, so differing pointers mean two separate objects and not one
  // address used twice.
  EXPECT_NE(third->get_graphic(), laterGraphic) << "one copy a screen";
  for (const auto& b : buttons) b->destroy();
  later->destroy();
  third->destroy();
  KtG::bitmap->clearCache();
  if (saved)
    loom::Assets::registerLibrary("default", saved);
  else
    loom::Assets::unregisterLibrary("default");
}

TEST_F(ButtonTest, StampingOnAnAtlasKeepsTheThreeFrames) {
  auto atlas = make<kite::graphics::atlas::KtAtlas>("buttons");
  ASSERT_TRUE(button->stampOnAtlas(atlas));
  EXPECT_EQ(button->numFrames, 3);
  // The graphic now belongs to the atlas and carries its name as key, so the button no longer
  // draws from its own bitmap.
  EXPECT_EQ(button->get_graphic()->key, std::optional<std::string>("buttons"))
      << "the frames are the atlas's now";
  moveTo(110, 110);
  step();
  EXPECT_EQ(button->animation->frameIndex, 1) << "the status animations were built again";
  EXPECT_FALSE(button->stampOnAtlas(nullptr));
}

TEST_F(ButtonTest, TheStageListenerIsWeakAndDestroyRemovesIt) {
  // Other listeners, the fixture's button among them, are on the stage already, so the test
  // compares counts and expects no fixed number.
  const auto listeners = [&] { return stage->listeners(MouseEvent::MOUSE_UP).size(); };
  const size_t before = listeners();
  std::weak_ptr<KtButton> weak;
  {
    auto dropped = make<KtButton>(0, 0, "x");
    // The weak pointer lets the test see whether the button died at the end of the block, where
    // its only strong reference goes.
    weak = dropped;
    EXPECT_EQ(listeners(), before + 1);
  }
  EXPECT_TRUE(weak.expired()) << "the stage does not keep a dropped button alive";
  // A release sent now meets a listener whose button is gone, and the dispatch has to get past it.
  mouse(MouseEvent::MOUSE_UP);

  auto kept = make<KtButton>(0, 0, "y");
  // The count is taken anew, so it does not matter whether the dropped button's entry is still in
  // the list.
  const size_t with = listeners();
  kept->destroy();
  EXPECT_EQ(listeners(), with - 1);
  kept->destroy();  // twice is harmless
}

TEST_F(ButtonTest, AClickThatDestroysOtherButtonsInTheSameDispatchIsSafe) {
  std::vector<Ref<KtButton>> others;
  // These share the fixture button's place, so one press goes down on all four. The fixture's
  // button was made first and so registered its listener first; its callback can run before the
  // others get the release.
  for (int i = 0; i < 3; ++i) {
    auto b = make<KtButton>(100, 100, "o");
    KtG::get_state()->add(b);
    watch(b, "o");
    others.push_back(b);
  }
  button->onUp->callback = Callable<void()>([&] {
    log += "up ";
    for (auto& b : others) {
      b->destroy();
      KtG::get_state()->remove(b, true);
    }
    // Clearing the list gives up the test's last references while the stage is still in the middle
    // of its dispatch. Then the button destroys itself inside its own callback.
    others.clear();
    button->destroy();
  });
  run("m110,110 s d s");
  log.clear();
  mouse(MouseEvent::MOUSE_UP);
  EXPECT_EQ(log, "up ") << "no destroyed button fires afterwards";
  step();
}

// Real SDL mouse events through the application's loop, headless.
TEST(KtButtonSdlTest, PushedMouseEventsClickTheButtonHeldOrWithinOneFrame) {
  vellum::Lib::reset();
  // The clock is a local variable, so time moves only when pump() adds to it and the test does not
  // depend on the machine's speed.
  int64_t now = 0;
  vellum::Lib::setTimerSource([&] { return now; });
  loom::app::Config config;
  loom::app::WindowConfig w;
  w.width = 320;
  w.height = 240;
  config.windows.push_back(w);
  auto app = make<vellum::display::Application>();
  app->create(config);
  auto game = make<KtGame>(320, 240, &LoggingState::staticClass(), 1.0, 60, 60, true, false);
  vellum::Lib::get_current()->addChild(game);
  auto pump = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      // 17 ms is just over one frame at 60 a second (16.7 ms), so a frame is due on each update.
      now += 17;
      app->update();
    }
  };
  // The game gets two frames to start its first state before the button is added to it.
  pump(2);
  std::string log;
  auto b = make<KtButton>(40, 40, "SDL", Callable<void()>([&] { log += "click "; }));
  KtG::get_state()->add(b);
  auto push = [&](uint32_t type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      // When no window has the mouse focus, as can happen headless, SDL_GetWindowID receives null
      // and returns 0.
      e.motion.windowID = SDL_GetWindowID(SDL_GetMouseFocus() ? SDL_GetMouseFocus() : nullptr);
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered and a negative
    // number on error. ASSERT leaves only this lambda, so a failed push is reported and the test
    // goes on.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  push(SDL_MOUSEMOTION, 60, 50);
  pump(2);
  EXPECT_EQ(b->status, KtButton::HIGHLIGHT);
  push(SDL_MOUSEBUTTONDOWN, 60, 50);
  pump(2);
  EXPECT_EQ(b->status, KtButton::PRESSED);
  push(SDL_MOUSEBUTTONUP, 60, 50);
  // One frame is enough for the click, because the release fires the callback as soon as the loop
  // dispatches it. Hover and press are given two.
  pump(1);
  EXPECT_EQ(log, "click ");
  push(SDL_MOUSEMOTION, 300, 200);
  pump(2);
  EXPECT_EQ(b->status, KtButton::NORMAL);
  // A click whose press and release come within one frame clicks as well.
  push(SDL_MOUSEMOTION, 60, 50);
  pump(2);
  push(SDL_MOUSEBUTTONDOWN, 60, 50);
  push(SDL_MOUSEBUTTONUP, 60, 50);
  // The first frame hands on only the press, so the button is pressed and the log still has one
  // click. The release follows in the next frame; given both at once, the button would never be
  // seen as pressed.
  pump(1);
  EXPECT_EQ(b->status, KtButton::PRESSED);
  EXPECT_EQ(log, "click ");
  pump(1);
  EXPECT_EQ(log, "click click ");
  // Taking down runs from the inside out: button, game, hub, application and then the library. The
  // timer source goes last because it refers to the local clock, which the steps before it might
  // still read.
  b->destroy();
  vellum::Lib::get_current()->removeChild(game);
  game = nullptr;
  GameFixture::resetHub();
  app = nullptr;
  vellum::Lib::reset();
  vellum::Lib::setTimerSource(nullptr);
}

}  // namespace
}  // namespace kite::testing
