// Back, the pad's B and the keys' BackSpace, through the game's own start-up and loop: on a
// screen whose way out is its Continue, Skip or Leave, and on a dialog with no cancel of its
// own (the save menu's language list, whose Okay keeps the language), it does what that button
// does, one step back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

#include "kite/KtG.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/app/VEXILState.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Credits.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Town.h"
#include "vexil/ui/Popup_NewGame.h"
#include "vexil/ui/Popup_Localization.h"
#include "vexil/ui/Popup_NewGameCustom.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

enum class Device { Keys, Pad };

class BackStepRoadTest;

struct BackCase {
  const char* name;
  Device device;
  // Where the game is led from the title; false when it did not get there.
  bool (*open)(BackStepRoadTest&);
  // Whether the step back was taken.
  bool (*stepped)();
};
// A row in a test's line: its road, not its bytes.
void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }

class BackStepRoadTest : public testing::WindowStartUpFixture,
                         public ::testing::WithParamInterface<BackCase> {
 public:
  using StartUpFixture::press;
  using StartUpFixture::stepUntilSettled;
  using WindowStartUpFixture::loopSteps;
  void SetUp() override {
    WindowStartUpFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(startAtTitleWith({"-window", "800x600"}));
  }
  // BackSpace, queued as SDL sends it.
  void backSpace() {
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = SDLK_BACKSPACE;
      e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    loopSteps(3);
  }
  // The pad's B: the cancel of the action set in force, as its input fires it (a dialog knows
  // its own by its place; a screen by its name).
  void padB() {
    const auto& hub = OmniData::OMNI;
    ASSERT_TRUE(hub && hub->actionManager);
    auto set = hub->actionManager->getSetActivatedForDevice(
        kite::input::actions::KtInputDevice::ALL);
    Ref<kite::input::actions::KtActionDigital> cancel;
    if (set && set->digitalActions)
      for (const auto& action : *set->digitalActions)
        if (action && action->name == "menu_cancel") cancel = action;
    if (!cancel) {
      ASSERT_FALSE(KtG::get_state()->subState) << "a dialog's cancel is in its set";
      cancel = make<kite::input::actions::KtActionDigital>("menu_cancel");
    }
    VEXILState::sendActionDigital(*cancel);
    loopSteps(3);
  }
  bool toSaveMenu() {
    press(KtG::get_state(), "saves");
    return stepUntilSettled<State_SaveMenu>() >= 0;
  }
  bool toMap() {
    if (!toSaveMenu()) return false;
    press(KtG::get_state(), "play", 1);
    if (chooseDefaultNewGame() < 0 || acceptNaming() < 0) return false;
    return stepUntilSettled<State_Overworld>() >= 0;
  }
  // Steps until the condition holds; false after `limit`.
  bool stepUntilTrue(bool (*done)(), int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      loopStep();
    }
    return done();
  }
};

bool isA(const char* what) {
  const auto state = KtG::get_state();
  if (std::string(what) == "map") return bool(cast<State_Overworld>(state));
  if (std::string(what) == "saves") return bool(cast<State_SaveMenu>(state));
  return false;
}

const BackCase CASES[] = {
    {"PartyFromTheMapByBackSpace", Device::Keys,
     [](BackStepRoadTest& t) {
       if (!t.toMap()) return false;
       t.press(KtG::get_state(), "party");
       return t.stepUntilSettled<State_Party>() >= 0;
     },
     [] { return isA("map"); }},
    {"CreditsByBackSpace", Device::Keys,
     [](BackStepRoadTest& t) {
       if (!t.toSaveMenu()) return false;
       t.press(KtG::get_state(), "credits");
       return t.stepUntilSettled<State_Credits>() >= 0;
     },
     [] { return isA("saves"); }},
    {"TownsCutsceneByBackSpace", Device::Keys,
     [](BackStepRoadTest& t) {
       if (!t.toMap()) return false;
       KtG::switchState(make<State_Cutscene>(std::optional<std::string>("harrow_town")));
       if (t.stepUntilSettled<State_Cutscene>() < 0) return false;
       t.loopSteps(30);
       return true;
     },
     [] { return !cast<State_Cutscene>(KtG::get_state()); }},
    {"CustomNewGameByBackSpace", Device::Keys,
     [](BackStepRoadTest& t) {
       if (!t.toSaveMenu()) return false;
       t.press(KtG::get_state(), "play", 1);
       t.loopSteps(30);
       auto choice = cast<Popup_NewGame>(KtG::get_state()->subState);
       if (!choice) return false;
       t.press(choice, "custom");
       t.loopSteps(30);
       return bool(cast<Popup_NewGameCustom>(choice->subState));
     },
     [] {
       auto choice = cast<Popup_NewGame>(KtG::get_state()->subState);
       return choice && !choice->subState;
     }},
    // The save menu's flag: its language list closes, the save menu kept.
    {"LanguagesFromTheSaveMenuByBackSpace", Device::Keys,
     [](BackStepRoadTest& t) {
       if (!t.toSaveMenu()) return false;
       t.press(KtG::get_state(), "locales");
       t.loopSteps(30);
       return bool(cast<Popup_Localization>(KtG::get_state()->subState));
     },
     [] { return isA("saves") && !KtG::get_state()->subState; }},
    // The market itself, its opening pages closed: back to the map, as its Leave.
    {"TheTownByBackSpace", Device::Keys,
     [](BackStepRoadTest& t) {
       if (!t.toMap()) return false;
       KtG::switchState(make<State_Town>(std::string("ford_market")));
       if (t.stepUntilSettled<State_Town>() < 0) return false;
       t.loopSteps(10);
       for (int i = 0; i < 8 && KtG::get_state()->subState; ++i) {
         t.press(KtG::get_state()->subState, "next");
         t.loopSteps(20);
       }
       return !KtG::get_state()->subState;
     },
     [] { return isA("map"); }},
};

// The same by the pad.
BackCase byPad(BackCase c, const char* name) {
  c.name = name;
  c.device = Device::Pad;
  return c;
}
const BackCase PAD_CASES[] = {byPad(CASES[0], "PartyFromTheMapByB"), byPad(CASES[1], "CreditsByB"),
                              byPad(CASES[2], "TownsCutsceneByB"),
                              byPad(CASES[3], "CustomNewGameByB"),
                              byPad(CASES[4], "LanguagesFromTheSaveMenuByB"),
                              byPad(CASES[5], "TheTownByB")};

TEST_P(BackStepRoadTest, BackDoesWhatTheWayOutDoes) {
  const BackCase& c = GetParam();
  ASSERT_TRUE(c.open(*this)) << "the road to the screen";
  ASSERT_FALSE(c.stepped()) << "not yet back";
  if (c.device == Device::Keys)
    backSpace();
  else
    padB();
  EXPECT_TRUE(stepUntilTrue(c.stepped)) << "one step back";
}

std::string caseName(const ::testing::TestParamInfo<BackCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Keys, BackStepRoadTest, ::testing::ValuesIn(CASES), caseName);
INSTANTIATE_TEST_SUITE_P(Pad, BackStepRoadTest, ::testing::ValuesIn(PAD_CASES), caseName);

}  // namespace
}  // namespace com::corvanta::vexil
