#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "kite/GameFixture.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/ui/IEventGetter.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "loom/crash/CrashReporter.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Sys.h"
#include "vellum/core/Trace.h"
#include "vellum/system/System.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/ui/Popup_NewGame.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil::testing {

// The game's own start-up (the main class over the source tree's assets, "-nosplash" and the
// test's arguments) on a fresh temporary user folder, stepped one game step at a time on a fake
// clock. Restarts, the process's end and trace lines are recorded; every static the start-up
// changes is put back.
class StartUpFixture : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    folder.emplace("evig-start");
    root = folder->path();
    saveEnv("XDG_DATA_HOME", (root / "data").string());
    saveEnv("XDG_DOCUMENTS_DIR", (root / "docs").string());
    oldLibrary = loom::Assets::getLibrary("default");
    library = vellum::core::make<loom::AssetLibrary>();
    library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    // The UI layer's button face, which the program's own library serves built in.
    const std::string face = read(std::string(EV_SOURCE_DIR) + "/assets/kite/kite-ui/img/button.png");
    library->entries["kite/kite-ui/img/button.png"] = {
        "IMAGE", std::vector<uint8_t>(face.begin(), face.end()), ""};
    loom::Assets::registerLibrary("default", library);
    oldOmni = OmniData::OMNI;
    oldGame = GameInfo::GAME_NUMBER;
    GameInfo::GAME_NUMBER = 1;
    oldActive = loom::crash::CrashReporter::active;
    // One made under an earlier hub reset lost its players: the start makes a new one.
    SoundManager::GAME = nullptr;
    Main::first_run = false;
    screen();
    vellum::core::Trace::set([this](const vellum::core::Dynamic& v, const auto*) {
      traces.push_back(v.toString());
    });
    vellum::system::System::setExitHandler([this](int32_t code) { exits.push_back(code); });
    UU::setRestarter([this](const std::string& program, const std::vector<std::string>& args) {
      restarts.push_back({program, args});
    });
  }
  void TearDown() override {
    stop();
    UU::setRestarter(nullptr);
    vellum::system::System::setExitHandler(nullptr);
    vellum::core::Trace::set(nullptr);
    loom::crash::CrashReporter::active = oldActive;
    OmniData::OMNI = oldOmni;
    GameInfo::GAME_NUMBER = oldGame;
    Main::time_since_loaded = 0;
    Main::setScreenSource(nullptr);
    vellum::core::Sys::setArgs(std::vector<std::string>{});
    if (oldLibrary)
      loom::Assets::registerLibrary("default", oldLibrary);
    else
      loom::Assets::unregisterLibrary("default");
    for (auto& [name, value] : env) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    folder.reset();
    GameFixture::TearDown();
  }

  // Ends the running game as a process end would: the next run starts from scratch.
  void stop() {
    endState();
    if (game && game->get_parent()) game->get_parent()->removeChild(game);
    game = nullptr;
    main = nullptr;
    resetHub();
    GameSessionData::SESSION = nullptr;
    // The hub reset put the sound manager's class-wide players back: the next start makes one.
    SoundManager::GAME = nullptr;
    GameInfo::MOD_ID.clear();
    GameInfo::MOD_IS_ACTIVE = Main::forceWindow = Main::forceFullscreen = false;
    Main::forceCleanOptions = Main::first_run = Main::soundInit = false;
    Main::forceWindowSize = nullptr;
    screen();
    // The hub reset drops the registered libraries.
    loom::Assets::registerLibrary("default", library);
  }
  static void screen() { Main::setScreenSource([] { return vellum::geom::Point{1920, 1080}; }); }
  // Makes the main class with the arguments ("-nosplash" first) and puts it on the stage.
  void run(std::vector<std::string> args = {}) {
    args.insert(args.begin(), "-nosplash");
    vellum::core::Sys::setArgs(args);
    main = vellum::core::make<Main>();
    vellum::Lib::get_current()->addChild(main);
    game = main;
  }
  // One game step of 1/60 s.
  void step() {
    ++steps;
    const auto next = static_cast<int64_t>(std::ceil(steps * 1000.0 / 60));
    frame(next - now);
  }
  // Steps until `there()`: the steps taken. With a `limit` (a check that it comes within so
  // many steps) -1 after `limit` steps; without one (0) -1 once PATIENCE has passed, as a
  // failure that names `what`.
  int stepUntilThere(const std::function<bool()>& there, const std::string& what, int limit = 0) {
    const auto end = std::chrono::steady_clock::now() + PATIENCE;
    for (int i = 0;; ++i) {
      if (there()) return i;
      if (limit > 0 ? i >= limit : std::chrono::steady_clock::now() >= end) {
        if (limit <= 0)
          ADD_FAILURE() << "waited " << PATIENCE.count() << " s of wall time (" << i
                        << " game steps) for " << what << "; the state is " << stateName();
        return -1;
      }
      step();
    }
  }
  // The class of the current state, for a message.
  static std::string stateName() {
    auto state = kite::KtG::get_state();
    if (!state) return "none";
    std::string name = state->getClass().name();
    if (state->subState) name += " under " + state->subState->getClass().name();
    return name;
  }
  // Steps until the current state is a T; the number of steps taken, or -1 (see
  // stepUntilThere).
  template <typename T>
  int stepUntil(int limit = 0) {
    return stepUntilThere(
        [] { return static_cast<bool>(vellum::core::cast<T>(kite::KtG::get_state())); },
        std::string("a ") + T::staticClass().name(), limit);
  }

  // Steps until no transition covers the current state (a screen's in-fade has closed); the
  // steps taken, or -1 (see stepUntilThere).
  int stepUntilUncovered(int limit = 0) {
    return stepUntilThere(
        [] {
          auto state = kite::KtG::get_state();
          return !state ||
                 !vellum::core::cast<kite::addons::transition::Transition>(state->subState);
        },
        "the current state's fades to end", limit);
  }
  // Steps until the current state is a T that no transition covers: a switch under the
  // default fades arrives after the leaving screen's out-fade and settles after its in-fade.
  template <typename T>
  int stepUntilSettled(int limit = 0) {
    const int arrived = stepUntil<T>(limit);
    if (arrived < 0) return -1;
    const int settled = stepUntilUncovered(limit > 0 ? 120 : 0);
    return settled < 0 ? -1 : arrived + settled;
  }

  // Steps until `next` is the current state and no transition covers it.
  int stepUntilSettledOn(const vellum::core::Ref<kite::KtState>& next, int limit = 0) {
    const int arrived = stepUntilThere([&] { return kite::KtG::get_state() == next; },
                                       "the screen switched to", limit);
    if (arrived < 0) return -1;
    const int settled = stepUntilUncovered(limit > 0 ? 120 : 0);
    return settled < 0 ? -1 : arrived + settled;
  }

  // The game on an 800 × 600 window with its locale chosen, stepped until the title shows.
  // The steps taken, or -1 when the title never comes.
  int startAtTitle() {
    haveLocale();
    run({"-window", "800x600"});
    return stepUntil<State_Title>();
  }

  // Puts the virtual mouse `dx` left of and `dy` above `target`'s centre, then holds the
  // keyboard's D and S (right, down) until it reaches the centre, as a player without a mouse
  // does. True when the pointer ends inside the target.
  template <class Target>
  bool steerOnto(Target& target, double dx, double dy) {
    const double cx = target.x + target.get_width() / 2, cy = target.y + target.get_height() / 2;
    VEXILState::virtualMouse->setWindowPosition(cx - dx, cy - dy);
    step();
    auto hold = [&](int32_t keyCode, const std::function<bool()>& there) {
      key("keyDown", keyCode);
      for (int i = 0; i < 300 && !there(); ++i) step();
      key("keyUp", keyCode);
      step();
    };
    hold('D', [&] { return kite::KtG::mouse->x >= cx; });
    hold('S', [&] { return kite::KtG::mouse->y >= cy; });
    const double x = kite::KtG::mouse->x, y = kite::KtG::mouse->y;
    return target.x <= x && x < target.x + target.get_width() && target.y <= y &&
           y < target.y + target.get_height();
  }

  // An empty slot's play opens the new-game dialog: steps until it is open over the screen,
  // then takes the default settings, and steps until it has closed with its answer. The steps
  // taken, or -1 when it never opens or never closes (see stepUntilThere).
  int chooseDefaultNewGame(int limit = 0) {
    vellum::core::Ref<Popup_NewGame> dialog;
    const int opened = stepUntilThere(
        [&] {
          auto screen = kite::KtG::get_state();
          dialog = screen ? vellum::core::cast<Popup_NewGame>(screen->subState) : nullptr;
          return dialog && dialog->_ui;
        },
        "the new-game dialog", limit);
    if (opened < 0) return -1;
    step();
    dialog->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                     vellum::core::Dynamic::array({std::string("default")}));
    const int closed = stepUntilThere(
        [&] {
          auto screen = kite::KtG::get_state();
          return !screen || screen->subState != dialog;
        },
        "the new-game dialog to close", limit > 0 ? limit - opened : 0);
    return closed < 0 ? -1 : opened + closed + 1;
  }

  // A new game's first story step names the keeper: steps until the reward screen, then
  // accepts the offered name with its Continue. The steps taken, or -1 when it never opens.
  int acceptNaming(int limit = 0) {
    const int arrived = stepUntil<State_YouGot>(limit);
    if (arrived < 0) return -1;
    step();
    auto screen = vellum::core::cast<State_YouGot>(kite::KtG::get_state());
    screen->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                     vellum::core::Dynamic::array({std::string("continue")}));
    return arrived + 1;
  }

  // A press of a button of the screen or dialog, by its action (and slot).
  static void press(const vellum::core::Ref<kite::KtState>& state, const vellum::core::Dynamic& action,
                    const vellum::core::Dynamic& slot = vellum::core::Dynamic()) {
    auto screen = std::dynamic_pointer_cast<kite::addons::ui::IEventGetter>(state);
    ASSERT_TRUE(screen);
    auto params = vellum::core::Dynamic::array({action});
    if (!slot.isNull()) params->push_back(slot);
    screen->getEvent("click_button", nullptr, vellum::core::Dynamic(), params);
  }

  std::string appData() const { return (root / "data" / "Corvanta" / "EmberVigil").string(); }
  std::string saves() const { return appData() + "/saves/"; }
  void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Whether the file is there once the writes still running behind the frames are done: a
  // file the game writes behind may not be there yet in the frame that asked for it.
  static bool written(const std::string& path) {
    vellum::core::BackgroundWriter::flush();
    return std::filesystem::exists(path);
  }
  // After the saves still being written behind the frames.
  static std::string read(const std::string& path) {
    vellum::core::BackgroundWriter::flush();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A "locale.xml" that keeps the chooser away.
  void haveLocale() {
    write(saves() + "locale.xml",
          "<data><default value=\"en-US\"/><locale value=\"en-US\"/></data>");
  }

  struct Restart {
    std::string program;
    std::vector<std::string> args;
  };
  std::filesystem::path root;
  vellum::core::Ref<loom::AssetLibrary> library;
  vellum::core::Ref<Main> main;
  std::vector<std::string> traces;
  std::vector<int32_t> exits;
  std::vector<Restart> restarts;
  int64_t steps = 0;

 private:
  void saveEnv(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    env.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::optional<testfiles::TempFolder> folder;
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  vellum::core::Ref<OmniData> oldOmni;
  vellum::core::Ref<loom::AssetLibrary> oldLibrary;
  int32_t oldGame = 0;
  bool oldActive = false;
};

}  // namespace com::corvanta::vexil::testing
