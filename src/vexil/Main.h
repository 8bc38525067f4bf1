#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "kite/KtGame.h"
#include "vexil/enums/ItemClass.h"

namespace kite::math {
class KtPoint;
}

namespace com::corvanta::vexil {

class CharacterClass;
class GameSessionData;
class Item;
class OmniData;
class SoundManager;

// The game's main class: reads the command line, runs the one-time set-up and constructs the
// engine's game object with State_Init as its first state. The window and
// cursor operations, the save-slot helpers and the screen routing come with the full class.
class Main : public kite::KtGame {
  VELLUM_CLASS(Main)
 public:
  // The largest window side "-window" accepts.
  static constexpr int32_t MAX_WINDOW_SIDE = 16384;
  // The largest window area it accepts: each camera keeps a picture of the window's size, so
  // start-up time and memory grow with the area (a 5K screen, 5120 x 2880, fits).
  static constexpr int64_t MAX_WINDOW_PIXELS = int64_t(4096) * 4096;

  // The global data hub; set by the start-up before any of its tasks runs.
  static vellum::core::Ref<OmniData> OMNI;
  // The cache of this run's entity graphics; made by the loading screen, kept to the end.
  static vellum::core::Ref<GameSessionData> SESSION;
  static constexpr const char* GAME_ACRONYM = "EV";
  static int32_t GAME_NUMBER;
  static std::string GAME_NAME;
  static std::string MOD_ID;
  static bool MOD_IS_ACTIVE;
  static bool forceWindow;
  // The size given after "-window" or "-windowed"; none when none was given or it was unusable.
  static vellum::core::Ref<kite::math::KtPoint> forceWindowSize;
  static bool forceFullscreen;
  static bool forceCleanOptions;
  static bool first_run;
  static bool soundInit;
  // The game's one sound manager, made by init_.
  static vellum::core::Ref<SoundManager> sound_mgr;
  // Seconds of play since the last save or load.
  static double time_since_loaded;
  static bool FAKE_BATTLES;
  static bool FAKE_CUTSCENES;
  static bool LEVEL_EDITOR;

  void init();

  // One-time set-up of the process.
  static void init_();
  static void noMod();
  // The one way the game reports an error it caught, with where it happened. For now it writes
  // both to the trace output; the error screen comes with the screen framework.
  static void handleError(const std::exception& error, const std::string& message = "");
  static void handleError(const std::string& error, const std::string& message = "");
  // The catalogue's own item of that class, type and level; null without a catalogue or item.
  static vellum::core::Ref<Item> getItem(enums::ItemClass itemClass, const std::string& type,
                                         int32_t level);
  // The first class of the hub's list with exactly that id; null when none has it. Without a
  // class list it reports "CLASS LIST EMPTY!" and raises the null-reference error.
  static vellum::core::Ref<CharacterClass> getCharacterClass(const std::string& id);

  // The mod id after the first "-mod", as written (folder names are case-sensitive); empty
  // when there is none.
  virtual std::string getModFromArgs(const std::vector<std::string>& args);
  // The arguments that are no option the program reads and no option's value; each gets one
  // warning line at start and is otherwise ignored.
  static std::vector<std::string> unknownOptions(const std::vector<std::string>& args);
  // The point after "-window" (else "-windowed"): "1280x720", "1280,720" or "(1280, 720)";
  // none when no argument follows or it does not read as two numbers.
  virtual vellum::core::Ref<kite::math::KtPoint> getWindowSizeFromArgs(
      const std::vector<std::string>& args);
  virtual void disableSoundTray();
  void update() override;
};

}  // namespace com::corvanta::vexil
