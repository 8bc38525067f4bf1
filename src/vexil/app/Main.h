#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtGame.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/geom/Point.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/enums/GameState.h"
#include "vexil/enums/ItemClass.h"
#include "vexil/progress/IStoryHost.h"
#include "vexil/util/KeptFiles.h"

namespace kite::math {
class KtPoint;
}
namespace vellum::events {
class Event;
}

namespace com::corvanta::vexil {

class BattleLayout;
class Popup_Confirmation;
class Character;
class HeroEntry;
class OptionsData;
class BonusData;
class BonusProgress;
class CharacterClass;
class GameProgress;
class RewardParameters;
class StructStringIntPair;
class GameSessionData;
class JournalProgress;
class PartySaveData;
class Item;
class OmniData;
class PearlData;
class StructIntIntPair;
class SoundManager;

// The game's main class: reads the command line, runs the one-time set-up and constructs the
// engine's game object with State_Init as its first state; keeps the window, full screen and
// cursor in line with the options; reads and writes the save slots and the user files. The
// screen routing after battles and scenes comes with the campaign flow; every screen it opens
// comes from IScreenMaker, and it installs IGameHost and IStoryHost for the floors below.
class Main : public kite::KtGame {
  VELLUM_CLASS(Main)
 public:
  // The largest window side "-window" accepts.
  static constexpr int32_t MAX_WINDOW_SIDE = 16384;
  // The largest window area it accepts: each camera keeps a picture of the window's size, so
  // start-up time and memory grow with the area (a 5K screen, 5120 x 2880, fits).
  static constexpr int64_t MAX_WINDOW_PIXELS = int64_t(4096) * 4096;
  // The narrowest and lowest window the game opens, the video page's smallest sides (800x600,
  // 1024x576): in a smaller one the screens' buttons stand outside it.
  static constexpr int32_t MIN_WINDOW_WIDTH = 800;
  static constexpr int32_t MIN_WINDOW_HEIGHT = 576;

  static bool forceWindow;
  // The size given after "-window" or "-windowed"; none when none was given or it was unusable.
  static vellum::core::Ref<kite::math::KtPoint> forceWindowSize;
  static bool forceFullscreen;
  static bool forceCleanOptions;
  static bool first_run;
  static bool soundInit;
  // Seconds of play since the last save or load.
  static double time_since_loaded;
  // The save slot in play, 1 to 3; -1 while none is.
  static int32_t activeSaveSlot;
  // The latest save made through a screen failed.
  static bool AUTOSAVE_FAIL;
  static std::string last_state;
  static std::string last_screen;
  static std::optional<std::string> last_town;
  static bool need_fresh_pearl_list;
  // The bitmap-cache key of the scaled drawn cursor, once made.
  static std::string fancyMouse;
  // The largest game height; taller windows are magnified from it.
  static int32_t maxHeight;

  static constexpr const char* STATE_BATTLE = "battle";
  static constexpr const char* STATE_TOWN = "town";
  static constexpr const char* STATE_OVERWORLD = "overworld";
  static constexpr const char* STATE_SAVE = "save";
  static constexpr const char* STATE_CUTSCENE = "cutscene";
  static constexpr const char* STATE_PUPPETSHOW = "puppetshow";
  static constexpr const char* STATE_PARTY = "party";
  static constexpr const char* SCREEN_NULL = "";
  static constexpr const char* SCREEN_OVERWORLD = "overworld";
  static constexpr const char* SCREEN_TOWN = "town";
  static constexpr const char* SCREEN_TOWN_RECRUIT = "town_recruit";
  static constexpr const char* SCREEN_PARTY = "party";

  // The most a save slot may hold.
  static constexpr size_t MAX_SAVE_BYTES = size_t{16} << 20;
  // The most the earlier release's "path_config.xml" may hold.
  static constexpr size_t MAX_PATH_CONFIG_BYTES = size_t{64} << 10;

  bool altEnter = false;
  int32_t altEnterTime = 0;
  static bool FAKE_BATTLES;
  static bool FAKE_CUTSCENES;
  static bool LEVEL_EDITOR;

  void init();

  // One-time set-up of the process.
  static void init_();
  static void noMod();
  // The one way the game shows an error it caught, with where it happened: the error screen,
  // once a run (later errors go to the trace output only).
  static void handleError(const std::exception& error, const std::string& message = "");
  static void handleError(const std::string& error, const std::string& message = "");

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
  // Tells each damaged file of the mod the game's own stood in for since the last step: one
  // line on stderr, and on screen by the damaged-file dialog, once past the start (the title
  // shows those the start read), over the screen in place once its switches and dialogs are
  // made, so none is lost to a screen leaving or a dialog replacing it.
  virtual void tellDamagedModFiles();
  // Registered with no event source; reached by name only.
  virtual void detectKeyDown(vellum::events::Event& event);
  virtual void detectFullscreen(vellum::events::Event& event);
  virtual void detectResize(vellum::events::Event& event);
  // A size the game did not ask for (the desktop taking the window to full screen, the
  // player's drag) is laid out for as a window of that size; the options keep the size chosen.
  void onResize(vellum::events::Event* event) override;

  // --- Window, full screen and cursor ---

  static void refreshMouse(bool forceFancy = false);
  static void refreshWindow(bool clearSession = true);
  // Full screen the desktop refuses leaves the game in its window at the stored size, the
  // option false (its file too) and one line said on stderr and, by showWindowNotice, on
  // screen.
  static void setWindow(bool fullscreen = false, bool applySize = true, bool sendEvent = true,
                        bool clearSession = true);
  static void setWindowSize(int32_t width, int32_t height, bool sendEvent = true,
                            bool clearSession = true);
  // Changes nothing.
  static void setResolution(int32_t width, int32_t height);
  // Opens the line about a refused full screen over the screen, once; false when there is none.
  static bool showWindowNotice(kite::KtState& screen);
  // The game resolution and scale mode for a window of that size, which it has already.
  static void layOutForWindow(int32_t width, int32_t height, bool sendEvent, bool clearSession);
  // The game's height in a frame of that size: the frame's own where it is 4:3 or wider, else
  // that of the 4:3 box as wide as the frame (rounded up).
  static int32_t boxedHeight(int32_t frameWidth, int32_t frameHeight);
  // The screen's size; tests put in their own (null restores the display's).
  static void setScreenSource(vellum::core::Callable<vellum::geom::Point()> source);
  static vellum::geom::Point screenResolution();
  // The window size of this start: the command line's ("-window") where this screen holds it
  // (a larger one is told as the command line's, and the options' size serves); else the
  // stored size, or, where that is larger than the screen, 800 x 600 for this start alone
  // (OptionsData::holdForRun: the file keeps the stored one). A stored size the game can
  // never open (narrower than MIN_WINDOW_WIDTH, lower than MIN_WINDOW_HEIGHT, past
  // MAX_WINDOW_SIDE or MAX_WINDOW_PIXELS, no pair of finite numbers) is refused: one line on
  // stderr names the options file, the element and the text as written, the title's notice
  // tells it, and 800 x 600 replaces it, in the file too (storeOptionValue).
  // Null when the options have no window size.
  static vellum::core::Ref<kite::math::KtPoint> storedSizeOnScreen();
  // Takes the options in force as what their file holds: the start calls it once it has read
  // (and settled) them.
  static void keepOptionsAsStored();
  // Writes the option's value into the options file, every other byte of the player's text as
  // it is (the whole file from the options in force where that text cannot take it).
  static void storeOptionValue(const std::string& key);
  // The save slot, the save failure, the cursor key, the screen source and the file notices
  // back to their start; the hub reset runs it.
  static void resetStatics();

  // --- Save slots and user files ---

  // The save folder and the slot files in it ("SAVE_SLOT_2.evg").
  static std::string saveFolder();
  static std::string slotFile(const std::string& slotText);
  // True when the slot file existed and is gone.
  static bool deleteSaveFile(int32_t slot);
  static std::optional<std::string> readSaveFileRaw(int32_t slot, bool fromLegacyFolder = false);
  // The document's "data" element, or an empty view. A file id other than "" names the file
  // in place of the slot number ("SAVE_SLOT_<id>.evg"); one that is no plain name reads as no
  // file.
  static vellum::xml::XmlElement readSaveFile(int32_t slot, const std::string& fileId = "");
  // The same over a slot's text; `source` names it. Empty for a text that is no save, and
  // then `why`, when given, says what is wrong with it.
  static vellum::xml::XmlElement readSaveText(const std::string& text, const std::string& source,
                                              std::string* why = nullptr);
  // Books the play time and saves the slot in play, the options and the achievements. The
  // documents are built at once and written behind the frame (vellum::core::BackgroundWriter);
  // false when the slot's document could not be built or its old file kept. `slotWrite` gets
  // the ticket of the slot's write, 0 when no slot was written.
  static bool saveGame(bool withOptions = true, bool withAchievements = true,
                       uint64_t* slotWrite = nullptr);
  // Waits until the slot in play's queued writes are on disk: a screen that shows the player
  // something got calls it before its first frame, so no moment shows what the disk lacks.
  static void slotOnDisk();
  // The game is ending (Application::onExit: the window closed, the system asked it to end, a
  // Quit): the screen in play saves what leaving it by its own way out saves, when it holds
  // anything that way would keep (VEXILState::savesOnClose); any other screen saves nothing.
  static void saveOnEnd(int32_t exitCode);
  static bool writeSave(int32_t slot, const vellum::core::Ref<GameProgress>& progress,
                        const vellum::core::Ref<PartySaveData>& party,
                        const vellum::core::Ref<BonusProgress>& bonus,
                        const vellum::core::Ref<JournalProgress>& journal,
                        vellum::core::Ref<GameProgress> plusProgress,
                        vellum::core::Ref<BonusProgress> plusBonus,
                        vellum::core::Ref<JournalProgress> plusJournal,
                        const vellum::core::Ref<BattleLayout>& battleLayout,
                        uint64_t* behind = nullptr);  // behind: as writeXMLtoSave
  // Only the slot texts "1" to "3" are written. Given `behind`, the write is queued behind the
  // frame and `behind` gets its ticket; true then means queued.
  static bool writeXMLtoSave(const std::string& slotText, const std::string& text,
                             uint64_t* behind = nullptr);
  // The slot text of a save read from elsewhere (an import), read back whole as a slot is
  // loaded before anything is written: an Error, prefixed by `source`, names the element that
  // would not read, so no slot is ever written that reads as no save.
  static std::string readableSaveText(const std::vector<vellum::core::Ref<vellum::core::Object>>& objects,
                                      const std::string& source);
  // Writes "options.xml" and "paths.xml"; the first file that could not be written, "" when
  // both were. The options file is written only when a value in it changed since it was read
  // or written (keepOptionsAsStored), so it keeps the player's own text until then.
  // `behind`: written behind the frame, failures only traced ("" is returned).
  static std::string saveOptions(bool behind = false);
  // A stored file that does not parse is kept as "achievements.xml.bad" and not merged; while
  // a write of it is still on its way nothing is merged (that write holds the file's unlocks).
  // Written behind the frame.
  static void saveAchievements(bool mergeStored = true);
  // Writes "locale.xml" from the language settings in force; once written they are not new.
  static void saveLocale();
  // Writes "paths.xml" and the named file of the save folder (an empty name: "paths.xml"
  // alone); the first file that could not be written (traced once a file), "" when both were.
  static std::string saveFile(const std::string& text, const std::string& name,
                              bool behind = false);
  // Queues the durable write of `file` behind the frame; a failure is traced once a file. False,
  // and nothing queued, for a file the start-up could neither read nor keep aside
  // (KeptFiles::leftAsItIs): it is not written over in this run.
  static bool writeBehind(const std::string& file, std::string text);
  // The folder settings as "paths.xml" stores them: a folder inside the user folder relative
  // to it ("%APPDATA_GAME%/saves/"), so a copied or moved user folder keeps its own; others
  // as they are.
  static std::string pathsFileText(OptionsData& paths);
  // --- Screens ---

  // Opens the options popup over the current screen with the option tree and the folder
  // settings; no save, no switch.
  static void openStateOptions(enums::GameState from,
                               const vellum::core::Ref<kite::math::KtPoint>& position = nullptr);
  // The banner of an achieved achievement, over the current game screen, while the option
  // "achievements.popup" is on.
  static void showAchievementPopup(const vellum::core::Ref<vellum::core::Object>& achievement);

  // Opens the damaged-file dialog over `screen` with the first notice not yet shown, and the
  // next one as it closes, until none is left; false when there was none.
  static bool showFileNotices(kite::KtState& screen);
  // The title has been shown in this run: a mod's damaged file read from then on is told in the
  // damaged-file dialog over the screen that read it; one the start read waits for the title.
  static inline bool pastTheStart = false;
  // A notice as the player reads it: the file by its name, what starts over, and the copy's
  // name or that the file is left as it is. The paths and the reason are on stderr.
  static std::string fileNoticeText(const KeptFiles::Notice& notice);
  // The damaged-file dialog of the notices.
  static vellum::core::Ref<Popup_Confirmation> fileNoticeDialog(
      const std::vector<KeptFiles::Notice>& notices);

  // The achievements merge over a stored file's text; `source` names it.
  static void mergeStoredAchievements(const std::string& text, const std::string& source);

  // --- Battle end and returns ---

  // Empties the hub's reward list and books the battle: a won battle of a map site completes
  // the site on its difficulty and those below it and makes it the current position; a bonus
  // mission (won or lost) judges its feats (pass, perfect, then the wave reached) and lists the
  // rewards they earn. A won or bonus battle's record then carries the list, and a site's its
  // easy reward as the basic one. No record, and a lost game over, book nothing. Then: no
  // record goes to a fresh hub, a lost game over to its game-over scene (flagged special), any
  // other record to a hub that shows its rewards.
  static void endBattle(const vellum::core::Ref<RewardParameters>& record = nullptr);
  // The results of a win the slot keeps pending, shown again through endBattle; false, with
  // `why` said, when the record is not one the battle writes or names no battle the game has.
  static bool showBattleWon(const std::string& record, std::string& why);
  // Raises the site's level on the difficulty to passed (1) or perfect (2), never lowering
  // it, listing the perfect and then the pass reward where they are new; then the same one
  // step down, from "hard" to "medium", "easy" and "casual" ("med" stays). A difficulty
  // without a line records nothing.
  static void completePearl(const vellum::core::Ref<PearlData>& site, const std::string& difficulty,
                            bool perfect);
  // Lists the site's own reward of the difficulty and finish of the pass in play, if it has one.
  static void storeReward(const vellum::core::Ref<PearlData>& site, const std::string& difficulty,
                          bool perfect);
  using Outcomes = std::vector<vellum::core::Ref<StructIntIntPair>>;
  // Lists a copy of the mission's reward of every feat just achieved (an outcome of 1),
  // labelled with what earned it ("Reached wave 10", "Passed").
  static void storeBonusReward(const vellum::core::Ref<BonusData>& mission,
                               const Outcomes& outcomes);
  // Every site of the level id: "started" marks it started, else it completes on the
  // difficulty, perfectly when the status is "perfect".
  static void setPearlProgress(const std::string& levelId, const std::string& difficulty,
                               const std::string& status);
  static void startedPearl(const std::string& levelId);
  // The site's held result in the difficulty's line of the pass in play, added at level 0
  // (at its id's place, or at the end of a shorter line) when missing; none for a difficulty
  // without a line.
  static vellum::core::Ref<StructIntIntPair> getProgressStruct(int32_t siteId,
                                                               const std::string& difficulty);
  // The line of "casual", "easy", "medium"/"med" or "hard" (exactly so) of the pass in play;
  // none for any other name or without a progress record.
  static std::vector<vellum::core::Ref<StructIntIntPair>>* getProgressLine(
      const std::string& difficulty);
  // A fresh title, save menu, world map or hub, which it returns; any other kind does nothing
  // and gives null.
  static vellum::core::Ref<kite::KtState> returnToState(enums::GameState state);

  // --- Site order ---

  using PearlVector = IStoryHost::PearlVector;
  // The map index's site order (level id at the position of its site id, gaps empty), read
  // once from the index file and kept in the hub; `need_fresh_pearl_list` reads it again.
  static PearlVector getPearlVector();
  // The site order of an index document's text (`source` names it): a later site of the same
  // id replaces the earlier, negative ids are left out, and ids above the index's
  // MAX_PEARL_ID are refused, so a file cannot make the list grow without bound.
  static PearlVector readPearlVector(const std::string& text, const std::string& source);
  // The site id of the level, or -1.
  static int32_t getPearlIndex(const std::string& levelId);
  static void resetTimeSinceLoaded();
  // Applies nothing; it takes the party's fake progress list, so the map asks only once.
  static void loadFakeProgress();

  // --- Leaving the party screen ---

  // With the new-game-plus flag or won items (even none) to the reward screen; otherwise the
  // end of a story step.
  static void endPartyScreen(const std::string& type, const std::string& value,
                             const std::shared_ptr<std::vector<std::string>>& items = nullptr,
                             bool newGamePlus = false);
  // Stops the looping effects, saves, and goes back to the town the screen came from, or, from
  // the world map (or nowhere), on to the step's final puppet show ("finishpuppet") or
  // cutscene ("finish"), both flagged special, else to the hub. Any other last_screen stays,
  // as does a failure of the save or of the next screen; each leaves one trace line.
  static void endScreen(const std::string& type, const std::string& value);
  // Leaving a town: saves, then a fresh transition screen (back through the hub).
  static void endTownScreen();
  // Saves, then the next reward screen of an item list ("item" with "a|b|c" opens "item,b|c"),
  // the party screen to equip ("item_equip" with "class-type") or to assign skills
  // ("skill_assign"), else by last_screen (the hub, the town, the town's hiring; else stays).
  static void endYouGotScreen(const std::string& type, const std::string& value);
  // Saves and opens the party screen with no return screen and no rewards.
  static void showPartyScreen(const std::string& mode = std::string(),
                              const std::string& value = std::string(),
                              const vellum::core::Ref<vellum::core::DynamicArray>& list = nullptr);

  // --- Story screens ---

  // Each records the scene as started with the pass in play, saves and switches to its screen
  // (the placeholder naming the scene while FAKE_CUTSCENES is set).
  static void showCutscene(const std::string& name, bool ending = false,
                           const std::string& endingText = std::string());
  // Where a cutscene goes on: "ending" to the credits with that music ("ending_credits" for
  // none; the transition screen while the game has no credits screen), "gameover" to a fresh
  // transition screen, any other word `endScreen(type, value)`. No save of its own.
  static void endCutscene(const std::string& type, const std::string& value,
                          const std::optional<std::string>& music = std::nullopt);
  // Marks the show started, saves and switches to the puppet show (no placeholder); the code
  // is not the show's to use.
  static void showPuppetShow(const std::string& name, bool special = false,
                             const std::string& code = std::string());
  // "ending" and "gameover" go on to the cutscene named `value` with the flag and the code,
  // any other word to `endScreen(type, value)`.
  static void endPuppetShow(const std::string& type, const std::string& value,
                            const std::string& code);
  // Builds the cutscene screen (or its placeholder) and switches to it, nothing else; its
  // build errors pass on.
  static void openCutscene(const std::string& name, bool ending = false,
                           const std::string& endingText = std::string());
  // The reward screen of that hero, number and reward text.
  static void showYouGot(const vellum::core::Ref<Character>& hero,
                         std::optional<int32_t> number, const std::string& thing);
  // A new party hero built from the story hero entry by the hub's defender factory.
  static vellum::core::Ref<Character> buildHero(const vellum::core::Ref<HeroEntry>& entry);
};

}  // namespace com::corvanta::vexil
