#include "vexil/screens/State_Init.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/plugin/screengrab/KtScreenGrab.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/input/actions/ActionFile.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/util/KtTimer.h"
#include "loom/Assets.h"
#include "loom/crash/CrashReporter.h"
#include "loom/system/System.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/JsonReader.h"
#include "vellum/core/Num.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/Stage.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/system/Capabilities.h"
#include "vexil/app/CrashReporterVEXIL.h"
#include "vexil/app/DataLoader.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/creatures/Factory_Puppet.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/HandState.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/enums/GameStates.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/ScreenFlow.h"
#include "vexil/screens/State_InitReplay.h"
#include "vexil/ui/Popup_Localization.h"
#include "vexil/ui/Popup_Options_SubMenu_Misc.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/KeptFiles.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace fs = std::filesystem;
using kite::KtG;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Warnings go to standard error, as every error does.
void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

void trace(const std::string& line) {
  vellum::core::Trace::trace(Dynamic(line));
}

// A settings tree whose defaults file is there but does not read ends the start-up naming the
// file, as a data table that does not read does: an empty tree would run the game on no settings
// and write an empty settings file for the player.
void requireDefaults(const OptionsData& tree) {
  if (!tree.defaultsProblem.empty()) throw vellum::core::Error(tree.defaultsProblem);
}

std::string withoutEndSlash(std::string path) {
  path = UU::fixSlashes(path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The folder as a path, "." and ".." resolved: "%APPDATA_GAME%/../x" is no folder of the user's.
std::string normalFolder(const std::string& folder) {
  const std::string f = withoutEndSlash(folder);
  return f.empty() ? f : withoutEndSlash(fs::path(f).lexically_normal().string());
}

// Why a folder read from paths.xml cannot serve, or nothing when it can: the same place in
// another user folder of the game, there or gone (a copied or moved user folder still
// pointing at the old one), or else, `broken` then set, a file, a folder that is gone and
// cannot be made again, or (when `written`) one that cannot be written.
std::string unusableFolder(const std::string& folder, const std::string& fallback,
                           const std::string& userFolder, bool written, bool& broken) {
  using vellum::core::PathCheck;
  const std::string f = normalFolder(folder);
  const std::string user = normalFolder(userFolder);
  const std::string standard = normalFolder(fallback);
  // The default has nothing to give way to; the writes that fail there say so.
  if (f.empty() || f == standard) return std::string();
  std::error_code ec;
  if (!PathCheck::isInside(f, user) && PathCheck::isInside(standard, user) &&
      standard.size() > user.size()) {
    const std::string tail = standard.substr(user.size());  // "/saves"
    if (f.size() > tail.size() && f.compare(f.size() - tail.size(), tail.size(), tail) == 0) {
      const std::string other = f.substr(0, f.size() - tail.size());
      if (fs::is_regular_file(other + "/paths.xml", ec))
        return "belongs to the user folder \"" + other + "\", not this one";
      if (!fs::exists(f, ec)) return "belonged to a user folder that is gone";
    }
  }
  broken = true;
  if (fs::exists(f, ec) && !fs::is_directory(f, ec)) return "is a file, not a folder";
  if (!fs::is_directory(f, ec)) {
    fs::create_directories(f, ec);
    if (ec || !fs::is_directory(f, ec)) return "is not there and cannot be made";
  }
  if (written && !Popup_Options_SubMenu_Misc::folderWritable(f)) return "cannot be written";
  broken = false;
  return std::string();
}

// The crash report's copy of a user file.
void attach(OmniData& hub, const std::string& name, const std::string& text) {
  if (hub.crashReporter) hub.crashReporter->session.files[name] = text;
}

// Registered once for the run (a static function has one identity), so it outlives the screen.
void blockAltEnter(vellum::events::Event& event) {
  auto* key = dynamic_cast<vellum::events::KeyboardEvent*>(&event);
  if (!key || key->keyCode != 13 || !key->altKey) return;
  event.stopImmediatePropagation();
  event.stopPropagation();
}

}  // namespace

// ---- the screen

void State_Init::makeHub() {
  KtG::autoPause = false;
  _omni = make<OmniData>();
  OmniData::OMNI = _omni;
  _omni->QUICK_BATTLE_ON = false;
}

void State_Init::create() {
  KtG::autoPause = false;
  disableAltEnter();
  makeHub();
  _xml_id = std::string("ui/state_init");
  if (KtG::camera) KtG::camera->pixelPerfectRender = false;
  _task_functions.clear();
  for (const auto& [name, method] : startUpTasks()) {
    (void)name;
    const Method m = method;
    // The tasks take the runner's parameter (none here) and ignore it.
    _task_functions.push_back(
        Task([this, m](const Dynamic&) { return (this->*m)(); }));
  }
  State_Initializer::create();
}

const std::vector<std::pair<std::string, State_Init::Method>>& State_Init::startUpTasks() {
  static const std::vector<std::pair<std::string, Method>> tasks = {
      {"_initOS", &State_Init::_initOS},
      {"_readSavePath", &State_Init::_readSavePath},
      {"_readLocale", &State_Init::_readLocale},
      {"_readOptions", &State_Init::_readOptions},
      {"_initVideo", &State_Init::_initVideo},
      {"_initAudio", &State_Init::_initAudio},
      {"_readIndex", &State_Init::_readIndex},
      {"_loadData", &State_Init::_loadData},
      {"_initFactories", &State_Init::_initFactories},
      {"_initSession", &State_Init::_initSession},
      {"_initOptions", &State_Init::_initOptions},
      {"_initAchievements", &State_Init::_initAchievements},
      {"_loadActions", &State_Init::_loadActions},
      {"_finishLoad", &State_Init::_finishLoad}};
  return tasks;
}

const std::vector<std::pair<std::string, State_Init::Method>>& State_Init::dataTasks() {
  static const std::vector<std::pair<std::string, Method>> tasks = {
      {"_initOS", &State_Init::_initOS},
      {"_readSavePath", &State_Init::_readSavePath},
      {"_readLocale", &State_Init::_readLocale},
      {"_readOptions", &State_Init::_readOptions},
      {"_readIndex", &State_Init::_readIndex},
      {"_loadData", &State_Init::_loadData},
      {"_initAchievements", &State_Init::_initAchievements}};
  return tasks;
}

void State_Init::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                          const Params& params) {
  State_Initializer::getEvent(name, sender, data, params);
  if (name == "confirm_locale" || name == "refresh_locale") _startGame();
}

void State_Init::disableAltEnter() {
  if (auto* stage = KtG::get_stage())
    stage->addEventListener("keyDown", vellum::events::Listener(&blockAltEnter), false, 0, true);
}

void State_Init::onAltEnter(vellum::events::Event& event) {
  blockAltEnter(event);
}

// ---- tasks 1 to 4: system, folders, language, options

std::string State_Init::osName(const std::string& platformName) {
  const std::string first = platformName.substr(0, platformName.find(' '));
  if (first == "Windows") return "win";
  if (first == "Mac") return "mac";
  if (first == "Linux") return "linux";
  return std::string();
}

bool State_Init::_initOS() {
  try {
    const std::string os = osName(loom::system::System::get_platformName());
    if (!os.empty()) _omni->current_os = os;
  } catch (const std::exception&) {
  }
  return true;
}

bool State_Init::_readSavePath() {
  auto paths = make<OptionsData>(Dynamic(std::string("assets/xml/paths.xml")), true);
  requireDefaults(*paths);
  _omni->paths = paths;
  const std::string user = UU::getAppDataDir();
  std::error_code ec;
  if (!_dataCheckOnly && !fs::is_directory(user, ec))
    UU::createDirectoryRecursive(user, _omni->current_os);
  const std::string file = UU::fixSlashes(UU::uCombine({user, _omni->slash(), std::string("paths.xml")}));
  std::string text;
  // Why a file that is there could not be taken; empty when there was none or it was taken.
  std::string why;
  if (!_dataCheckOnly && fs::is_regular_file(file, ec)) {
    try {
      text = UU::readCapped(file, OptionsData::MAX_USER_FILE_BYTES);
      if (text.empty()) why = "empty";
    } catch (const vellum::core::Error& e) {
      why = e.message();
    }
  }
  std::string saveFolder;
  bool taken = false;
  if (!text.empty()) {
    attach(*_omni, "paths.xml", text);
    try {
      if (paths->loadUserText(text, file)) {
        paths->set("mods", UU::fixPathTokens(paths->getString("mods")));
        saveFolder = UU::fixPathTokens(paths->getString("save"));
        paths->set("save", saveFolder);
        taken = true;
      } else {
        why = "no folder settings in it";
      }
    } catch (const vellum::core::Error& e) {
      why = e.message();
    }
  }
  if (!taken) {
    attach(*_omni, "paths.xml", "");
    paths->set("mods", UU::fixPathTokens(paths->getString("mods")));
    paths->set("save", UU::fixPathTokens(paths->getString("save")));
    // The only record of a moved save or mods folder: kept before the defaults replace it, and
    // not replaced when it cannot be kept (Main::writeBehind refuses it then). A failed write
    // leaves the values in memory in force.
    bool write = !_dataCheckOnly;
    if (write && !why.empty()) {
      try {
        KeptFiles::keepUnreadable(file, why);
      } catch (const vellum::core::Error&) {
      }
    }
    if (write) Main::writeBehind(file, Main::pathsFileText(*paths));
  }
  if (taken && !_dataCheckOnly) {
    for (const char* kind : {"save", "mods"}) {
      const bool save = std::string(kind) == "save";
      std::string folder = paths->getString(kind);
      // A relative folder lies in the user folder, never in whatever folder the game was
      // started from.
      if (!folder.empty() && fs::path(folder).is_relative()) {
        folder = withoutEndSlash(user) + "/" + folder;
        paths->set(kind, folder);
        if (save) saveFolder = folder;
      }
      std::string fallback;
      try {
        fallback = UU::getDefaultPath(kind);
      } catch (const vellum::core::Error&) {
        continue;
      }
      bool broken = false;
      const std::string why = unusableFolder(folder, fallback, user, save, broken);
      if (why.empty()) {
        // Stored as the path it is, so every later test of it sees the folder it names.
        const std::string normal = normalFolder(folder);
        if (!normal.empty() && normal != withoutEndSlash(folder)) {
          paths->set(kind, normal + "/");
          if (save) saveFolder = normal + "/";
        }
        continue;
      }
      trace(file + ": the " + kind + " folder \"" + folder + "\" " + why + "; using \"" +
            fallback + "\"");
      paths->set(kind, fallback);
      if (!save) continue;
      saveFolder = fallback;
      if (!broken) continue;
      // Saves that vanish at every start are told on screen: the folders file is kept as a
      // damaged one, and the defaults' file replaces it unless it could not be kept.
      try {
        KeptFiles::keepUnreadable(file, "the save folder \"" + folder + "\" " + why,
                                  KeptFiles::Fault::SaveFolderUnusable);
      } catch (const vellum::core::Error&) {
      }
      Main::writeBehind(file, Main::pathsFileText(*paths));
    }
  }
  if (GameInfo::MOD_IS_ACTIVE) setupMod();
  if (saveFolder.empty()) saveFolder = user;
  if (_omni->crashReporter) _omni->crashReporter->path = saveFolder;
  return true;
}

std::string State_Init::fixLocaleTokens(const std::string& value,
                                        const std::optional<std::string>& fallback) {
  std::string out = value;
  const std::string def = fallback.value_or("");
  if (out.find("%DEFAULT%") != std::string::npos && !def.empty()) out = def;
  if (out.find("%SYSTEM%") != std::string::npos)
    out = vellum::system::Capabilities::get_language();
  return out;
}

bool State_Init::readUserTree(OptionsData& tree, const std::string& name) {
  // The data check reads the shipped defaults alone: the user's files do not change its result.
  if (_dataCheckOnly) return false;
  const std::string path = Main::saveFolder() + name;
  std::error_code ec;
  const bool there = fs::exists(fs::symlink_status(path, ec));
  const std::string text = _loadDataFile(name);
  std::string why;
  if (text.empty()) {
    if (!there) return false;
    const auto size = fs::file_size(path, ec);
    why = !ec && size == 0 ? "empty" : "too large or not readable";
  } else {
    try {
      if (!tree.loadUserText(text, path)) why = "no settings in it";
    } catch (const vellum::core::Error& e) {
      why = e.message();
    }
  }
  if (why.empty()) {
    attach(*_omni, name, text);
    // Each refused value is already on stderr; the title tells the player too.
    for (const auto& element : tree.refusedOnLoad) KeptFiles::valuesRefused(path, element);
    return true;
  }
  // The player's settings stay beside the defaults that replace them; a file that cannot be
  // kept is not written over this run (KeptFiles::leftAsItIs).
  try {
    KeptFiles::keepUnreadable(path, why);
  } catch (const vellum::core::Error&) {
  }
  return false;
}

bool State_Init::_readLocale() {
  auto locale = make<OptionsData>(Dynamic(std::string("assets/xml/locale.xml")), true);
  requireDefaults(*locale);
  _omni->locale = locale;
  const bool had = readUserTree(*locale, "locale.xml");
  locale->set("default", fixLocaleTokens(locale->getString("default")));
  locale->set("locale", fixLocaleTokens(locale->getString("locale"), locale->getString("default")));
  // None is written until the chooser's Okay or the game's close keeps a language: a crash or
  // a kill while it shows leaves no file, and the next start asks again.
  _noLocale = !had;
  locale->isNew = !had;
  std::string chosen = locale->getString("locale");
  if (chosen.empty()) chosen = locale->getString("default");
  auto tongue = make<LexiconEx>();
  _omni->LOCALE_DATA = tongue;
  tongue->init(chosen, {}, true, true, "assets/locales/");
  kite::addons::ui::KtUIState::static_tongue = tongue;
  return true;
}

bool State_Init::_readOptions() {
  bool cleaned = false;
  if (Main::forceCleanOptions) {
    if (!_dataCheckOnly) UU::deleteFile("options.xml");
    Main::forceCleanOptions = false;
    cleaned = true;
  }
  auto options = make<OptionsData>(Dynamic(), true);
  requireDefaults(*options);
  _omni->options = options;
  const bool had = !cleaned && readUserTree(*options, "options.xml");
  if (!had) options->isNew = true;
  // A device the file names leads from the start; it is the player's choice only with the
  // Controls page's mark beside it (HandState::deviceChosen), else it is the device last
  // pressed and presses go on leading. With none named (a fresh install) the file goes on
  // naming none until a press. One refused (told, the keyboard used, the file kept as written)
  // is no choice, whatever mark stands beside it.
  const bool deviceRefused =
      std::any_of(options->refusedOnLoad.begin(), options->refusedOnLoad.end(),
                  [](const std::string& element) {
                    const std::string_view tail = ".controls.device";
                    return element.size() >= tail.size() &&
                           element.compare(element.size() - tail.size(), tail.size(), tail) == 0;
                  });
  if (!deviceRefused && !options->writtenAs(HandState::DEVICE))
    options->leaveUnwrittenUntilSet(HandState::DEVICE);
  if (deviceRefused) options->set(HandState::DEVICE_CHOSEN, false);
  if (!_dataCheckOnly) Main::refreshMouse();
  // "-window" holds for this start: the file keeps the player's own, and its size is weighed
  // against the screen as the window opens (Main::storedSizeOnScreen). "-fullscreen" is kept
  // for the next start too, full screen winning when both are given.
  if (Main::forceWindow) options->holdForRun("video.fullscreen", false);
  const bool fullscreenAsked = Main::forceFullscreen && !options->getBool("video.fullscreen");
  if (Main::forceFullscreen) options->set("video.fullscreen", true);
  if (!_dataCheckOnly) loom::crash::CrashReporter::active = options->getBool("logging.crash.active");
  // A file read stays as the player wrote it, a refused value told again at each start, until
  // a value changes in the game (Main::saveOptions); "-fullscreen" changes that value alone.
  if (!_dataCheckOnly) {
    if (!had) {
      _saveStringToFile(Main::saveFolder() + "options.xml", options->userValuesToXMLString());
      Main::keepOptionsAsStored();
    } else {
      Main::keepOptionsAsStored();
      if (fullscreenAsked) Main::storeOptionValue("video.fullscreen");
    }
  }
  _readReboot();
  return true;
}

// ---- the restart hand-over

std::optional<State_Init::Reboot> State_Init::parseReboot(const std::string& text) {
  if (text.size() > MAX_REBOOT_BYTES) return std::nullopt;
  nlohmann::ordered_json json;
  try {
    json = vellum::core::JsonReader::parse(text, 4);
  } catch (const vellum::core::Error&) {
    return std::nullopt;
  }
  if (!json.is_object()) return std::nullopt;
  Reboot r;
  auto find = [&](const char* key) -> const nlohmann::ordered_json* {
    auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
  };
  // A missing key reads as 0, the empty text or false; a key of the wrong kind spoils the file.
  int64_t save = 0;
  if (auto* v = find("save")) {
    if (!v->is_number_integer()) return std::nullopt;
    save = v->get<int64_t>();
  }
  if (save != -1 && (save < 1 || save > 3)) return std::nullopt;
  r.save = static_cast<int32_t>(save);
  if (auto* v = find("state")) {
    if (!v->is_string()) return std::nullopt;
    r.state = enums::GameStates::fromString(v->get<std::string>());
  }
  if (auto* v = find("plus")) {
    if (!v->is_boolean()) return std::nullopt;
    r.plus = v->get<bool>();
  }
  if (auto* v = find("music")) {
    if (!v->is_string()) return std::nullopt;
    r.music = v->get<std::string>();
  }
  if (auto* v = find("music_pos")) {
    if (!v->is_number()) return std::nullopt;
    r.musicPos = v->get<double>();
    if (!std::isfinite(r.musicPos) || r.musicPos < 0) r.musicPos = 0;
  }
  for (const char* key : {"window_x", "window_y"})
    if (auto* v = find(key); v && !v->is_number()) return std::nullopt;
  return r;
}

void State_Init::_readReboot() {
  if (_dataCheckOnly) return;
  // Where UU::reboot writes it: the save folder without a mod's part.
  const std::string path = UU::fetchPath("save", true) + "reboot.json";
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return;
  std::string text;
  try {
    text = UU::readCapped(path, MAX_REBOOT_BYTES);
  } catch (const vellum::core::Error& e) {
    trace(std::string(e.what()) + "; no restart hand-over");
  }
  // Gone before anything of it is used: a hand-over that breaks the start is not read again.
  fs::remove(path, ec);
  if (text.empty()) return;
  auto r = parseReboot(text);
  if (!r) {
    trace(path + ": not a restart hand-over; ignored");
    return;
  }
  _omni->REBOOT = true;
  _omni->REBOOT_SAVE = r->save;
  _omni->REBOOT_STATE = r->state;
  _omni->REBOOT_PLUS = r->plus;
  if (!r->music.empty() && SoundManager::GAME) {
    SoundManager::GAME->prepareMusic(r->music);
    SoundManager::GAME->playMusic(r->musicPos);
  }
}

// ---- tasks 5 to 14

bool State_Init::_initVideo() {
  if (auto* stage = KtG::get_stage()) stage->set_color(0);
  if (KtG::plugins) KtG::plugins->add(make<kite::addons::plugin::screengrab::KtScreenGrab>());
  if (_omni->options && _omni->options->getBool("video.fullscreen")) KtG::set_fullscreen(true);
  Main::refreshMouse();
  Main::refreshWindow(false);
  return true;
}

bool State_Init::_initAudio() {
  auto& o = *_omni->options;
  const bool muteMusic = o.getBool("audio.mute.music");
  const bool muteSfx = o.getBool("audio.mute.sfx");
  const double volumeMusic = o.getFloat("audio.volume.music");
  const double volumeSfx = o.getFloat("audio.volume.sfx");
  SoundManager::set_MUTE_MUSIC(muteMusic);
  SoundManager::set_MUTE_SFX(muteSfx);
  SoundManager::set_VOLUME_MUSIC(volumeMusic);
  SoundManager::set_VOLUME_SFX(volumeSfx);
  return true;
}

bool State_Init::_readIndex() {
  auto index = IndexData::_new();
  index->init();
  _omni->index = index;
  return true;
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
  // A mod's data file the game reads whole may still lack a name the game's other files give
  // (a shop's weapon, a wave's enemy), which ended the run where play first asked for it: the
  // game's own stands in for it, told.
  if (!_dataCheckOnly)
    if (auto mod = std::dynamic_pointer_cast<ModAssetLibrary>(loom::Assets::getLibrary("default")))
      for (const auto& [id, why] : DataCheck::modDataLackingNames(mod)) mod->standIn(id, why);
  _dataLoader = make<DataLoader>(_omni, nullptr);
  runBakeSequence(*_dataLoader);
  _dataLoader->clear();
  return true;
}

bool State_Init::_initFactories() {
  _omni->factory_defender = make<Factory_Defender>();
  _omni->factory_enemy = make<Factory_Enemy>();
  _omni->factory_effect = make<Factory_Effect>(_omni.get());
  _omni->factory_puppet = make<Factory_Puppet>(_omni.get());
  return true;
}

std::string State_Init::capabilitiesText() {
  using vellum::core::Num;
  using vellum::system::Capabilities;
  return "language: " + Capabilities::get_language() + "\n" +
         "screenDPI: " + Num::toText(Capabilities::get_screenDPI()) + "\n" +
         "pixelAspectRatio: " + Num::toText(Capabilities::get_pixelAspectRatio()) + "\n" +
         "screenResolutionX: " + Num::toText(UU::getScreenResolutionX()) + "\n" +
         "screenResolutionY: " + Num::toText(UU::getScreenResolutionY()) + "\n" +
         "screenResolutions: unknown\n";
}

bool State_Init::_initSession() {
  for (int32_t slot = 1; slot <= 3; ++slot)
    attach(*_omni, "SAVE_SLOT_" + std::to_string(slot) + ".evg",
           Main::readSaveFileRaw(slot).value_or(""));
  attach(*_omni, "capabilities.txt", capabilitiesText());
  return true;
}

bool State_Init::_initOptions() {
  auto& g = _omni->GRAPHICS;
  if (!g || !_omni->options) return true;
  const auto original = GraphicStyleData::strToStyle(std::string("original"));
  const auto hd = GraphicStyleData::strToStyle(std::string("hd"));
  const bool cutOriginal = g->isModeSupported("cutscenes", original);
  const bool cutHd = g->isModeSupported("cutscenes", hd);
  const bool spriteOriginal = g->isModeSupported("sprites", original);
  const bool spriteHd = g->isModeSupported("sprites", hd);
  auto& options = *_omni->options;
  auto settle = [&](const char* key, bool o, bool h) {
    const std::string was = options.getString(key);
    // The player's own word is told when the art lacks it, before it is set back.
    std::string now = was;
    if (o && !h) now = "original";
    if (h && !o) now = "hd";
    if (now == was) return;
    options.tellRefused(Main::saveFolder() + "options.xml", key,
                        "is an art style the game's pictures do not come in", now);
    options.set(key, now);
  };
  settle("video.graphics.cutscenes", cutOriginal, cutHd);
  settle("video.graphics.sprites", spriteOriginal, spriteHd);
  // Settled for what the art supports, the options are those of the file: only a change made
  // in the game writes it.
  Main::keepOptionsAsStored();
  return true;
}

bool State_Init::_initAchievements() {
  _omni->initAchievements();
  return true;
}

bool State_Init::_loadActions() {
  if (KtG::gamepads) KtG::gamepads->globalDeadZone = 0.15;
  auto manager = make<kite::input::actions::KtActionManager>();
  _omni->actionManager = manager;
  if (KtG::inputs) KtG::inputs->add(manager);
  const char* id = "assets/xml/actions.json";
  const auto text = loom::Assets::getText(id);
  if (!text) throw vellum::core::Error(std::string(id) + ": the input actions file is missing");
  manager->initFromJSON(kite::input::actions::ActionFile::read(*text, id),
                        &VEXILState::sendActionDigital, &VEXILState::sendActionAnalog);
  return true;
}

bool State_Init::_finishLoad() {
  // The preload's callback holds this screen: it is called after the screen was replaced.
  Ref<State_Init> me = self<State_Init>();
  ScreenFlow::synchSessionAndPreload(vellum::core::Callable<void()>([me] { me->_promptLocale(); }));
  return true;
}

// ---- the end of start-up

bool State_Init::_promptLocale() {
  if (promptCalls++ >= 1) return false;
  if (_noLocale) {
    _noLocale = false;
    if (auto current = KtG::get_state()) {
      auto chooser = make<Popup_Localization>(
          Popup_Localization::Callback([done = std::make_shared<bool>(false)](const std::string&) {
            // Either event goes on with the start-up, and only the first.
            if (*done) return;
            *done = true;
            KtG::switchState(make<State_InitReplay>());
          }));
      current->openSubState(chooser);
    }
    return false;
  }
  return _startGame();
}

bool State_Init::_startGame(const Ref<kite::util::KtTimer>&) {
  Ref<State_Init> me = self<State_Init>();
  auto timer = make<kite::util::KtTimer>();
  timer->start(0.01,
               kite::util::KtTimer::Callback(
                   [me](const Ref<kite::util::KtTimer>& t) { me->_doStartGame(t); }),
               1);
  return true;
}

void State_Init::_doStartGame(const Ref<kite::util::KtTimer>&) {
  KtG::switchState(make<State_InitReplay>());
}

// ---- file helpers

bool State_Init::_saveStringToFile(const std::string& path, const std::string& text) {
  // Off the frame: the first start writes two files, each a durable write.
  return Main::writeBehind(path, text);
}

std::string State_Init::_loadDataFile(const std::string& name) {
  return UU::loadDataFile(name);
}

vellum::xml::XmlElement State_Init::_loadDataFileAsXml(const std::string& name) {
  const std::string text = _loadDataFile(name);
  if (text.empty()) return {};
  try {
    return vellum::xml::XmlElement::parse(text, Main::saveFolder() + name);
  } catch (const vellum::core::Error&) {
    return {};
  }
}

// ---- the mod of the command line

void State_Init::setupMod() {
  const std::string slash = UU::getSlash();
  const std::string mods = UU::fetchPath("mod");
  const std::string folder = mods + slash + GameInfo::MOD_ID;
  UU::sweepModsFolder(mods);
  std::error_code ec;
  if (!vellum::core::PathCheck::isPlainName(GameInfo::MOD_ID) || !fs::is_directory(folder, ec)) {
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
      const std::string word = value ? Conventions::lower(*value) : "true";
      if (word != "true" && word != "false" && word != "1" && word != "0")
        throw vellum::core::Error("mod \"" + GameInfo::MOD_ID + "\": " + settingsPath +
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
  const auto builtIn = loom::Assets::getLibrary("default");
  // Set up already: the start-up's data check runs the tasks again over the mod's library, or
  // over one that reads some of its files as the game's own. A second laid over it took the
  // first for the game's own, so every file stood in for the mod's own (the blame of one
  // file's gap fell on every one).
  if (const auto set = std::dynamic_pointer_cast<ModAssetLibrary>(builtIn); set && set->dir == folder)
    return;
  auto library = make<ModAssetLibrary>(folder, keepFallback ? builtIn : nullptr);
  library->shipped = builtIn;
  loom::Assets::registerLibrary("default", library);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Init, "com.corvanta.vexil.State_Init",
                    com::corvanta::vexil::State_Initializer) {
  c.field("promptCalls", &State_Init::promptCalls).field("_noLocale", &State_Init::_noLocale)
      .constructor();
}
