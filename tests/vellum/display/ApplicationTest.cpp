/*
 * Drives a display application as a game's main loop would and checks what reaches the stage:
 * frames, composed pixels, input, window state and the preloader. A shared fixture opens an 800 ×
 * 600 window under a clock the test sets by hand. Input tests put SDL events in the queue, run a
 * frame so the application takes them, then read what the recording listeners noted. Some tests
 * call the application, the window or the mouse directly, and these expect the effect at once,
 * without a frame. Library state is global, so it is reset before and after an application lives.
 */
#include "vellum/display/Application.h"

#include <gtest/gtest.h>
#include <png.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "loom/ui/Mouse.h"
#include "loom/ui/Window.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/display/BasicPreloader.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/OpenGLView.h"
#include "vellum/display/Preloader.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/events/FullScreenEvent.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/events/TextEvent.h"
#include "vellum/events/TouchEvent.h"
#include "vellum/ui/Mouse.h"

using namespace vellum;
using core::make;
using core::Ref;
using display::Stage;
using events::Event;

namespace {

// The one-window record the tests open. Its numbers come back in many expectations: a finger at
// 0.5, 0.5 lands on 400, 300 because the window is 800 × 600, so a change here must be carried
// through the tests.
loom::app::Config gameConfig() {
  loom::app::Config config;
  config.company = "Corvanta";
  config.file = "EmberVigil";
  config.fps = 60;
  config.name = "Ember Vigil I";
  loom::app::WindowConfig w;
  // Given without alpha; frame buffer pixels read it back opaque, as 0xFF336699.
  w.background = 0x336699;
  w.hardware = true;
  w.width = 800;
  w.height = 600;
  w.stencilBuffer = true;
  w.vsync = true;
  w.title = "Ember Vigil I";
  config.windows.push_back(w);
  return config;
}

class DisplayAppTest : public ::testing::Test {
 protected:
  // The order matters: global state is cleared and the clock replaced before the application
  // exists, and the stage can be fetched only after create has opened the window.
  void SetUp() override {
    Lib::reset();
    // The lambda reads the fixture's own field through this, so it must not outlive the fixture;
    // TearDown takes it out again.
    Lib::setTimerSource([this] { return now; });
    app = make<display::Application>();
    app->create(gameConfig());
    stage = Lib::get_stage();
  }
  // Drops the fixture's references before the library is reset, so that no application or stage is
  // held across the reset.
  void TearDown() override {
    app = nullptr;
    stage = nullptr;
    Lib::reset();
    Lib::setTimerSource(nullptr);
  }

  // Records every event of the types on the object, as "type@target".
  void record(events::EventDispatcher& on, std::initializer_list<const char*> types) {
    for (const char* type : types)
      on.addEventListener(type, [this](Event& e) {
        std::string name = e.type();
        // The name is that of the object the listener sits on, not of the one the event started
        // from: a press on a box, heard by the stage, is noted as "mouseDown@stage". The starting
        // object is kept in lastTarget.
        if (auto* d = e.currentTargetAs<display::DisplayObject>()) name += "@" + d->get_name();
        seen.push_back(name);
        // Listeners get the event by reference, so a clone is kept for reading after the frame.
        // Each recorded event replaces it, and a reference taken from it with as<> ends there too.
        last = e.clone();
        lastTarget = e.target();
        // Other kinds of event leave the two coordinates as the last mouse event set them.
        if (auto* m = dynamic_cast<events::MouseEvent*>(&e)) {
          lastLocalX = m->localX;
          lastStageX = m->stageX;
        }
      });
  }

  // SDL returns 1 for a queued event, 0 for a filtered one and a negative number for an error, so
  // comparing with 1 catches both failures. A failed assertion leaves only this helper; the
  // calling test runs on.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // The event starts zeroed, here as in the other helpers, so its window id stays 0. The tests
  // rely on such an event still reaching the application's single window.
  static void pushKey(uint32_t type, int32_t sym, SDL_Scancode scan, uint16_t mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    push(e);
  }
  static void pushButton(uint32_t type, int x, int y, uint8_t b) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x, e.button.y = y, e.button.button = b;
    push(e);
  }
  static void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y;
    push(e);
  }
  static void pushWindow(uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  }

  // The rectangle is drawn at the sprite's own origin and the sprite is then moved, so a local
  // coordinate is the stage coordinate less the position: 110 on a box at 100 is 10. The caller
  // adds the box to the stage.
  Ref<display::Sprite> boxAt(double x, double y, double w, double h, const std::string& name) {
    auto s = make<display::Sprite>();
    s->set_name(name);
    s->get_graphics()->beginFill(0xFF0000);
    s->get_graphics()->drawRect(0, 0, w, h);
    s->set_x(x);
    s->set_y(y);
    return s;
  }

  // The time the library sees, in milliseconds. It stands still unless a test moves it; runFrames
  // still gives the asked number of frames.
  int64_t now = 0;
  Ref<display::Application> app;
  Ref<Stage> stage;
  std::vector<std::string> seen;
  Ref<Event> last;  // a copy: its target is read during the dispatch
  // Not owned, and compared by address only.
  events::EventDispatcher* lastTarget = nullptr;
  double lastLocalX = 0, lastStageX = 0;
};

}  // namespace

TEST_F(DisplayAppTest, CreateOpensTheStageFromTheRecord) {
  EXPECT_EQ(Lib::get_application(), app);
  EXPECT_EQ(stage->get_stageWidth(), 800);
  EXPECT_EQ(stage->get_stageHeight(), 600);
  EXPECT_EQ(stage->get_color(), 0x336699u);
  EXPECT_EQ(stage->get_frameRate(), 60);
  auto window = app->get_window();
  EXPECT_EQ(stage->get_window(), window);
  EXPECT_EQ(window->get_stage(), stage);
  EXPECT_EQ(window->get_title(), "Ember Vigil I");
  // The field is an optional, so this tells a set true from an unset value as well as from false.
  EXPECT_EQ(Lib::get_application()->get_config().windows[0].hardware, true);
  // A hardware window: the compositor takes tile and triangle lists natively.
  EXPECT_EQ(window->get_renderer()->get_type(), loom::graphics::RendererType::CONSOLE);
  EXPECT_FALSE(display::OpenGLView::isSupported());
}

// Stands outside the fixture, whose SetUp would already have opened a hardware window. An unset
// option must act as false does. Both rounds reset the library, so the second application does not
// meet the first one's state.
TEST(DisplayAppRenderer, WindowsWithoutHardwareRenderInSoftware) {
  for (std::optional<bool> hardware : {std::optional<bool>(false), std::optional<bool>()}) {
    Lib::reset();
    auto config = gameConfig();
    config.windows[0].hardware = hardware;
    auto app = make<display::Application>();
    app->create(config);
    EXPECT_EQ(app->get_window()->get_renderer()->get_type(), loom::graphics::RendererType::CAIRO);
    app = nullptr;
    Lib::reset();
  }
}

TEST_F(DisplayAppTest, EachFrameSendsEnterFrameAndComposesTheStage) {
  int frames = 0;
  // Never added to the stage: the frame event must reach listeners on detached objects too.
  auto offStage = make<display::Sprite>();
  offStage->addEventListener(Event::ENTER_FRAME, [&frames](Event&) { ++frames; });
  int composed = 0;
  app->compositor = [&](Stage& s, display::BitmapData& buffer) {
    EXPECT_EQ(&s, stage.get());
    EXPECT_EQ(buffer.getPixel32(5, 5), 0xFF336699u);  // filled with the stage colour first
    buffer.setPixel32(1, 2, 0xFF00FF00u);
    ++composed;
  };
  app->runFrames(2);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(composed, 2);
  auto buffer = stage->frameBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->width(), 800);
  EXPECT_EQ(buffer->getPixel32(799, 599), 0xFF336699u);
  EXPECT_EQ(buffer->getPixel32(1, 2), 0xFF00FF00u);
}

// Without a compositor every frame shows the stage colour alone, whatever was written into
// the buffer since the last frame (by a write, a compositor of that frame, or a new colour).
TEST_F(DisplayAppTest, WithoutACompositorEachFrameIsTheStageColourAlone) {
  app->compositor = nullptr;
  app->runFrames(1);
  // Fetched once and read after later frames, so the test also relies on the stage keeping the
  // same buffer while the window's size stands.
  auto buffer = stage->frameBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->getPixel32(7, 7), 0xFF336699u);
  buffer->setPixel32(7, 7, 0xFF00FF00u);
  app->runFrames(1);
  EXPECT_EQ(buffer->getPixel32(7, 7), 0xFF336699u) << "a write between frames";
  app->runFrames(1);
  EXPECT_EQ(buffer->getPixel32(7, 7), 0xFF336699u) << "a frame after nothing was written";
  stage->set_color(0x112233);
  app->runFrames(1);
  EXPECT_EQ(buffer->getPixel32(799, 599), 0xFF112233u) << "a new stage colour";
  app->compositor = [](Stage&, display::BitmapData& b) { b.setPixel32(3, 4, 0xFFFF0000u); };
  app->runFrames(1);
  EXPECT_EQ(buffer->getPixel32(3, 4), 0xFFFF0000u);
  app->compositor = nullptr;
  app->runFrames(1);
  EXPECT_EQ(buffer->getPixel32(3, 4), 0xFF112233u) << "what the last compositor drew";
}

TEST_F(DisplayAppTest, TheDefaultCompositorFillsOnlyWhatTheTreeLeavesUncovered) {
  // No compositor is assigned in this test, so the one the application comes with does the
  // drawing.
  auto shape = make<display::Sprite>();
  stage->addChild(shape);
  auto& g = *shape->get_graphics();
  // Half the frame: the stage colour shows in the rest.
  g.beginFill(0xFF0000, 1);
  g.drawRect(0, 0, 400, 600);
  app->runFrames(1);
  auto buffer = stage->frameBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->getPixel32(10, 10), 0xFFFF0000u);
  EXPECT_EQ(buffer->getPixel32(799, 599), 0xFF336699u);
  // The whole frame: every pixel is the shape's, whatever the buffer held before.
  g.clear();
  g.beginFill(0x00FF00, 1);
  g.drawRect(0, 0, 800, 600);
  buffer->fillRect(buffer->rect(), 0x12345678u);
  app->runFrames(1);
  EXPECT_EQ(buffer->getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_EQ(buffer->getPixel32(799, 599), 0xFF00FF00u);
  // A see-through cover lets the stage colour through, not what the buffer held.
  g.clear();
  g.beginFill(0x000000, 0.5);
  g.drawRect(0, 0, 800, 600);
  buffer->fillRect(buffer->rect(), 0xFFFFFFFFu);
  app->runFrames(1);
  // Half-covering black halves the stage colour: red 0x33 is 51 and gives about 25, blue 0x99 is
  // 153 and gives about 76. Had the white put into the buffer shown through instead, both would be
  // near 127. One step is allowed for rounding.
  uint32_t p = buffer->getPixel32(400, 300);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x33 / 2, 1);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x99 / 2, 1);
}

TEST_F(DisplayAppTest, TheStageFrameRatePacesTheLoop) {
  int frames = 0;
  stage->addEventListener(Event::ENTER_FRAME, [&frames](Event&) { ++frames; });
  stage->set_frameRate(10);
  // Steps the fixture's clock itself, so the timer source sees each millisecond. At 10 frames a
  // second a frame is due every 100 ms, so 1000 updates must yield 10 frames, not 1000.
  for (now = 0; now < 1000; ++now) app->update();
  EXPECT_EQ(frames, 10);
}

TEST_F(DisplayAppTest, ScreenshotIsAReadablePng) {
  app->compositor = [](Stage&, display::BitmapData& buffer) {
    buffer.setPixel32(10, 20, 0xFFFF8000u);
  };
  app->runFrames(1);
  const testfiles::TempFolder temp("vellum-screenshot");
  auto path = (temp / "shot.png").string();
  app->saveScreenshot(path);

  png_image image{};
  // libpng's simplified reader needs a zeroed struct with its version set before the read begins.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  EXPECT_EQ(image.width, 800u);
  EXPECT_EQ(image.height, 600u);
  // Must be set between begin and finish: it fixes the layout of the output and the size computed
  // below, here 800 × 600 × 4 = 1,920,000 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;
  // Four bytes a pixel, row by row: pixel 10, 20 starts at (20 × 800 + 10) × 4 = 64040. The
  // bitmap's 0xAARRGGBB value comes out as red, green, blue, alpha.
  auto at = [&](int x, int y) { return &rgba[(size_t(y) * 800 + x) * 4]; };
  EXPECT_EQ(std::vector<uint8_t>(at(10, 20), at(10, 20) + 4),
            (std::vector<uint8_t>{0xFF, 0x80, 0x00, 0xFF}));
  EXPECT_EQ(std::vector<uint8_t>(at(0, 0), at(0, 0) + 4),
            (std::vector<uint8_t>{0x33, 0x66, 0x99, 0xFF}));

  EXPECT_THROW(app->saveScreenshot("/nonexistent-folder/shot.png"), core::Error);
}

TEST_F(DisplayAppTest, KeysCarryTheEngineCodesAndTheirCharacter) {
  record(*stage, {events::KeyboardEvent::KEY_DOWN, events::KeyboardEvent::KEY_UP});
  // The key code is that of the capital letter, 80, while the character code is the plain
  // letter's, 112; Control changes neither.
  pushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, KMOD_LCTRL);
  app->runFrames(1);
  ASSERT_EQ(seen, (std::vector<std::string>{"keyDown@stage"}));
  auto& down = last->as<events::KeyboardEvent>();
  EXPECT_EQ(down.keyCode, 80);
  EXPECT_EQ(down.charCode, 112);
  EXPECT_TRUE(down.ctrlKey);
  EXPECT_FALSE(down.shiftKey);

  // Shift changes the character but not the key: the code stays 50, the digit 2, and the character
  // is '@', as on a US keyboard.
  pushKey(SDL_KEYUP, SDLK_2, SDL_SCANCODE_2, KMOD_RSHIFT);
  app->runFrames(1);
  auto& up = last->as<events::KeyboardEvent>();
  EXPECT_EQ(up.type(), "keyUp");
  EXPECT_EQ(up.keyCode, 50);
  EXPECT_EQ(up.charCode, '@');
  EXPECT_TRUE(up.shiftKey);

  // Two keys in one frame; the recorder keeps the later, so the checks below are about the
  // keypad's 5. Its code is 101, apart from the 53 of the digit row, though the character is the
  // same.
  pushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, 0);
  pushKey(SDL_KEYDOWN, SDLK_KP_5, SDL_SCANCODE_KP_5, 0);
  app->runFrames(1);
  auto& pad = last->as<events::KeyboardEvent>();
  EXPECT_EQ(pad.keyCode, 101);
  EXPECT_EQ(pad.charCode, '5');
  EXPECT_EQ(pad.keyLocation, events::KeyLocation::NUM_PAD);
}

TEST_F(DisplayAppTest, KeysAndTextGoToTheFocusAndBubbleToTheStage) {
  auto field = stage->addChild(boxAt(0, 0, 10, 10, "field"));
  stage->set_focus(field);
  record(*field, {events::KeyboardEvent::KEY_DOWN, events::TextEvent::TEXT_INPUT});
  record(*stage, {events::KeyboardEvent::KEY_DOWN, events::TextEvent::TEXT_INPUT});
  pushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // One character of two UTF-8 bytes, which must arrive as one text event with both bytes whole.
  // The print is bounded by SDL's fixed array.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA4");
  push(text);
  app->runFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"keyDown@field", "keyDown@stage", "textInput@field",
                                            "textInput@stage"}));
  EXPECT_EQ(last->as<events::TextEvent>().text, "\xC3\xA4");
}

TEST_F(DisplayAppTest, MouseButtonsReachTheObjectUnderThePointer) {
  auto box = stage->addChild(boxAt(100, 100, 50, 50, "box"));
  const std::initializer_list<const char*> types = {
      events::MouseEvent::MOUSE_DOWN,      events::MouseEvent::MOUSE_UP,
      events::MouseEvent::CLICK,           events::MouseEvent::MIDDLE_MOUSE_DOWN,
      events::MouseEvent::MIDDLE_MOUSE_UP, events::MouseEvent::RIGHT_MOUSE_DOWN,
      events::MouseEvent::RIGHT_MOUSE_UP,  events::MouseEvent::RIGHT_CLICK,
      events::MouseEvent::MIDDLE_CLICK};
  // Listens on the stage alone, so the names all end in "@stage" and lastTarget tells which object
  // was hit.
  record(*stage, types);

  pushButton(SDL_MOUSEBUTTONDOWN, 110, 120, SDL_BUTTON_LEFT);
  app->runFrames(1);
  ASSERT_EQ(seen, (std::vector<std::string>{"mouseDown@stage"}));
  EXPECT_EQ(lastTarget, box.get());  // bubbled up from the box
  EXPECT_EQ(lastLocalX, 10);
  EXPECT_EQ(lastStageX, 110);

  seen.clear();
  // Released ten pixels from the press but over the same box, which still makes a click: the
  // object must match, not the point.
  pushButton(SDL_MOUSEBUTTONUP, 120, 120, SDL_BUTTON_LEFT);
  pushButton(SDL_MOUSEBUTTONDOWN, 110, 110, SDL_BUTTON_LEFT);
  app->runFrames(1);
  pushButton(SDL_MOUSEBUTTONUP, 400, 400, SDL_BUTTON_LEFT);  // released elsewhere: no click
  pushButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
  app->runFrames(1);
  pushButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT);
  pushButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_MIDDLE);
  app->runFrames(1);
  pushButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_MIDDLE);
  app->runFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "mouseUp@stage", "click@stage", "mouseDown@stage", "mouseUp@stage",
                      "rightMouseDown@stage", "rightMouseUp@stage", "rightClick@stage",
                      "middleMouseDown@stage", "middleMouseUp@stage", "middleClick@stage"}));
  // Nothing lies under 5, 5, so the stage itself is the target.
  EXPECT_EQ(lastTarget, stage.get());
  // A click within one frame: down in that frame, up and click in the next.
  seen.clear();
  pushButton(SDL_MOUSEBUTTONDOWN, 110, 110, SDL_BUTTON_LEFT);
  pushButton(SDL_MOUSEBUTTONUP, 110, 110, SDL_BUTTON_LEFT);
  app->runFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown@stage"}));
  app->runFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown@stage", "mouseUp@stage", "click@stage"}));
  EXPECT_EQ(lastTarget, box.get());
}

TEST_F(DisplayAppTest, PointerEntriesInjectOnTheSamePath) {
  record(*stage, {events::MouseEvent::MOUSE_DOWN, events::MouseEvent::MIDDLE_MOUSE_DOWN,
                  events::MouseEvent::RIGHT_MOUSE_DOWN});
  auto& window = *app->get_window();
  // These calls dispatch at once, with no frame run. The numbers are not SDL's, which count left,
  // middle and right as 1, 2 and 3: here 1 is the middle button and 2 the right.
  app->onMouseDown(window, 1, 1, -1);  // any other value is the primary button
  app->onMouseDown(window, 1, 1, 1);
  app->onMouseDown(window, 1, 1, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown@stage", "middleMouseDown@stage",
                                            "rightMouseDown@stage"}));
}

TEST_F(DisplayAppTest, HiddenAndDisabledObjectsLetThePointerThrough) {
  auto below = stage->addChild(boxAt(0, 0, 100, 100, "below"));
  auto hidden = stage->addChild(boxAt(0, 0, 100, 100, "hidden"));
  hidden->set_visible(false);
  auto disabled = stage->addChild(boxAt(0, 0, 100, 100, "disabled"));
  disabled->set_mouseEnabled(false);
  auto group = stage->addChild(make<display::Sprite>());
  group->set_name("group");
  group->addChild(boxAt(200, 0, 10, 10, "inner"));
  // The group now answers for its children: a press at 205, 5 falls on the inner box, yet its
  // target is the group.
  group->set_mouseChildren(false);
  record(*stage, {events::MouseEvent::MOUSE_DOWN});
  pushButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_LEFT);
  pushButton(SDL_MOUSEBUTTONDOWN, 205, 5, SDL_BUTTON_LEFT);
  app->runFrames(1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(lastTarget, group.get());
}

TEST_F(DisplayAppTest, WheelMotionAndLeavingTheWindow) {
  auto box = stage->addChild(boxAt(0, 0, 50, 50, "box"));
  record(*box, {events::MouseEvent::MOUSE_OVER, events::MouseEvent::MOUSE_OUT,
                events::MouseEvent::MOUSE_WHEEL});
  record(*stage, {events::MouseEvent::MOUSE_MOVE, Event::MOUSE_LEAVE});
  // The order of events matters: the wheel event carries no position, so it goes to the box this
  // motion put the pointer on. The next motion leaves the box, and its mouseOut comes before the
  // stage's mouseMove.
  pushMotion(10, 10);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -3;
  push(wheel);
  pushMotion(300, 10);
  pushWindow(SDL_WINDOWEVENT_LEAVE);
  app->runFrames(1);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"mouseOver@box", "mouseMove@stage", "mouseWheel@box",
                                      "mouseOut@box", "mouseMove@stage", "mouseLeave@stage"}));
  // Leaving the window does not reset the pointer; the last position stays readable, also from a
  // box it lies outside of.
  EXPECT_EQ(stage->pointerX(), 300);
  EXPECT_EQ(box->get_mouseX(), 300);
}

TEST_F(DisplayAppTest, WheelDeltaIsTheStepCount) {
  record(*stage, {events::MouseEvent::MOUSE_WHEEL});
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  push(wheel);
  app->runFrames(1);
  EXPECT_EQ(last->as<events::MouseEvent>().delta, 2);
}

TEST_F(DisplayAppTest, FingersBecomeTouchPointsAndNotClicks) {
  record(*stage, {events::TouchEvent::TOUCH_BEGIN, events::TouchEvent::TOUCH_MOVE,
                  events::TouchEvent::TOUCH_END, events::MouseEvent::MOUSE_DOWN,
                  events::MouseEvent::CLICK});
  // SDL gives finger positions as fractions of the window, so 0.5, 0.5 becomes 400, 300 on the
  // stage.
  auto finger = [](uint32_t type, int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
  };
  // SDL's finger ids can be any large number; touch points get small ones in order of arrival, so
  // this finger is 0 and finger 99 becomes 1.
  push(finger(SDL_FINGERDOWN, 0x7FFF0001, 0.5f, 0.5f));
  app->runFrames(1);
  auto& begin = last->as<events::TouchEvent>();
  EXPECT_EQ(begin.touchPointID, 0);
  EXPECT_TRUE(begin.isPrimaryTouchPoint);
  EXPECT_EQ(begin.stageX, 400);
  EXPECT_EQ(begin.stageY, 300);

  push(finger(SDL_FINGERDOWN, 99, 0.25f, 0.5f));
  app->runFrames(1);
  EXPECT_EQ(last->as<events::TouchEvent>().touchPointID, 1);
  EXPECT_FALSE(last->as<events::TouchEvent>().isPrimaryTouchPoint);

  push(finger(SDL_FINGERMOTION, 99, 0.3f, 0.5f));
  push(finger(SDL_FINGERUP, 99, 0.3f, 0.5f));
  // The first finger keeps its number 0 after the second has gone.
  push(finger(SDL_FINGERUP, 0x7FFF0001, 0.5f, 0.5f));
  app->runFrames(1);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"touchBegin@stage", "touchBegin@stage", "touchMove@stage",
                                      "touchEnd@stage", "touchEnd@stage"}));
  EXPECT_EQ(last->as<events::TouchEvent>().touchPointID, 0);
}

TEST_F(DisplayAppTest, WindowFocusAndSize) {
  record(*stage, {"focusIn", "focusOut", Event::RESIZE});
  int32_t widthSeen = 0;
  // Reads the width inside the listener, since the stage must already have its new size when the
  // event is sent.
  stage->addEventListener(Event::RESIZE, [&](Event&) { widthSeen = stage->get_stageWidth(); });
  pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  app->runFrames(1);
  // A direct call: the resize event is expected at once, while the frame buffer's new size is
  // checked after the next frame.
  app->get_window()->resize(1024, 768);
  EXPECT_EQ(seen, (std::vector<std::string>{"focusOut@stage", "focusIn@stage", "resize@stage"}));
  EXPECT_EQ(widthSeen, 1024);
  app->runFrames(1);
  EXPECT_EQ(stage->frameBuffer()->width(), 1024);
  EXPECT_EQ(stage->frameBuffer()->height(), 768);
}

TEST_F(DisplayAppTest, DisplayStateDrivesTheWindowsFullScreen) {
  std::vector<bool> reports;
  stage->addEventListener(events::FullScreenEvent::FULL_SCREEN, [&](Event& e) {
    auto& f = e.as<events::FullScreenEvent>();
    EXPECT_TRUE(f.interactive);
    reports.push_back(f.fullScreen);
  });
  // Goes both ways without a frame: the stage's state switches the window, then the window's own
  // switch changes the stage's state back. Each change is reported once.
  stage->set_displayState(display::StageDisplayState::FULL_SCREEN);
  EXPECT_TRUE(app->get_window()->get_fullscreen());
  app->get_window()->set_fullscreen(false);
  EXPECT_EQ(stage->get_displayState(), display::StageDisplayState::NORMAL);
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(DisplayAppTest, PreloaderCompletesWhenTheLoopStarts) {
  auto preloader = make<display::Preloader>();
  app->setPreloader(preloader);
  std::vector<std::string> order;
  preloader->onComplete.add([&] { order.push_back("complete"); });
  // Puts the preloader's display on the stage but does not complete it; that waits for the first
  // frame, where completion comes ahead of the frame event and takes the display off again.
  preloader->create(app->get_config());
  ASSERT_TRUE(stage->contains(preloader->get_display()));
  EXPECT_NE(std::dynamic_pointer_cast<display::BasicPreloader>(
                std::shared_ptr<display::DisplayObject>(preloader->get_display())),
            nullptr);
  stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("frame"); });
  EXPECT_FALSE(preloader->get_complete());
  app->runFrames(2);
  EXPECT_TRUE(preloader->get_complete());
  EXPECT_FALSE(stage->contains(preloader->get_display()));
  EXPECT_EQ(order, (std::vector<std::string>{"complete", "frame", "frame"}));
  // A second completion must not call the listeners again, so the order still holds three entries.
  preloader->complete();
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(DisplayAppTest, ExecReturnsZeroWhenTheWindowCloses) {
  int frames = 0;
  stage->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    // Asks to quit from within the third frame; the count stays at 3 because the loop ends before
    // giving another.
    if (++frames == 3) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });
  Lib::setTimerSource(nullptr);  // exec waits on the real clock between frames
  EXPECT_EQ(app->exec(), 0);
  EXPECT_EQ(frames, 3);
}

// A desktop tells of each warp later, in order: the report of a warp is taken once, with those
// of every older warp (a stale one would take the pointer back from a newer); a report of
// another window or point is a move.
TEST_F(DisplayAppTest, TheSystemsLateReportsOfWarpsAreTakenInOrder) {
  using loom::ui::Mouse;
  auto window = app->get_window();
  const loom::ui::Window* other = nullptr;
  // Two warps wait at once. The wrong window and the point one pixel off must leave both waiting,
  // or the two matches after them would fail.
  Mouse::expectWarpEcho(window.get(), 120, 80);
  Mouse::expectWarpEcho(window.get(), 200, 150);
  EXPECT_FALSE(Mouse::takeWarpEcho(other, 120, 80));
  EXPECT_FALSE(Mouse::takeWarpEcho(window.get(), 121, 80));
  EXPECT_TRUE(Mouse::takeWarpEcho(window.get(), 120, 80));
  EXPECT_TRUE(Mouse::takeWarpEcho(window.get(), 200, 150));
  EXPECT_FALSE(Mouse::takeWarpEcho(window.get(), 200, 150)) << "each report once";
  Mouse::expectWarpEcho(window.get(), 120, 80);
  Mouse::expectWarpEcho(window.get(), 200, 150);
  EXPECT_TRUE(Mouse::takeWarpEcho(window.get(), 200, 150));
  EXPECT_FALSE(Mouse::takeWarpEcho(window.get(), 120, 80)) << "older than the one taken";
  // Adds one more than the list holds, from 0 up to and including MAX_ECHOES, so the first entry
  // is pushed out and the last is still there.
  for (size_t i = 0; i <= Mouse::MAX_ECHOES; ++i)
    Mouse::expectWarpEcho(window.get(), static_cast<int32_t>(i), 0);
  EXPECT_FALSE(Mouse::takeWarpEcho(window.get(), 0, 0)) << "the oldest went";
  EXPECT_TRUE(Mouse::takeWarpEcho(window.get(), static_cast<int32_t>(Mouse::MAX_ECHOES), 0));
}

TEST_F(DisplayAppTest, WarpingThePointerMovesItOnTheStage) {
  record(*stage, {events::MouseEvent::MOUSE_MOVE});
  auto window = app->get_window();
  loom::ui::Mouse::warp(120, 80, window.get());
  EXPECT_EQ(stage->pointerX(), 120);
  EXPECT_EQ(stage->pointerY(), 80);
  // With the window at 30, 40, the desktop point 130, 140 is 100, 100 on the stage. Moving the
  // window sends no mouse move of its own: the two recorded come from the two warps.
  window->move(30, 40);
  loom::ui::Mouse::warp(130, 140);  // a desktop point
  EXPECT_EQ(stage->pointerX(), 100);
  EXPECT_EQ(stage->pointerY(), 100);
  EXPECT_EQ(seen.size(), 2u);
  // Hiding through the display library's mouse must show in the state of the window layer's mouse.
  ui::Mouse::hide();
  EXPECT_FALSE(loom::ui::Mouse::get_visible());
  ui::Mouse::show();
  EXPECT_TRUE(loom::ui::Mouse::get_visible());
}
