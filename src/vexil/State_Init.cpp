/*
 * Brings the game from an empty hub to loaded data by walking a table of member-function pointers,
 * with _taskIndex holding the progress between frames. The tasks pass their results on through the
 * hub that create makes and shares as Main::OMNI, so the order of the table matters: the folder
 * paths and the mod's library are in place before the locale, the options, the index and the data
 * are read. setupMod ends either with a library registered for the mod or with Main::noMod, and
 * the start-up goes on in both cases.
 */
#include "vexil/State_Init.h"

#include <cstdio>
#include <filesystem>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/U.h"
#include "loom/Assets.h"
#include "loom/system/System.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/Conventions.h"
#include "vexil/DataLoader.h"
#include "vexil/IndexData.h"
#include "vexil/LexiconEx.h"
#include "vexil/Main.h"
#include "vexil/ModAssetLibrary.h"
#include "vexil/OmniData.h"
#include "vexil/OptionsData.h"
#include "vexil/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;

void State_Init::create() {
  kite::KtState::create();
  kite::KtG::autoPause = false;
  _omni = make<OmniData>();
  // Shared before the first task runs: the tasks here fill the hub through _omni, while other
  // screens reach the same object through Main::OMNI.
  Main::OMNI = _omni;
  _omni->QUICK_BATTLE_ON = false;
  _tasks = startUpTasks();
  _taskIndex = 0;
}

const std::vector<std::pair<std::string, State_Init::Task>>& State_Init::startUpTasks() {
  // Built once, on the first call; create copies it into _tasks, so a running state works on its
  // own copy.
  static const std::vector<std::pair<std::string, Task>> tasks = {
      {"_initOS", &State_Init::_initOS},
      {"_readSavePath", &State_Init::_readSavePath},
      {"_readLocale", &State_Init::_readLocale},
      {"_readOptions", &State_Init::_readOptions},
      {"_readIndex", &State_Init::_readIndex},
      {"_loadData", &State_Init::_loadData},
      {"_initAchievements", &State_Init::_initAchievements}};
  return tasks;
}

void State_Init::update(double elapsed) {
  kite::KtState::update(elapsed);
  if (tasksDone()) return;
  // With seven entries in the table, the index reaches 7 after the last task returns true, and
  // from then on tasksDone stops update above.
  if ((this->*_tasks[_taskIndex].second)()) ++_taskIndex;
}

std::string State_Init::osName(const std::string& platformName) {
  // rfind with position 0 can match only at the start, so this is a prefix test: "Windows 11"
  // gives "win".
  if (platformName.rfind("Windows", 0) == 0) return "win";
  if (platformName.rfind("Mac", 0) == 0) return "mac";
  return "linux";
}

bool State_Init::_initOS() {
  _omni->current_os = osName(loom::system::System::get_platformName());
  return true;
}

bool State_Init::_readSavePath() {
  auto tree = vellum::core::Dynamic::map();
  tree->set("save", UU::getDefaultPath("save"));
  tree->set("mods", UU::getDefaultPath("mods"));
  _omni->paths = make<OptionsData>(vellum::core::Dynamic(tree));
  // Done inside this task, after the paths are set, so that the mod's library already answers for
  // "default" when the later tasks run.
  if (Main::MOD_IS_ACTIVE) setupMod();
  return true;
}

bool State_Init::_readLocale() {
  auto tongue = make<LexiconEx>();
  _omni->LOCALE_DATA = tongue;
  tongue->init("en-US", {}, true, true);
  // Screens built before a hub exists reach the same service through the UI state.
  kite::addons::ui::KtUIState::static_tongue = tongue;
  return true;
}

bool State_Init::_readOptions() {
  _omni->options = make<OptionsData>();
  return true;
}

bool State_Init::_readIndex() {
  auto index = IndexData::_new();
  index->init();
  _omni->index = index;
  return true;
}

// ---- the mod of the command line

namespace {

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

void State_Init::setupMod() {
  namespace fs = std::filesystem;
  const std::string slash = UU::getSlash();
  const std::string mods = UU::fetchPath("mod");
  const std::string folder = mods + slash + Main::MOD_ID;
  UU::sweepModsFolder(mods);
  std::error_code ec;
  // isPlainName is asked first, so an id that fails it is not looked up as a folder. The
  // error_code form reports a failed query as false instead of throwing, which cancels the mod
  // just as a missing folder does.
  if (!UU::isPlainName(Main::MOD_ID) || !fs::is_directory(folder, ec)) {
    Main::noMod();
    return;
  }
  const std::string settingsPath = folder + slash + "settings.xml";
  if (!fs::exists(settingsPath, ec)) {
    say("couldn't find settings.xml file, canceling mod");
    Main::noMod();
    return;
  }
  bool keepFallback = true;
  try {
    if (!UU::checkModSettings(settingsPath)) {
      say("invalid mod settings.xml file, canceling mod");
      Main::noMod();
      return;
    }
    auto settings = UU::getModSettings(settingsPath);
    if (settings && settings.hasElement("fallback")) {
      // Anything but a truth value is a mistake in the mod, not a quiet "false".
      const auto value = settings.element("fallback").optionalAttribute("value");
      // Case does not matter: "FALSE" is read as "false". A fallback element without a value
      // counts as "true", the same as having no such element.
      const std::string word = value ? Conventions::lower(*value) : "true";
      // The error thrown here lands in this method's own catch, so a bad value cancels the mod and
      // does not end the start-up.
      if (word != "true" && word != "false" && word != "1" && word != "0")
        throw vellum::core::Error("mod \"" + Main::MOD_ID + "\": " + settingsPath +
                                  ": fallback attribute value \"" + *value +
                                  "\" is neither true nor false");
      keepFallback = word == "true" || word == "1";
    }
  } catch (const vellum::core::Error& e) {
    // A broken settings file cancels the mod; the game starts without it.
    say(std::string(e.what()) + "; canceling mod");
    Main::noMod();
    return;
  }
  // The built-in library has to be fetched before the next line gives the name "default" to the
  // mod's library. Without fallback the base is null and the mod's library has nothing beneath it.
  auto base = keepFallback ? loom::Assets::getLibrary("default") : nullptr;
  loom::Assets::registerLibrary("default", vellum::core::make<ModAssetLibrary>(folder, base));
}

void State_Init::runBakeSequence(DataLoader& loader) {
  loader.bakeHotKeys();
  loader.bakeCultures();
  loader.bakeSpells();
  loader.bakeCharClasses();
  loader.bakeEnemies();
  loader.bakePuppets();
  loader.bakePlusEnemies();
  loader.bakeColors();
  loader.bakeGraphics();
  loader.bakeEffects();
  loader.bakeProgression();
  loader.bakeTutorials();
  loader.bakeTips();
  loader.bakeHeroes();
  loader.bakeItems();
  loader.bakeStats();
  loader.bakeSkills();
  loader.bakeJournalStyle();
}

bool State_Init::_loadData() {
  _dataLoader = make<DataLoader>(_omni, nullptr);
  runBakeSequence(*_dataLoader);
  // Comes after the last bake step; the loader object itself stays held in _dataLoader.
  _dataLoader->clear();
  return true;
}

bool State_Init::_initAchievements() {
  _omni->initAchievements();
  return true;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Init, "com.corvanta.vexil.State_Init",
                    kite::KtState) {
  c.constructor();
}
