#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vellum/xml/XmlElement.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/GameState.h"
#include "vexil/screens/State_Initializer.h"

namespace vellum::events {
class Event;
}
namespace kite::util {
class KtTimer;
}

namespace com::corvanta::vexil {

class DataLoader;
class OmniData;
class OptionsData;

// The game's first screen: makes the global data hub and runs the fourteen start-up tasks, one
// a frame, over the layout "ui/state_init" (folder settings, language, options and the restart
// hand-over, window, audio, data tables, factories, crash-report texts, art styles,
// achievements, input actions), then hands over to the graphics preload. Once the preload is
// done it asks for a language when none was set and goes on to State_InitReplay. An error of a
// task is not caught here: it ends the start-up at the process guard.
class State_Init : public State_Initializer {
  VELLUM_CLASS(State_Init)
 public:
  using Method = bool (State_Init::*)();

  // The restart hand-over as "reboot.json" holds it.
  struct Reboot {
    int32_t save = -1;
    enums::GameState state = enums::GameState::None;
    bool plus = false;
    std::string music;
    double musicPos = 0;
  };
  // The most a hand-over file may hold.
  static constexpr size_t MAX_REBOOT_BYTES = size_t{64} << 10;

  void create() override;
  // Steps 1 and 3 of create alone: the engine's auto-pause off and a new hub in OmniData::OMNI.
  virtual void makeHub();
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  // --- The tasks, in their order ---
  virtual bool _initOS();
  virtual bool _readSavePath();
  virtual bool _readLocale();
  virtual bool _readOptions();
  virtual bool _initVideo();
  virtual bool _initAudio();
  virtual bool _readIndex();
  // The bake steps in their order, then `clear`. An error of a step ends the task there.
  virtual bool _loadData();
  virtual bool _initFactories();
  virtual bool _initSession();
  virtual bool _initOptions();
  virtual bool _initAchievements();
  virtual bool _loadActions();
  virtual bool _finishLoad();

  // The preload's callback; only its first call acts.
  virtual bool _promptLocale();
  virtual bool _startGame(const vellum::core::Ref<kite::util::KtTimer>& timer = nullptr);
  virtual void _doStartGame(const vellum::core::Ref<kite::util::KtTimer>& timer);
  // Alt+Enter never reaches the stage's later listeners.
  virtual void disableAltEnter();
  virtual void onAltEnter(vellum::events::Event& event);

  // Activates the mod of the command line: its folder in the mods folder, a settings file
  // of this game, then its library registered as "default" over the built-in one. A mod that
  // cannot be used is cancelled (Main::noMod) with a line saying why.
  virtual void setupMod();
  // Reads "reboot.json" of the save folder into the hub, resumes its music and deletes it.
  virtual void _readReboot();

  // Queues the durable write of the user's file of the save folder behind the frame; false when
  // it is one that could not be kept aside, so is never written over.
  virtual bool _saveStringToFile(const std::string& path, const std::string& text);
  // The text of a file of the save folder; empty when it is missing or unreadable.
  virtual std::string _loadDataFile(const std::string& name);
  // The parsed file; an empty view when it is missing, empty or does not parse.
  virtual vellum::xml::XmlElement _loadDataFileAsXml(const std::string& name);
  // A locale value with "%DEFAULT%" (then "%SYSTEM%") resolved.
  virtual std::string fixLocaleTokens(const std::string& value,
                                      const std::optional<std::string>& fallback = std::nullopt);

  // The hand-over of a file's text; none for a text that is no hand-over: no JSON, not an
  // object, a key of the wrong type, or a "save" that is neither -1 nor a slot 1 to 3.
  static std::optional<Reboot> parseReboot(const std::string& text);
  // The system name's short form; empty for a system that is none of the three.
  static std::string osName(const std::string& platformName);
  // The capabilities text of the crash reports.
  static std::string capabilitiesText();
  // The bake steps of the start-up, in their fixed order.
  static void runBakeSequence(DataLoader& loader);
  // The fourteen tasks in their order, by name.
  static const std::vector<std::pair<std::string, Method>>& startUpTasks();
  // The tasks the data check runs (those that read the data), in the same order.
  static const std::vector<std::pair<std::string, Method>>& dataTasks();

  vellum::core::Ref<OmniData> _omni;
  vellum::core::Ref<DataLoader> _dataLoader;
  bool _noLocale = false;
  int32_t promptCalls = 0;
  // The data check's run: the tasks read and write no user file (the shipped defaults alone)
  // and leave the hand-over alone.
  bool _dataCheckOnly = false;

 private:
  // Reads a user file of the save folder as the tree's user values and attaches its text to the
  // crash report; false when there was none to take. A file that is there but cannot be read
  // (empty, too large, not XML, a wrong root, a value too long to read) counts as none and is
  // kept aside first (KeptFiles::keepUnreadable); one that cannot be kept is never written over
  // (KeptFiles::leftAsItIs). A value the tree refuses for its default leaves the rest in force
  // and is noted for the title by its element (KeptFiles::valuesRefused).
  bool readUserTree(OptionsData& tree, const std::string& name);
};

}  // namespace com::corvanta::vexil
