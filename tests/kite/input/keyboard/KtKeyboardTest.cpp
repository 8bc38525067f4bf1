/*
 * Drives the keyboard object in two ways: key events sent to a running game's stage or straight to
 * the handlers, and SDL events pumped through a headless application. An event changes a key's
 * state at once, and update() then ages it: the first update after the event keeps JUST_PRESSED or
 * JUST_RELEASED visible, and the second turns it into PRESSED or RELEASED. In the game tests
 * frame() runs that update, while the SDL tests call it themselves. The checks read the result
 * through single records, array queries, key lists and the replay format.
 */
#include "kite/input/keyboard/KtKeyboard.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "kite/GameFixture.h"
#include "kite/input/keyboard/KtKeyList.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "vellum/display/Application.h"
#include "vellum/events/KeyboardEvent.h"

namespace kite::testing {
namespace {

using kite::input::KtInputState;
using kite::input::keyboard::KtKey;
using kite::input::keyboard::KtKeyboard;
using kite::input::keyboard::KtKeyList;
using kite::system::replay::CodeValuePair;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::KeyboardEvent;
using S = KtInputState;

class KtKeyboardTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&LoggingState::staticClass());
    frame(0);
    // This is the keyboard installed in KtG, so frame() steps it together with the game.
    keys = KtG::keys;
  }

  // Dispatch is synchronous, so the key's state has already changed on return, and the returned
  // event shows whether its propagation was stopped. Give letters a char code: with the default 0,
  // key codes 80 to 90 read as F1 to F11 and 69 as no key.
  Ref<KeyboardEvent> event(const char* type, int32_t keyCode, int32_t charCode = 0) {
    auto e = make<KeyboardEvent>(type, true, false, charCode, keyCode);
    stage->dispatchEvent(*e);
    return e;
  }
  // The record is used without a null check, so pass only codes that have one; ANY and NONE do
  // not.
  S state(int32_t code) { return keys->getKey(code)->current; }

  Ref<KtKeyboard> keys;
};

// There are 94 names but 93 records, because ANY has a name and no record. The order also differs
// from that of KtKey::names(): there NUMPADZERO comes directly before NUMPADONE, here it stands
// nine places after it (88 against 79).
TEST_F(KtKeyboardTest, HasOneRecordPerNameInTheKeyListsOrder) {
  ASSERT_EQ(keys->_keyListArray.size(), 93u);
  EXPECT_EQ(keys->_keyListMap.size(), 93u);
  EXPECT_EQ(keys->_keyListArray.front()->ID, KtKey::A);
  EXPECT_EQ(keys->_keyListArray[79]->ID, KtKey::NUMPADONE);
  EXPECT_EQ(keys->_keyListArray[88]->ID, KtKey::NUMPADZERO) << "after NUMPADNINE";
  EXPECT_EQ(keys->_keyListArray.back()->ID, KtKey::NUMPADMULTIPLY);
  EXPECT_EQ(keys->getKey(KtKey::ANY), nullptr);
  EXPECT_EQ(keys->getKey(KtKey::NONE), nullptr);
  EXPECT_EQ(keys->_nativeCorrection.size(), 45u);
  EXPECT_NE(vellum::core::cast<KtKeyList>(keys->pressed), nullptr);
}

// Char code and key code together choose the key. Key code 80 is F1 with char code 0, but P with
// 112 or 80; char code 48 is NUMPADZERO with key code 64, but ZERO with 224 or 48.
TEST_F(KtKeyboardTest, NativeCorrectionsMapCharAndKeyCodes) {
  struct Case {
    int32_t charCode, keyCode, pressedKey;
  };
  for (auto c : {Case{0, 80, KtKey::F1}, Case{112, 80, KtKey::P}, Case{80, 80, KtKey::P},
                 Case{48, 224, KtKey::ZERO}, Case{48, 64, KtKey::NUMPADZERO},
                 Case{48, 48, KtKey::ZERO}, Case{0, 90, KtKey::F11}, Case{101, 69, KtKey::E},
                 Case{0, 123, KtKey::F12}, Case{47, 79, KtKey::SLASH}}) {
    auto e = make<KeyboardEvent>("keyDown", true, false, c.charCode, c.keyCode);
    EXPECT_EQ(keys->resolveKeyCode(*e), c.pressedKey) << c.charCode << "_" << c.keyCode;
    keys->onKeyDown(*e);
    EXPECT_EQ(keys->firstJustPressed(), c.pressedKey) << c.charCode << "_" << c.keyCode;
    keys->onKeyUp(*e);
    // The first update keeps the key at JUST_RELEASED and the second takes it to RELEASED, so each
    // case starts with the key fully up, also where P and ZERO come round again.
    keys->update();
    keys->update();
  }
  // "0_69" stands for no key at all.
  event("keyDown", 69, 0);
  EXPECT_EQ(keys->firstPressed(), -1);
  EXPECT_EQ(keys->getIsDown().size(), 0u);
}

TEST_F(KtKeyboardTest, KeyListsAnswerPerNameAndForAnyKey) {
  auto pressed = vellum::core::cast<KtKeyList>(keys->pressed);
  auto justPressed = vellum::core::cast<KtKeyList>(keys->justPressed);
  auto justReleased = vellum::core::cast<KtKeyList>(keys->justReleased);
  event("keyDown", KtKey::ESCAPE, 27);
  frame(17);
  EXPECT_TRUE(justPressed->get_ESCAPE());
  // The pressed list includes the just-pressed step, so both lists answer true in the first frame
  // and only pressed does in the next.
  EXPECT_TRUE(pressed->get_ESCAPE());
  EXPECT_TRUE(justPressed->get_ANY());
  EXPECT_FALSE(justReleased->get_ANY());
  frame(17);
  EXPECT_FALSE(justPressed->get_ESCAPE());
  EXPECT_TRUE(pressed->get_ESCAPE());
  event("keyUp", KtKey::ESCAPE, 27);
  EXPECT_FALSE(pressed->get_ESCAPE()) << "pressed is false from the key-up on";
  frame(17);
  EXPECT_TRUE(justReleased->get_ESCAPE());
  EXPECT_TRUE(justReleased->get_ANY());
  frame(17);
  EXPECT_FALSE(justReleased->get_ANY());

  // A key list is tied to one state and one keyboard when it is built. The keyboard's own lists
  // are of this same type, so a list for another state can be made beside them.
  auto released = make<KtKeyList>(S::RELEASED, keys.get());
  EXPECT_TRUE(released->get_ESCAPE());
  EXPECT_TRUE(released->get_ANY());
}

TEST_F(KtKeyboardTest, QueriesWalkTheArrayAndIgnoreUnknownCodes) {
  event("keyDown", KtKey::Z, 'z');
  event("keyDown", KtKey::A, 'a');
  EXPECT_EQ(keys->firstJustPressed(), KtKey::A) << "the array's order, not the events'";
  EXPECT_TRUE(keys->anyPressed(std::vector<int32_t>{KtKey::B, KtKey::Z}));
  EXPECT_FALSE(keys->anyPressed(std::nullopt));
  EXPECT_FALSE(keys->anyPressed(std::vector<int32_t>{}));
  EXPECT_FALSE(keys->anyPressed(std::vector<int32_t>{KtKey::ANY})) << "ANY is no wildcard here";
  // Here ANY in the list does match a code that is not listed itself, unlike in anyPressed()
  // above. A caller that swaps one method for the other changes what ANY means.
  EXPECT_TRUE(keys->inKeyArray(std::vector<int32_t>{KtKey::ANY}, 12345));
  EXPECT_FALSE(keys->inKeyArray(std::nullopt, KtKey::A));
  // A code without a record answers false even for RELEASED, so "not released" does not prove that
  // a key is down.
  EXPECT_FALSE(keys->checkStatus(100000, S::RELEASED));
  auto down = keys->getIsDown();
  ASSERT_EQ(down.size(), 2u);
  down.clear();
  EXPECT_EQ(keys->getIsDown().size(), 2u) << "a new array each call";
  event("keyDown", 100000);  // no record: nothing happens
  EXPECT_EQ(keys->getIsDown().size(), 2u);
}

// The two settings work apart from each other: enabled gates the state change, preventDefaultKeys
// the stopping of the event. The first half has TAB stopped but still RELEASED; the second half
// swaps the settings and gets TAB pressed but not stopped.
TEST_F(KtKeyboardTest, DisabledKeysStillStopListedEvents) {
  keys->preventDefaultKeys = std::vector<int32_t>{KtKey::TAB, 777};
  keys->enabled = false;
  auto tab = event("keyDown", KtKey::TAB, 9);
  EXPECT_EQ(state(KtKey::TAB), S::RELEASED);
  EXPECT_TRUE(tab->isImmediatePropagationStopped());
  auto unknown = event("keyDown", 777);
  EXPECT_FALSE(unknown->isPropagationStopped()) << "a code without a record is never stopped";
  keys->enabled = true;
  keys->preventDefaultKeys.reset();
  auto again = event("keyDown", KtKey::TAB, 9);
  EXPECT_FALSE(again->isPropagationStopped());
  EXPECT_EQ(state(KtKey::TAB), S::JUST_PRESSED);
}

TEST_F(KtKeyboardTest, FocusLossReleasesHeldKeysThroughOneJustReleasedStep) {
  KtG::autoPause = true;
  event("keyDown", KtKey::SHIFT);
  keys->onFocusLost();
  EXPECT_EQ(state(KtKey::SHIFT), S::JUST_RELEASED);
  keys->update();
  EXPECT_TRUE(keys->justReleased->check(KtKey::SHIFT));
  keys->update();
  // The real key-up may arrive after focus loss has already released the key. It must leave the
  // key RELEASED, or one press would show two releases.
  event("keyUp", KtKey::SHIFT);
  EXPECT_EQ(state(KtKey::SHIFT), S::RELEASED);
}

// Each pair holds a key code and a state: 65 is A, 83 is S, 2 is JUST_PRESSED and 1 is PRESSED. S
// goes down first, yet A is listed first. With no key down the result is nullopt, not an empty
// list.
TEST_F(KtKeyboardTest, RecordListsDownKeysInOrderAndPlaybackWritesCurrentOnly) {
  EXPECT_EQ(keys->record(), std::nullopt);
  event("keyDown", KtKey::S, 's');
  event("keyDown", KtKey::A, 'a');
  keys->update();
  EXPECT_EQ(keys->record(), (std::vector<CodeValuePair>{{65, 2}, {83, 2}}));
  keys->update();
  EXPECT_EQ(keys->record(), (std::vector<CodeValuePair>{{65, 1}, {83, 1}}));

  keys->reset();
  keys->update();
  keys->update();
  // Setting last by hand to PRESSED, which differs from the 2 played back for B, makes a write to
  // last by playback() show up in the check below.
  keys->getKey(KtKey::B)->last = S::PRESSED;
  keys->playback({{KtKey::B, 2}, {KtKey::C, 1}, {KtKey::C, 2}, {4242, 1}});
  EXPECT_EQ(state(KtKey::B), S::JUST_PRESSED);
  EXPECT_EQ(keys->getKey(KtKey::B)->last, S::PRESSED) << "last is untouched";
  EXPECT_EQ(state(KtKey::C), S::JUST_PRESSED) << "a later pair overwrites";
}

// Cancel keys have to work while the keyboard is disabled. The events run from a listed but exempt
// key, through an unlisted one, to the one that cancels, so the replay is still running when each
// of them arrives.
TEST_F(KtKeyboardTest, CancelKeysEndAReplayUnlessTheyToggleTheDebugger) {
  game->replaying = true;
  keys->enabled = false;
  KtG::vcr->cancelKeys = {KtKey::ESCAPE, KtKey::GRAVEACCENT};
  event("keyDown", KtKey::GRAVEACCENT, '`');
  EXPECT_TRUE(game->replaying) << "a debugger toggle key never cancels";
  event("keyDown", KtKey::SPACE, ' ');
  EXPECT_TRUE(game->replaying);
  event("keyDown", KtKey::ESCAPE, 27);
  EXPECT_FALSE(game->replaying);
  EXPECT_TRUE(keys->enabled);
  EXPECT_EQ(state(KtKey::ESCAPE), S::RELEASED) << "the cancelling key-down came while disabled";
}

// The fixture's reference keeps the object alive after destroy(), so a second destroy(), queries,
// update() and reset() must all cope with an emptied key array.
TEST_F(KtKeyboardTest, DestroyUnregistersAndLaterEventsAreIgnored) {
  keys->destroy();
  keys->destroy();
  EXPECT_TRUE(keys->_keyListArray.empty());
  EXPECT_EQ(stage->hasEventListener("keyDown"), false);
  event("keyDown", KtKey::A, 'a');
  EXPECT_FALSE(keys->pressed->get_ANY());
  EXPECT_EQ(keys->firstPressed(), -1);
  keys->update();
  keys->reset();
}

// The platform's keys through SDL and the application's loop, headless.
class KtKeyboardSdlTest : public ::testing::Test {
 protected:
  // The timer is fixed at 0, so time does not move during a test. The keyboard is made on its own,
  // with no game to step it, so the tests have to call update() themselves.
  void SetUp() override {
    vellum::Lib::reset();
    vellum::Lib::setTimerSource([] { return 0; });
    loom::app::Config config;
    loom::app::WindowConfig w;
    w.width = 800;
    w.height = 600;
    config.windows.push_back(w);
    app = make<vellum::display::Application>();
    app->create(config);
    keys = make<KtKeyboard>();
  }
  void TearDown() override {
    // The keyboard is taken down while the application still exists. The timer source is shared by
    // all users of Lib, so it is cleared for the tests that follow.
    keys->destroy();
    app = nullptr;
    vellum::Lib::reset();
    vellum::Lib::setTimerSource(nullptr);
  }
  // Puts a key event on SDL's queue.
  static void queue(uint32_t type, int32_t sym, SDL_Scancode scan, uint16_t mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // One key event, then one frame of the loop.
  void push(uint32_t type, int32_t sym, SDL_Scancode scan, uint16_t mod) {
    queue(type, sym, scan, mod);
    // The frame delivers the event but does not step the keyboard, so callers see the state as the
    // event left it.
    app->runFrames(1);
  }

  Ref<vellum::display::Application> app;
  Ref<KtKeyboard> keys;
};

TEST_F(KtKeyboardSdlTest, CtrlLettersStayLettersThroughTheCorrections) {
  // With char code 0, P..Z would read as F1..F11 and E as no key.
  struct Case {
    int32_t sym;
    SDL_Scancode scan;
    uint16_t mod;
    int32_t key;
  };
  // A held Ctrl or Alt must not cost a letter its char code: Ctrl+P arriving as char code 0 with
  // key code 80 would read as F1. The real F1 is in the list to show that it still reads as F1.
  for (auto c : {Case{SDLK_p, SDL_SCANCODE_P, KMOD_LCTRL, KtKey::P},
                 Case{SDLK_e, SDL_SCANCODE_E, KMOD_LCTRL, KtKey::E},
                 Case{SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL | KMOD_LSHIFT, KtKey::Z},
                 Case{SDLK_a, SDL_SCANCODE_A, KMOD_LALT, KtKey::A},
                 Case{SDLK_i, SDL_SCANCODE_I, KMOD_LCTRL, KtKey::I},
                 Case{SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL, KtKey::F1},
                 Case{SDLK_KP_0, SDL_SCANCODE_KP_0, 0, KtKey::NUMPADZERO},
                 Case{SDLK_INSERT, SDL_SCANCODE_INSERT, 0, KtKey::INSERT}}) {
    push(SDL_KEYDOWN, c.sym, c.scan, c.mod);
    EXPECT_EQ(keys->firstJustPressed(), c.key) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(keys->getIsDown().size(), 1u) << SDL_GetKeyName(c.sym);
    push(SDL_KEYUP, c.sym, c.scan, c.mod);
    EXPECT_EQ(keys->getKey(c.key)->current, S::JUST_RELEASED) << SDL_GetKeyName(c.sym);
    keys->update();
    keys->update();
  }
}

TEST_F(KtKeyboardSdlTest, AKeyTappedWithinOneFrameIsJustPressedForAStepThenJustReleased) {
  // Both events are waiting before the frame runs, yet the press is not lost: Q reads as just
  // pressed after the first frame and update, and as just released only after the second pair.
  queue(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q);
  queue(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q);
  app->runFrames(1);
  keys->update();  // the step of that frame
  EXPECT_TRUE(keys->getKey(KtKey::Q)->get_justPressed());
  app->runFrames(1);
  keys->update();
  EXPECT_TRUE(keys->getKey(KtKey::Q)->get_justReleased());
  keys->update();
  EXPECT_EQ(keys->getKey(KtKey::Q)->current, S::RELEASED);
}

}  // namespace
}  // namespace kite::testing
