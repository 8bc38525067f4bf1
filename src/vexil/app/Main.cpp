#include "vexil/app/Main.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/plugin/screengrab/KtScreenGrab.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtSplash.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/system/scaleModes/RatioScaleMode.h"
#include "kite/system/scaleModes/ShaderScaleMode.h"
#include "lexicon/Replace.h"
#include "loom/app/Application.h"
#include "loom/ui/Window.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Quote.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Sys.h"
#include "vellum/core/Trace.h"
#include "vellum/display/Application.h"
#include "vellum/display/DisplayObjectContainer.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"
#include "vellum/events/FullScreenEvent.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/render/ScaleShading.h"
#include "vexil/app/GameCommandLine.h"
#include "vexil/app/IScreenMaker.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/app/StateError.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/IStoryHost.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/progress/SaveDocument.h"
#include "vexil/progress/SaveLoad.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/IGameHost.h"
#include "vexil/util/KeptFiles.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::math::KtPoint;
using vellum::core::Ref;

bool Main::forceWindow = false;
constinit Ref<KtPoint> Main::forceWindowSize;
bool Main::forceFullscreen = false;
bool Main::forceCleanOptions = false;
bool Main::first_run = false;
bool Main::soundInit = false;
double Main::time_since_loaded = 0;
int32_t Main::activeSaveSlot = -1;
bool Main::AUTOSAVE_FAIL = false;
std::string Main::last_state;
std::string Main::last_screen;
std::optional<std::string> Main::last_town;
bool Main::need_fresh_pearl_list = false;
std::string Main::fancyMouse;
int32_t Main::maxHeight = 1080;
bool Main::FAKE_BATTLES = false;
bool Main::FAKE_CUTSCENES = false;
bool Main::LEVEL_EDITOR = false;

namespace {

bool has(const std::vector<std::string>& args, const char* name) {
  return std::find(args.begin(), args.end(), name) != args.end();
}

// The argument after the first `name`, when there is one.
const std::string* after(const std::vector<std::string>& args, const char* name) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end() || it + 1 == args.end()) return nullptr;
  return &*(it + 1);
}

// The whole text must be one number: a size with anything after it is not used.
bool readNumber(const std::string& text, double& out) {
  size_t used = 0;
  out = vellum::core::Num::parseFloat(text, &used);
  return used != 0 && used == text.size();
}

std::string printable(const std::string& text) {
  return vellum::core::Quote::bytes(text);
}

}  // namespace

void Main::init() {
  kite::system::KtSplash::mute = true;
  auto* stage = KtG::get_stage();
  int32_t width = stage->get_stageWidth();
  int32_t height = stage->get_stageHeight();
  const auto& args = vellum::core::Sys::args();
  for (const std::string& unknown : unknownOptions(args))
    std::fprintf(stderr, "unknown option \"%s\": ignored\n", printable(unknown).c_str());

  if (has(args, "-mod")) {
    GameInfo::MOD_ID = getModFromArgs(args);
    if (!GameInfo::MOD_ID.empty()) GameInfo::MOD_IS_ACTIVE = true;
    // The id names one folder inside the mods folder; anything else could lead elsewhere.
    if (GameInfo::MOD_IS_ACTIVE && !vellum::core::PathCheck::isPlainName(GameInfo::MOD_ID)) {
      std::fprintf(stderr, "-mod: \"%s\" is not the name of a mod folder, canceling mod\n",
                   printable(GameInfo::MOD_ID).c_str());
      noMod();
    }
  }
  bool skipSplash = has(args, "-nosplash");
  if (has(args, "-window") || has(args, "-windowed")) {
    forceWindow = true;
    const char* option = has(args, "-window") ? "-window" : "-windowed";
    const std::string* given = after(args, option);
    auto size = getWindowSizeFromArgs(args);
    // Cut toward zero, then bounded: a size the window cannot take is never handed on.
    int32_t w = size ? Conventions::toInt(size->x) : 0;
    int32_t h = size ? Conventions::toInt(size->y) : 0;
    bool usable = size && std::isfinite(size->x) && std::isfinite(size->y) &&
                  w >= MIN_WINDOW_WIDTH && h >= MIN_WINDOW_HEIGHT &&
                  w <= MAX_WINDOW_SIDE && h <= MAX_WINDOW_SIDE &&
                  int64_t{w} * h <= MAX_WINDOW_PIXELS;
    if (usable) {
      forceWindowSize = size;
      width = w;
      height = h;
      KtG::resizeWindow(width, height);
    } else {
      if (size) size->put();
      forceWindowSize = nullptr;
      // The options are not read yet: the window then opens at the size they keep.
      std::fprintf(stderr,
                   "%s: \"%s\" is not a usable window size; give width and height joined by "
                   "an x, such as 1280x720, at least %d wide and %d high, at most %d a side "
                   "and %lld pixels in all. The window keeps the size its options give.\n",
                   option, given ? printable(*given).c_str() : "", MIN_WINDOW_WIDTH,
                   MIN_WINDOW_HEIGHT, MAX_WINDOW_SIDE, static_cast<long long>(MAX_WINDOW_PIXELS));
    }
  }
  if (has(args, "-clean"))
    forceCleanOptions = true;
  else if (has(args, "-fullscreen"))
    forceFullscreen = true;
  if (!first_run) {
    first_run = true;
    init_();
  }
  // Closing the window keeps what the screen's own way out keeps; the loop's quit writes the
  // queued saves after its listeners.
  if (auto* app = loom::app::Application::current())
    app->onExit.add(vellum::core::Callable<void(int32_t)>(&Main::saveOnEnd));
  kite::KtGame::init(width, height, IScreenMaker::get().firstStateClass(), 1, 60, 60, skipSplash,
                     false);
  disableSoundTray();
}

void Main::init_() {
  soundInit = true;
  if (!SoundManager::GAME) SoundManager::GAME = vellum::core::make<SoundManager>();
}

void Main::noMod() {
  GameInfo::MOD_ID.clear();
  GameInfo::MOD_IS_ACTIVE = false;
}

namespace {

void traceError(const std::string& error, const std::string& message) {
  std::string text = "Error: " + error;
  if (!message.empty()) text += " (" + message + ")";
  vellum::core::Trace::trace(vellum::core::Dynamic(text));
}

void showError(std::shared_ptr<vellum::core::Error> typed, const std::string& message,
               const vellum::core::Dynamic& value) {
  if (StateError::loaded_once || !KtG::game) return;
  // An error while the error screen builds (its own layout damaged) is told on stderr alone:
  // that screen shows the error it was opened for.
  if (StateError::building) return;
  KtG::switchState(vellum::core::make<StateError>(std::move(typed), message, value));
}

}  // namespace

void Main::handleError(const std::exception& error, const std::string& message) {
  traceError(error.what(), message);
  std::shared_ptr<vellum::core::Error> typed;
  if (auto* e = dynamic_cast<const vellum::core::Error*>(&error))
    typed = std::make_shared<vellum::core::Error>(*e);
  showError(std::move(typed), message, vellum::core::Dynamic(std::string(error.what())));
}

void Main::handleError(const std::string& error, const std::string& message) {
  traceError(error, message);
  showError(nullptr, message, vellum::core::Dynamic(error));
}

std::vector<std::string> Main::unknownOptions(const std::vector<std::string>& args) {
  static const vellum::core::ArgReader reader = GameCommandLine::reader();
  std::vector<std::string> out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (reader.isOption(args[i]))
      ++i;
    else if (!reader.isFlag(args[i]))
      out.push_back(args[i]);
  }
  return out;
}

std::string Main::getModFromArgs(const std::vector<std::string>& args) {
  const std::string* value = after(args, "-mod");
  return value ? *value : std::string();
}

Ref<KtPoint> Main::getWindowSizeFromArgs(const std::vector<std::string>& args) {
  const std::string* value = after(args, "-window");
  if (!has(args, "-window")) value = after(args, "-windowed");
  if (!value) return nullptr;
  std::string text;
  for (char c : *value)
    if (c != '(' && c != ')' && c != ' ' && c != '=' && c != ':') text += c;
  if (text.find(',') == std::string::npos) {
    auto x = text.find('x');
    if (x != std::string::npos) text[x] = ',';
  }
  auto comma = text.find(',');
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return nullptr;
  double x = 0, y = 0;
  if (!readNumber(text.substr(0, comma), x) || !readNumber(text.substr(comma + 1), y))
    return nullptr;
  return KtPoint::get(x, y);
}

void Main::disableSoundTray() {
  auto& sound = *KtG::sound;
  sound.soundTrayEnabled = false;
  sound.muteKeys.reset();
  sound.volumeDownKeys.reset();
  sound.volumeUpKeys.reset();
}

void Main::update() {
  // The elapsed time of the previous step: this step's is set by the engine's update.
  time_since_loaded += KtG::elapsed;
  kite::KtGame::update();
  tellDamagedModFiles();
  if (SoundManager::GAME) SoundManager::GAME->update(KtG::elapsed);
}

namespace {
// The damaged-file dialog open now, whose close opens the next notice.
vellum::core::WeakRef<kite::KtState>& openFileNotice() {
  static vellum::core::WeakRef<kite::KtState> open;
  return open;
}
}  // namespace

void Main::tellDamagedModFiles() {
  for (const ModAssetLibrary::Damage& damage : ModAssetLibrary::takeDamagedFiles()) {
    std::fputs((damage.why + "; the game's own used in its place\n").c_str(), stderr);
    std::fflush(stderr);
    KeptFiles::modFileDamaged(damage.name);
  }
  if (!pastTheStart || !KeptFiles::hasNotice(KeptFiles::Fault::ModFileDamaged)) return;
  if (!_state || _requestedState != _state || StateError::loaded_once) return;
  Ref<kite::KtState> top = _state;
  // A hub passing on to the next screen shows nothing: the notice waits for that screen.
  if (auto* screen = dynamic_cast<VEXILState*>(top.get()); screen && screen->passesOn()) return;
  for (;;) {
    if (top->subStatePending()) return;
    // A screen fading out would take the dialog with it; one fading in would let it replace
    // the dialog the screen asks for as it ends.
    if (auto* fading = dynamic_cast<kite::addons::transition::KtTransitionableState*>(top.get());
        fading && (fading->_exiting || fading->transitionPlaying()))
      return;
    if (openFileNotice().lock() == top) return;
    if (!top->subState) break;
    top = top->subState;
  }
  showFileNotices(*top);
}

void Main::detectKeyDown(vellum::events::Event& event) {
  auto* key = dynamic_cast<vellum::events::KeyboardEvent*>(&event);
  if (!key || key->keyCode != 13 || !key->altKey) return;
  altEnter = true;
  altEnterTime = vellum::Lib::getTimer();
}

void Main::detectFullscreen(vellum::events::Event& event) {
  auto* full = dynamic_cast<vellum::events::FullScreenEvent*>(&event);
  if (!full || !altEnter || !full->fullScreen) return;
  altEnter = false;
  if (vellum::Lib::getTimer() - altEnterTime > 999) return;
  auto press = vellum::core::make<vellum::events::KeyboardEvent>(
      "keyDown", false, false, 13, 13, vellum::events::KeyLocation::STANDARD, false, true);
  KtG::get_stage()->dispatchEvent(*press);
}

void Main::detectResize(vellum::events::Event&) {}

// ---- window, full screen and cursor

namespace {

vellum::core::Callable<vellum::geom::Point()>& screenSource() {
  static vellum::core::Callable<vellum::geom::Point()> source;
  return source;
}

void captureRegion(int32_t w, int32_t h) {
  kite::addons::plugin::screengrab::KtScreenGrab::defineCaptureRegion(0, 0, w, h);
}

Ref<OptionsData> options() {
  return OmniData::OMNI ? OmniData::OMNI->options : nullptr;
}

// The first window's client size; none on a bare stage.
std::optional<std::pair<int32_t, int32_t>> windowSize() {
  auto app = vellum::Lib::get_application();
  auto window = app ? app->get_window() : nullptr;
  if (!window) return std::nullopt;
  return std::pair{window->get_width(), window->get_height()};
}

// The window size the game last laid out for, and whether the game is resizing the window
// itself (its own resize is laid out by the one who asked).
std::pair<int32_t, int32_t> laidOutFor{0, 0};
bool resizing = false;

// The line about a refused full screen, until a screen shows it.
std::string& windowNotice() {
  static std::string notice;
  return notice;
}

// The options as their file holds them, as the tree writes them: saveOptions writes only a
// change. Empty until the start has read the file.
std::string& optionsAsStored() {
  static std::string text;
  return text;
}

// Whether the command line's window size was weighed against the screen in this run.
bool commandSizeWeighed = false;

}  // namespace

void Main::resetStatics() {
  // A test's saves land in its own folders before the next one starts.
  vellum::core::BackgroundWriter::flush();
  activeSaveSlot = -1;
  FAKE_BATTLES = false;
  AUTOSAVE_FAIL = false;
  fancyMouse.clear();
  screenSource() = nullptr;
  laidOutFor = {0, 0};
  resizing = false;
  windowNotice().clear();
  optionsAsStored().clear();
  commandSizeWeighed = false;
  pastTheStart = false;
  KeptFiles::reset();
}

namespace {
const bool staticsReset = KtG::addStartReset(&Main::resetStatics);

// The game as the lower floors reach it.
class MainGameHost final : public IGameHost {
 public:
  void handleError(const std::exception& error, const std::string& where) override {
    Main::handleError(error, where);
  }
  void handleError(const std::string& error, const std::string& where) override {
    Main::handleError(error, where);
  }
  void refreshMouse(bool forceFancy) override { Main::refreshMouse(forceFancy); }
  void trySaveGame() override {
    if (const Ref<VEXILStateModule> module = VEXILStateModule::top()) {
      module->trySaveGame();
      return;
    }
    (void)Main::saveGame();
  }
  void flash(uint32_t color, double seconds) override { VEXILState::VEXILFlash(color, seconds); }
};

MainGameHost mainGameHost;
const bool hostInstalled = (IGameHost::install(mainGameHost), true);

// The game as the story and achievement records reach it.
class MainStoryHost final : public IStoryHost {
 public:
  int32_t activeSaveSlot() override { return Main::activeSaveSlot; }
  std::string slotFile(const std::string& slotText) override { return Main::slotFile(slotText); }
  vellum::xml::XmlElement readSaveFile(int32_t slot, const std::string& fileId) override {
    return Main::readSaveFile(slot, fileId);
  }
  void saveGame() override { (void)Main::saveGame(); }
  void saveAchievements() override { Main::saveAchievements(); }
  void showAchievementPopup(const Ref<vellum::core::Object>& achievement) override {
    Main::showAchievementPopup(achievement);
  }
  void showYouGot(const Ref<Character>& hero, std::optional<int32_t> number,
                  const std::string& thing) override {
    Main::showYouGot(hero, number, thing);
  }
  void showCutscene(const std::string& name) override { Main::showCutscene(name); }
  void openCutscene(const std::string& name) override { Main::openCutscene(name); }
  void showPuppetShow(const std::string& name) override { Main::showPuppetShow(name); }
  bool showBattleWon(const std::string& record, std::string& why) override {
    return Main::showBattleWon(record, why);
  }
  Ref<Character> buildHero(const Ref<HeroEntry>& entry) override { return Main::buildHero(entry); }
  int32_t getPearlIndex(const std::string& levelId) override {
    return Main::getPearlIndex(levelId);
  }
  PearlVector pearlVector() override { return Main::getPearlVector(); }
};

MainStoryHost mainStoryHost;
const bool storyHostInstalled = (IStoryHost::install(mainStoryHost), true);
}  // namespace

void Main::setScreenSource(vellum::core::Callable<vellum::geom::Point()> source) {
  screenSource() = std::move(source);
}

vellum::geom::Point Main::screenResolution() {
  if (screenSource()) return screenSource()();
  return {static_cast<double>(UU::getScreenResolutionX()),
          static_cast<double>(UU::getScreenResolutionY())};
}

void Main::refreshMouse(bool forceFancy) {
  auto opts = options();
  bool fancy = forceFancy || (opts && opts->getString("video.mouse") == "fancy");
  auto& mouse = KtG::mouse;
  if (!mouse) return;
  try {
    if (auto* box = mouse->cursorContainer(); box && box->get_numChildren() > 0)
      box->removeChildAt(0);
  } catch (const std::exception&) {
  }
  mouse->unload();
  if (!fancy) {
    mouse->set_useSystemCursor(true);
    return;
  }
  if (fancyMouse.empty()) {
    double s = KtG::height / 1200.0;
    if (s <= 0.5) s = 0.5;
    auto key = kite::addons::ui::U::loadMonoScaledImage(kite::addons::ui::U::gfx("_hd/ui/cursor"), s);
    if (key) {
      fancyMouse = *key;
      if (auto g = KtG::bitmap->get(fancyMouse)) g->persist = true;
    }
  }
  if (!fancyMouse.empty()) {
    auto g = KtG::bitmap->get(fancyMouse);
    if (g && g->bitmap) mouse->load(vellum::core::Dynamic(g->bitmap->clone()));
  }
  mouse->set_useSystemCursor(false);
}

Ref<KtPoint> Main::storedSizeOnScreen() {
  auto opts = options();
  if (!opts) return nullptr;
  // Only a tree that has the option: one without it keeps the window as it is.
  auto node = opts->child("video");
  for (const char* name : {"screen", "size"}) node = node ? node->child(name) : nullptr;
  if (!node || node->value_type != "point") return nullptr;
  const auto screen = Main::screenResolution();
  const auto fits = [&](const KtPoint& p) { return p.x <= screen.x && p.y <= screen.y; };
  // The size the game falls back to opens on any screen, even one smaller than it.
  const auto fallback = [](const KtPoint& p) {
    return Conventions::toInt(p.x) == 800 && Conventions::toInt(p.y) == 600;
  };
  const auto opens = [](const KtPoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    const double w = std::trunc(p.x), h = std::trunc(p.y);
    return w >= MIN_WINDOW_WIDTH && h >= MIN_WINDOW_HEIGHT && w <= MAX_WINDOW_SIDE &&
           h <= MAX_WINDOW_SIDE && w * h <= static_cast<double>(MAX_WINDOW_PIXELS);
  };
  const auto sizeText = [](double w, double h) {
    return std::to_string(Conventions::toInt(w)) + "x" + std::to_string(Conventions::toInt(h));
  };
  // The command line's size is this start's alone: the file keeps its own, and a size this
  // screen cannot show is the command line's to answer for, not the file's.
  if (forceWindowSize && !commandSizeWeighed) {
    commandSizeWeighed = true;
    if (fits(*forceWindowSize) || fallback(*forceWindowSize)) {
      opts->holdForRun("video.screen.size", vellum::core::Num::toText(forceWindowSize->x) + "," +
                                                vellum::core::Num::toText(forceWindowSize->y));
      return opts->getPoint("video.screen.size");
    }
    std::fprintf(stderr,
                 "-window: %s is larger than the screen's %s. The window keeps the size its "
                 "options give.\n",
                 sizeText(forceWindowSize->x, forceWindowSize->y).c_str(),
                 sizeText(screen.x, screen.y).c_str());
    std::fflush(stderr);
  }
  auto size = opts->getPoint("video.screen.size");
  // The file's text is read whole by the stored rule: "1280abc,720" is no size, not 1280x720.
  const bool written = !node->readAs || OptionsData::isStoredPair(*node->readAs);
  if (size && written && opens(*size)) {
    if (fits(*size) || fallback(*size)) return size;
    // Merely larger than this screen: one that fits serves this start, and the file keeps the
    // size for the next screen it may fit.
    opts->holdForRun("video.screen.size", std::string("800,600"));
    return opts->getPoint("video.screen.size");
  }
  // No size the game can ever open: refused, and replaced in the file, alone of its values.
  const std::string stored = node->readAs ? *node->readAs : opts->getString("video.screen.size");
  const std::string why =
      "\"" + vellum::core::Quote::bytes(stored) + "\" is no window size the game opens";
  opts->set("video.screen.size", "800,600");
  // Named from the file's root, as the file's other refused values are.
  const std::string root = !opts->userRoot.empty() ? opts->userRoot : opts->name;
  const std::string element = (root.empty() ? "" : root + ".") + "video.screen.size";
  std::fprintf(stderr,
               "%s: element %s: %s (width and height joined by a comma, at least %d wide and %d "
               "high, at most %d a side and %lld pixels in all); 800x600 is used\n",
               (saveFolder() + "options.xml").c_str(), element.c_str(), why.c_str(),
               MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT, MAX_WINDOW_SIDE,
               static_cast<long long>(MAX_WINDOW_PIXELS));
  std::fflush(stderr);
  KeptFiles::valuesRefused(saveFolder() + "options.xml", element);
  storeOptionValue("video.screen.size");
  return opts->getPoint("video.screen.size");
}

void Main::keepOptionsAsStored() {
  if (auto opts = options()) optionsAsStored() = opts->userValuesToXMLString();
}

void Main::storeOptionValue(const std::string& key) {
  auto opts = options();
  if (!opts) return;
  const std::string file = saveFolder() + "options.xml";
  std::optional<std::string> text;
  if (!opts->isNew) {
    vellum::core::BackgroundWriter::waitFor(file);
    try {
      text = OptionsData::withValue(UU::readCapped(file, OptionsData::MAX_USER_FILE_BYTES), file,
                                    key, opts->xmlValToStr(opts->get(key)));
    } catch (const vellum::core::Error&) {
    }
  }
  // A file whose text cannot take the value (gone, or read from another encoding) is written
  // whole from the values in force.
  if (!text) {
    optionsAsStored().clear();
    (void)saveOptions(true);
    return;
  }
  writeBehind(file, std::move(*text));
  keepOptionsAsStored();
}

namespace {

void refuseFullscreen(bool sendEvent, bool clearSession) {
  // The desktop kept the window as it was: the game stays in it at the stored size, laid out
  // for the size it really has, and the options say so (for this start alone where the
  // command line asked for full screen).
  if (auto opts = options()) {
    if (opts->isHeld("video.fullscreen"))
      opts->holdForRun("video.fullscreen", false);
    else
      opts->set("video.fullscreen", false);
  }
  const std::string line = UU::sysTxt("$UI_VIDEO_FULLSCREEN_REFUSED");
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  windowNotice() = line;
  const auto before = laidOutFor;
  if (auto size = Main::storedSizeOnScreen()) {
    resizing = true;
    try {
      KtG::resizeWindow(Conventions::toInt(size->x), Conventions::toInt(size->y));
    } catch (...) {
      resizing = false;
      throw;
    }
    resizing = false;
  }
  if (auto real = windowSize())
    // Nothing to build again when the layout stays: an open video page stays to tell why.
    Main::layOutForWindow(real->first, real->second, sendEvent && *real != before, clearSession);
  captureRegion(KtG::width, KtG::height);
}

}  // namespace

void Main::refreshWindow(bool clearSession) {
  auto opts = options();
  if (!opts) return;
  // A stored size the game will not open is told and replaced now, in full screen too, in the
  // file as well.
  const auto size = storedSizeOnScreen();
  const bool fullscreen = opts->getBool("video.fullscreen");
  const bool commandLine = opts->isHeld("video.fullscreen");
  setWindow(fullscreen, false, true, clearSession);
  // Nor does the file keep a full screen the desktop refused, so no later start asks again.
  if (fullscreen && !KtG::get_fullscreen() && !commandLine) storeOptionValue("video.fullscreen");
  if (fullscreen) return;
  if (size)
    setWindowSize(Conventions::toInt(size->x), Conventions::toInt(size->y), true, clearSession);
}

void Main::setWindow(bool fullscreen, bool applySize, bool sendEvent, bool clearSession) {
  KtG::set_fullscreen(fullscreen);
  if (fullscreen && !KtG::get_fullscreen()) {
    refuseFullscreen(sendEvent, clearSession);
    return;
  }
  if (fullscreen) {
    auto screen = screenResolution();
    int32_t w = Conventions::toInt(screen.x), h = Conventions::toInt(screen.y);
    setWindowSize(w, h, sendEvent, clearSession);
    captureRegion(w, h);
    return;
  }
  auto size = applySize ? storedSizeOnScreen() : nullptr;
  if (size)
    setWindowSize(Conventions::toInt(size->x), Conventions::toInt(size->y), sendEvent,
                  clearSession);
  captureRegion(KtG::width, KtG::height);
}

bool Main::showWindowNotice(kite::KtState& screen) {
  if (windowNotice().empty()) return false;
  // The dialog's layout centres itself over any window, as the video page beneath does.
  auto dialog = vellum::core::make<Popup_Confirmation>(
      UU::sysTxt("$UI_VIDEO_FULLSCREEN"), windowNotice(), std::string(),
      Popup_Confirmation::Button{UU::sysTxt("$MISC_OKAY"), "ok"}, std::nullopt, std::nullopt,
      0.5);
  windowNotice().clear();
  screen.openSubState(dialog);
  return true;
}

void Main::setWindowSize(int32_t width, int32_t height, bool sendEvent, bool clearSession) {
  // A size the window cannot take is never handed on.
  if (width < 1 || height < 1 || width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE) return;
  resizing = true;
  try {
    KtG::resizeWindow(width, height);
  } catch (...) {
    resizing = false;
    throw;
  }
  resizing = false;
  // A window in full screen, or on a desktop that keeps its size, stays as it is: the game
  // lays out for the size it really has, so the picture and the pointer match the window.
  if (auto real = windowSize()) std::tie(width, height) = *real;
  layOutForWindow(width, height, sendEvent, clearSession);
}

int32_t Main::boxedHeight(int32_t frameWidth, int32_t frameHeight) {
  if (int64_t(frameWidth) * 3 >= int64_t(frameHeight) * 4) return frameHeight;
  // Rounded up: the screens are 4:3 at the height's unit, so a box a fraction of a row lower
  // left them a fraction of a column narrower than the window, its last column dark.
  return static_cast<int32_t>(std::max<int64_t>(1, (int64_t(frameWidth) * 3 + 3) / 4));
}

void Main::layOutForWindow(int32_t width, int32_t height, bool sendEvent, bool clearSession) {
  using kite::system::scaleModes::RatioScaleMode;
  using kite::system::scaleModes::ShaderScaleMode;
  laidOutFor = {width, height};
  int32_t gameWidth = width, gameHeight = height;
  double scaleX = 1, scaleY = 1;
  bool shader = height > maxHeight;
  if (shader) {
    const auto picture = vellum::render::ScaleShading::pictureFor(width, height, maxHeight);
    gameWidth = picture.width;
    gameHeight = picture.height;
    scaleX = picture.scaleX;
    scaleY = picture.scaleY;
  }
  // A frame narrower than 4:3 lays the screens out at its width: the game is a 4:3 box as wide
  // as the frame, its unit the width / 800, centred down the window with bands above and below.
  // Every screen is 4:3 or wider at its unit, so a taller game would cut them at both sides.
  const int32_t boxHeight = boxedHeight(gameWidth, gameHeight);
  // Magnified, the box takes whole rows of the window, so its last row is all picture.
  if (shader && boxHeight < gameHeight) scaleY = std::round(boxHeight * scaleY) / boxHeight;
  KtG::initialWidth = gameWidth;
  KtG::initialHeight = boxHeight;
  if (KtG::scaleMode) KtG::scaleMode->onMeasure(gameWidth, gameHeight);
  if (auto old = vellum::core::cast<ShaderScaleMode>(KtG::scaleMode)) old->deactivate();
  if (shader) {
    auto mode = vellum::core::make<ShaderScaleMode>(vellum::core::Dynamic(1), scaleX, scaleY);
    KtG::set_scaleMode(mode);
    mode->activate();
  } else {
    auto mode = vellum::core::make<RatioScaleMode>();
    KtG::set_scaleMode(mode);
    mode->scale->set(1, 1);
  }
  KtG::scaleMode->onMeasure(gameWidth, gameHeight);
  if (GameSessionData::SESSION && clearSession) GameSessionData::SESSION->clear();
  if (sendEvent) {
    auto data = vellum::core::Dynamic::array({gameWidth, boxHeight});
    kite::addons::ui::KtUI::event("change_window_size", nullptr, vellum::core::Dynamic(data));
  }
  captureRegion(KtG::width, KtG::height);
}

void Main::onResize(vellum::events::Event* event) {
  if (event && !resizing) {
    auto real = windowSize();
    if (real && *real != laidOutFor && real->first >= 1 && real->second >= 1) {
      // Installing the new scale mode measures the game anew; "change_window_size" reaches
      // the innermost screen or dialog as a size chosen on the video page does: open options
      // reopen over the screen built again, and the world map builds itself again.
      layOutForWindow(real->first, real->second, true, true);
      return;
    }
  }
  kite::KtGame::onResize(event);
}

void Main::setResolution(int32_t, int32_t) {
  (void)KtG::get_fullscreen();
}

// ---- screens

void Main::openStateOptions(enums::GameState from, const Ref<KtPoint>& position) {
  auto current = KtG::get_state();
  if (!current || !OmniData::OMNI) return;
  auto trees = std::make_shared<IScreenMaker::OptionsArray>();
  trees->push_back(OmniData::OMNI ? OmniData::OMNI->options : nullptr);
  trees->push_back(OmniData::OMNI ? OmniData::OMNI->paths : nullptr);
  current->openSubState(IScreenMaker::get().options(trees, from, position));
}

void Main::showAchievementPopup(const Ref<vellum::core::Object>& achievement) {
  auto opts = options();
  if (!opts || !opts->getBool("achievements.popup")) return;
  auto screen = vellum::core::cast<VEXILState>(KtG::get_state());
  if (screen) screen->showAchievementPopup(achievement);
}

// ---- save slots and user files

namespace {

namespace fs = std::filesystem;

// Each user file's failed write is traced once a run, not at every save; a write behind the
// frame reports from the writer's thread.
std::set<std::string>& reportedFailures() {
  static std::set<std::string> names;
  return names;
}
std::mutex& reportedFailuresLock() {
  static std::mutex lock;
  return lock;
}
void reportFailure(const std::string& file) {
  std::lock_guard<std::mutex> lock(reportedFailuresLock());
  if (reportedFailures().insert(file).second)
    vellum::core::Trace::trace(vellum::core::Dynamic("could not write " + file));
}
bool failedInThisRun(const std::string& file) {
  std::lock_guard<std::mutex> lock(reportedFailuresLock());
  return reportedFailures().count(file) != 0;
}

}  // namespace

std::string Main::fileNoticeText(const KeptFiles::Notice& notice) {
  // What starts over, by the file's name; the folders file may name a folder that cannot serve.
  const std::string& name = notice.file;
  auto fill = [&](const char* key) {
    return lexicon::Replace::flags(UU::sysTxt(key), std::vector<std::string>{"<FILE>", "<COPY>"},
                                   std::vector<std::string>{name, notice.copy});
  };
  // A file read with some values refused stays where it is: nothing was kept aside. A few
  // elements are named, so the dialog stays short whatever the file holds.
  if (notice.fault == KeptFiles::Fault::ValuesRefused) {
    constexpr size_t NAMED = 4;
    std::string elements;
    for (size_t i = 0; i < notice.elements.size() && i < NAMED; ++i)
      elements += (i ? ", " : "") + notice.elements[i];
    if (notice.elements.size() > NAMED)
      elements += " " + lexicon::Replace::flags(UU::sysTxt("$MISC_FILE_REFUSED_MORE"),
                                                std::vector<std::string>{"<COUNT>"},
                                                std::vector<std::string>{std::to_string(
                                                    notice.elements.size() - NAMED)});
    return lexicon::Replace::flags(fill("$MISC_FILE_REFUSED_VALUES"),
                                   std::vector<std::string>{"<ELEMENTS>"},
                                   std::vector<std::string>{elements});
  }
  // The mod's file is left as it is: the game's own stands in for it.
  if (notice.fault == KeptFiles::Fault::ModFileDamaged) return fill("$MISC_FILE_MOD_DAMAGED");
  const char* what = "$MISC_FILE_KEPT_OTHER";
  if (notice.fault == KeptFiles::Fault::SaveFolderUnusable) what = "$MISC_FILE_KEPT_SAVE_FOLDER";
  else if (name == "achievements.xml") what = "$MISC_FILE_KEPT_ACHIEVEMENTS";
  else if (name == "options.xml") what = "$MISC_FILE_KEPT_OPTIONS";
  else if (name == "locale.xml") what = "$MISC_FILE_KEPT_LOCALE";
  else if (name == "paths.xml") what = "$MISC_FILE_KEPT_PATHS";
  else if (name.rfind("SAVE_SLOT_", 0) == 0) what = "$MISC_FILE_KEPT_SLOT";
  // The folders file lives in the user folder, above the save folder it names.
  const char* where = name == "paths.xml" ? "$MISC_FILE_KEPT_COPY_USER" : "$MISC_FILE_KEPT_COPY";
  return fill(what) + " " + fill(notice.copy.empty() ? "$MISC_FILE_LEFT_AS_IT_IS" : where);
}

vellum::core::Ref<Popup_Confirmation> Main::fileNoticeDialog(
    const std::vector<KeptFiles::Notice>& notices) {
  std::string body;
  for (const auto& n : notices) body += (body.empty() ? "" : "\n\n") + fileNoticeText(n);
  // A file that was read is not one that "could not be read".
  const bool read =
      !notices.empty() && std::all_of(notices.begin(), notices.end(), [](const auto& n) {
        return n.fault == KeptFiles::Fault::ValuesRefused;
      });
  const bool mod =
      !notices.empty() && std::all_of(notices.begin(), notices.end(), [](const auto& n) {
        return n.fault == KeptFiles::Fault::ModFileDamaged;
      });
  return vellum::core::make<Popup_Confirmation>(
      UU::sysTxt(mod    ? "$MISC_FILE_MOD_DAMAGED_TITLE"
                 : read ? "$MISC_FILE_REFUSED_TITLE"
                        : "$MISC_FILE_KEPT_TITLE"),
      body, std::string(),
      Popup_Confirmation::Button{UU::sysTxt("$MISC_OKAY"), "ok"}, std::nullopt, std::nullopt,
      0.5);
}

bool Main::showFileNotices(kite::KtState& screen) {
  // One file a dialog, so the longest notice fits; the next opens as this one closes.
  auto notices = KeptFiles::takeFileNotices(1);
  if (notices.empty()) return false;
  auto dialog = fileNoticeDialog(notices);
  openFileNotice() = dialog;
  vellum::core::WeakRef<kite::KtState> over = screen.self<kite::KtState>();
  dialog->closeCallback = [over] {
    if (auto s = over.lock()) showFileNotices(*s);
  };
  screen.openSubState(dialog);
  return true;
}

std::string Main::saveFolder() {
  return UU::fetchPath("save");
}

std::string Main::slotFile(const std::string& slotText) {
  return saveFolder() + "SAVE_SLOT_" + slotText + ".evg";
}

bool Main::deleteSaveFile(int32_t slot) {
  const std::string file = slotFile(std::to_string(slot));
  // A save still on its way would bring the slot back.
  vellum::core::BackgroundWriter::waitFor(file);
  std::error_code ec;
  if (!fs::exists(file, ec)) return false;
  // A delete that failed leaves the slot in place: that is no success.
  return fs::remove(file, ec) && !ec;
}

std::optional<std::string> Main::readSaveFileRaw(int32_t slot, bool fromLegacyFolder) {
  try {
    std::string folder = saveFolder();
    if (fromLegacyFolder) {
      std::string legacy = UU::getLegacyPath();
      if (!legacy.empty()) {
        const std::string config = UU::fixSlashes(legacy + UU::getSlash() + "path_config.xml");
        std::error_code ec;
        if (fs::is_regular_file(config, ec)) {
          std::string text = UU::readCapped(config, MAX_PATH_CONFIG_BYTES);
          if (!text.empty()) {
            auto root = vellum::xml::XmlElement::parse(text, config).firstElement();
            if (root && root.hasElement("save_path")) {
              std::string value =
                  root.element("save_path").optionalAttribute("value").value_or("");
              if (!value.empty()) legacy = value;
            }
          }
        }
        folder = legacy;
        if (!folder.empty() && folder.back() != '/') folder += '/';
      }
    }
    std::string file = folder + "SAVE_SLOT_" + std::to_string(slot) + ".evg";
    // What is read back is the last save, not one still on its way; the writes of other
    // files need not hold the read up.
    vellum::core::BackgroundWriter::waitFor(file);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return UU::readCapped(file, MAX_SAVE_BYTES);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

vellum::xml::XmlElement Main::readSaveText(const std::string& text, const std::string& source,
                                           std::string* why) {
  const auto refuse = [&](const std::string& reason) {
    if (why) *why = reason;
    return vellum::xml::XmlElement();
  };
  try {
    if (text.size() > MAX_SAVE_BYTES)
      return refuse(source + ": holds more than the " + std::to_string(MAX_SAVE_BYTES) +
                    " bytes a save may have");
    if (text.empty()) return refuse(source + ": is empty");
    auto doc = vellum::xml::XmlElement::parse(text, source);
    if (!doc.hasElement("data")) return refuse(source + ": has no <data> element");
    auto data = doc.element("data");
    data.unparent();
    return data;
  } catch (const vellum::core::Error& e) {
    return refuse(e.message());
  }
}

vellum::xml::XmlElement Main::readSaveFile(int32_t slot, const std::string& fileId) {
  if (fileId.empty()) {
    auto text = readSaveFileRaw(slot);
    if (!text) return {};
    return readSaveText(*text, slotFile(std::to_string(slot)));
  }
  // The id becomes part of a path: it may name a file of the save folder, nothing else.
  if (!vellum::core::PathCheck::isPlainName(fileId)) return {};
  try {
    const std::string file = slotFile(fileId);
    vellum::core::BackgroundWriter::waitFor(file);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    return readSaveText(UU::readCapped(file, MAX_SAVE_BYTES), file);
  } catch (const std::exception&) {
    return {};
  }
}

bool Main::saveGame(bool withOptions, bool withAchievements, uint64_t* slotWrite) {
  uint64_t ticket = 0;
  if (OmniData::OMNI && OmniData::OMNI->gameProgress_normal) {
    auto& first = *OmniData::OMNI->gameProgress_normal;
    first.timeLastSaved = GameProgress::now();
    first.secPlayed += time_since_loaded;
    if (first.secPlayed == 0) first.secPlayed = 1;
  }
  if (OmniData::OMNI)
    if (auto current = OmniData::OMNI->get_currGameProgress(); current && current->secPlayed == 0)
      current->secPlayed = 1;
  time_since_loaded = 0;
  bool result = true;
  if (activeSaveSlot >= 1 && activeSaveSlot <= 3) {
    if (!OmniData::OMNI) return false;
    // The frame builds the document; the writer's thread forces it to disk.
    result = writeSave(activeSaveSlot, OmniData::OMNI->gameProgress_normal,
                       vellum::core::make<PartySaveData>(OmniData::OMNI->party_data),
                       OmniData::OMNI->bonusProgress, OmniData::OMNI->journalProgress_normal,
                       OmniData::OMNI->gameProgress_plus, OmniData::OMNI->bonusProgress_plus,
                       OmniData::OMNI->journalProgress_plus, OmniData::OMNI->battleLayout, &ticket);
  }
  if (slotWrite) *slotWrite = ticket;
  if (withOptions) saveOptions(true);
  if (withAchievements) saveAchievements(true);
  return result;
}

void Main::slotOnDisk() {
  if (activeSaveSlot >= 1 && activeSaveSlot <= 3)
    vellum::core::BackgroundWriter::waitFor(slotFile(std::to_string(activeSaveSlot)));
}

void Main::saveOnEnd(int32_t) {
  const auto state = KtG::game ? KtG::get_state() : nullptr;
  // The dialogs first, innermost first, as their own ways out come before the screen's.
  std::vector<Ref<VEXILPopUp>> dialogs;
  for (auto s = state ? state->subState : nullptr; s; s = s->subState)
    if (auto dialog = vellum::core::cast<VEXILPopUp>(s)) dialogs.insert(dialogs.begin(), dialog);
  for (const auto& dialog : dialogs) dialog->keepOnEnd();
  const auto screen = vellum::core::cast<VEXILState>(state);
  if (!screen || !screen->savesOnClose()) return;
  screen->bookOnClose();
  (void)saveGame();
}

bool Main::writeSave(int32_t slot, const Ref<GameProgress>& progress,
                     const Ref<PartySaveData>& party, const Ref<BonusProgress>& bonus,
                     const Ref<JournalProgress>& journal, Ref<GameProgress> plusProgress,
                     Ref<BonusProgress> plusBonus, Ref<JournalProgress> plusJournal,
                     const Ref<BattleLayout>& battleLayout, uint64_t* behind) {
  const std::string slotText = std::to_string(slot);
  if (!plusProgress) plusProgress = vellum::core::make<GameProgress>();
  if (!plusBonus) plusBonus = vellum::core::make<BonusProgress>(true);
  if (!plusJournal) plusJournal = vellum::core::make<JournalProgress>();
  if (slot < 1 || slot > 3) return false;
  std::string text;
  try {
    auto doc = SaveDocument::generateSaveXML(party, progress, bonus, journal, plusProgress,
                                             plusBonus, plusJournal, battleLayout);
    text = SaveDocument::printSaveXML(doc);
  } catch (const std::exception& e) {
    // The slot keeps its last good save; the line says which record stood in the way.
    vellum::core::Trace::trace("Main.writeSave(" + slotText + "): " + e.what());
    return false;
  }
  return writeXMLtoSave(slotText, text, behind);
}

std::string Main::readableSaveText(const std::vector<Ref<vellum::core::Object>>& objects,
                                   const std::string& source) {
  using vellum::core::cast;
  if (objects.size() != 8 || !cast<PartySaveData>(objects[0]))
    throw vellum::core::Error(source + ": the party does not read");
  Ref<GameProgress> plusProgress = cast<GameProgress>(objects[4]);
  Ref<BonusProgress> plusBonus = cast<BonusProgress>(objects[5]);
  Ref<JournalProgress> plusJournal = cast<JournalProgress>(objects[6]);
  if (!plusProgress) plusProgress = vellum::core::make<GameProgress>();
  if (!plusBonus) plusBonus = vellum::core::make<BonusProgress>(true);
  if (!plusJournal) plusJournal = vellum::core::make<JournalProgress>();
  const std::string text = SaveDocument::printSaveXML(SaveDocument::generateSaveXML(
      cast<PartySaveData>(objects[0]), cast<GameProgress>(objects[1]),
      cast<BonusProgress>(objects[2]), cast<JournalProgress>(objects[3]), plusProgress, plusBonus,
      plusJournal, cast<BattleLayout>(objects[7])));
  // Read as the slot's loader reads it, import rules and all: the sections the writer leaves
  // out may be ones a rule or a reader requires.
  const vellum::xml::XmlElement data = readSaveText(text, source);
  if (!data) throw vellum::core::Error(source + ": the written text is no save document");
  if (!SaveLoad::getSaveFromXML(data))
    throw vellum::core::Error(source + ": the party does not read back");
  return text;
}

bool Main::writeXMLtoSave(const std::string& slotText, const std::string& text,
                          uint64_t* behind) {
  // The slot text becomes part of a path: only the three slots' names are written.
  if (slotText != "1" && slotText != "2" && slotText != "3") return false;
  const std::string file = slotFile(slotText);
  // A slot that is there but no save is a player's game all the same: kept before it is
  // replaced, and never replaced when it cannot be kept. A slot with a save of this run still
  // on its way will hold that one when this one is written.
  std::error_code ec;
  const bool ours = behind && vellum::core::BackgroundWriter::pending(file);
  if (!ours && fs::exists(fs::symlink_status(file, ec))) {
    std::string why;
    try {
      const std::string old = UU::readCapped(file, MAX_SAVE_BYTES);
      if (!readSaveText(old, file)) why = old.empty() ? "empty" : "not a save";
    } catch (const vellum::core::Error& e) {
      why = e.message();
    }
    if (!why.empty()) {
      try {
        KeptFiles::keepUnreadable(file, why);
      } catch (const vellum::core::Error&) {
        return false;
      }
    }
  }
  if (behind) {
    *behind = vellum::core::BackgroundWriter::put(file, [file, text] {
      if (UU::safeWrite(file, text)) return true;
      reportFailure(file);
      return false;
    });
    return true;
  }
  if (UU::safeWrite(file, text)) return true;
  reportFailure(file);
  return false;
}

std::string Main::saveOptions(bool behind) {
  if (!OmniData::OMNI || !OmniData::OMNI->options) return std::string();
  std::string text = OmniData::OMNI->options->userValuesToXMLString();
  // The file keeps what the player wrote until a value in it changes: a save of the game, or
  // a page closed with nothing changed, leaves it as it is.
  // A file whose write failed in this run is written again.
  if (text == optionsAsStored() && !failedInThisRun(saveFolder() + "options.xml"))
    return saveFile(std::string(), std::string(), behind);
  const std::string failed = saveFile(text, "options.xml", behind);
  if (failed.empty()) optionsAsStored() = std::move(text);
  return failed;
}

void Main::saveLocale() {
  const auto& locale = OmniData::OMNI ? OmniData::OMNI->locale : nullptr;
  if (locale && saveFile(locale->userValuesToXMLString(), "locale.xml").empty())
    locale->isNew = false;
}

void Main::mergeStoredAchievements(const std::string& text, const std::string& source) {
  if (text.empty() || !OmniData::OMNI || !OmniData::OMNI->achievementChecker) return;
  auto doc = OmniData::readAchievements(text, source);
  auto root = doc.firstElement();
  if (root) OmniData::OMNI->achievementChecker->synchAchievementsFromXML(root, false);
}

void Main::saveAchievements(bool mergeStored) {
  if (!OmniData::OMNI || !OmniData::OMNI->achievementChecker) return;
  const std::string path = saveFolder() + "achievements.xml";
  // A write still on its way holds what the file held when it was merged last, and more.
  if (mergeStored && !vellum::core::BackgroundWriter::pending(path)) {
    std::string text = UU::loadDataFile("achievements.xml");
    try {
      // Past the data reader's own cap the file reads as nothing, yet it is the player's: the
      // capped read refuses it by name, so it is kept aside rather than written over unseen.
      std::error_code ec;
      if (text.empty() && fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec)
        text = UU::readCapped(path, OmniData::MAX_ACHIEVEMENTS_BYTES);
      mergeStoredAchievements(text, path);
    } catch (const vellum::core::Error& e) {
      // The unlocks in a broken file may still be read by hand: keep it beside the new one.
      try {
        KeptFiles::keepUnreadable(path, e.message());
      } catch (const vellum::core::Error&) {
        return;
      }
    }
  }
  saveFile(OmniData::OMNI->achievementChecker->saveAchievementsToXMLStr(), "achievements.xml",
           true);
}

std::string Main::pathsFileText(OptionsData& paths) {
  std::string user = UU::fixSlashes(UU::getAppDataDir());
  while (user.size() > 1 && user.back() == '/') user.pop_back();
  std::vector<std::pair<std::string, std::string>> absolute;
  for (const char* key : {"save", "mods"}) {
    if (paths.get(key).isNull()) continue;
    const std::string value = UU::fixSlashes(paths.getString(key));
    if (user.empty() || value.compare(0, user.size(), user) != 0 ||
        (value.size() > user.size() && value[user.size()] != '/'))
      continue;
    absolute.emplace_back(key, paths.getString(key));
    paths.set(key, "%APPDATA_GAME%" + value.substr(user.size()));
  }
  std::string text = paths.userValuesToXMLString();
  for (const auto& [key, value] : absolute) paths.set(key, value);
  return text;
}

bool Main::writeBehind(const std::string& file, std::string text) {
  // A damaged file the start-up could not keep aside is the player's still.
  if (KeptFiles::leftAsItIs(file)) return false;
  vellum::core::BackgroundWriter::put(file, [file, text = std::move(text)] {
    if (UU::safeWrite(file, text)) return true;
    reportFailure(file);
    return false;
  });
  return true;
}

std::string Main::saveFile(const std::string& text, const std::string& name, bool behind) {
  std::string failed;
  auto fail = [&failed](const std::string& file) {
    reportFailure(file);
    if (failed.empty()) failed = file;
  };
  auto write = [&](const std::string& file, const std::string& bytes, bool named) {
    // Not written over, so the named file is not saved: told as any failed write. The folders
    // file left as it is keeps the folders it names, which are those in force.
    if (KeptFiles::leftAsItIs(file)) {
      if (named && failed.empty()) failed = file;
      return;
    }
    if (!behind) {
      if (!UU::safeWrite(file, bytes)) fail(file);
      return;
    }
    writeBehind(file, bytes);
  };
  try {
    if (!name.empty() && !vellum::core::PathCheck::isPlainName(name)) return name;
    if (OmniData::OMNI && OmniData::OMNI->paths)
      write(UU::getPathsFile(), pathsFileText(*OmniData::OMNI->paths), false);
    if (name.empty()) return failed;
    const std::string folder = saveFolder();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) UU::createDirectoryRecursive(folder);
    write(folder + name, text, true);
  } catch (const std::exception&) {
    if (failed.empty()) failed = saveFolder() + name;
  }
  return failed;
}

// ---- battle end and returns

namespace {

// The hub's reward list, made when it is missing.
OmniData::List<ScenarioReward>& rewardList() {
  auto& list = OmniData::OMNI->list_rewards;
  if (!list) list = std::make_shared<std::vector<Ref<ScenarioReward>>>();
  return list;
}

// The next difficulty down the completion ladder; none below "casual", and "med" has none.
const char* lowerStep(const std::string& difficulty) {
  if (difficulty == "hard") return "medium";
  if (difficulty == "medium") return "easy";
  if (difficulty == "easy") return "casual";
  return nullptr;
}

// What earned a bonus reward, by the kind of its feat.
std::string featLabel(const BonusAchievement* feat) {
  if (!feat) return std::string();
  auto wave = [&](const char* key) {
    return lexicon::Replace::flags(UU::sysTxt(key, "", true), std::vector<std::string>{"<X>"},
                                   std::vector<std::string>{feat->criteria});
  };
  if (feat->type == BonusProgress::KILL_WAVE) return wave("$PARTY_DEFEATED_WAVE_X");
  if (feat->type == BonusProgress::REACH_WAVE) return wave("$PARTY_REACHED_WAVE_X");
  if (feat->type == BonusProgress::PASS) return UU::sysTxt("$PARTY_PASSED_WORD", "fu", true);
  if (feat->type == BonusProgress::PERFECT) return UU::sysTxt("$PARTY_PERFECT_WORD", "fu", true);
  return std::string();
}

bool playingPlus() {
  return OmniData::OMNI && OmniData::OMNI->PLAY_PLUS;
}

}  // namespace

void Main::endBattle(const Ref<RewardParameters>& record) {
  if (OmniData::OMNI)
    OmniData::OMNI->list_rewards = std::make_shared<std::vector<Ref<ScenarioReward>>>();
  if (!record) {
    kite::KtG::switchState(IScreenMaker::get().transition(nullptr));
    return;
  }
  auto& r = *record;
  if (r.gameOver && !r.victory) {
    showCutscene(r.gameOverScene, true, "");
    return;
  }
  if (OmniData::OMNI) {
    const std::string level = r.level.value_or("");
    Ref<PearlData> site;
    if ((r.victory || r.bonus_battle) && OmniData::OMNI->index && OmniData::OMNI->index->pearls)
      for (const auto& p : *OmniData::OMNI->index->pearls)
        if (p && p->level_id && *p->level_id == level) {
          site = p;
          break;
        }
    if (site) {
      completePearl(site, r.difficulty.value_or(""), r.perfect);
      if (auto progress = OmniData::OMNI->get_currGameProgress()) progress->currPos = site->id;
    } else if (auto bonus = (r.victory || r.bonus_battle) ? OmniData::OMNI->get_currBonusProgress()
                                                          : nullptr) {
      if (auto missions = OmniData::OMNI->index ? OmniData::OMNI->index->get_bonuses() : nullptr)
        for (const auto& mission : *missions) {
          if (!mission || mission->id != level) continue;
          if (r.victory)
            storeBonusReward(mission, bonus->doBonusAchievement(mission->id, BonusProgress::PASS,
                                                                1, "true"));
          if (r.victory && r.perfect)
            storeBonusReward(mission, bonus->doBonusAchievement(
                                          mission->id, BonusProgress::PERFECT, 1, "true"));
          storeBonusReward(mission, bonus->doBonusAchievement(
                                        mission->id, BonusProgress::REACH_WAVE,
                                        r.max_wave_witnessed));
          // A wave beaten is a feat as a wave reached is: without this its reward, listed on
          // the mission's page, could never be paid.
          storeBonusReward(mission, bonus->doBonusAchievement(
                                        mission->id, BonusProgress::KILL_WAVE,
                                        r.max_wave_defeated));
        }
      bonus->synchBonusData();
    }
    r.list_rewards = rewardList();
    if (site) r.basic_reward = site->getReward(std::string("easy"), false, playingPlus());
  }
  kite::KtG::switchState(IScreenMaker::get().transition(record));
}

bool Main::showBattleWon(const std::string& text, std::string& why) {
  auto record = RewardParameters::fromPendingText(text, why);
  if (!record) return false;
  const std::string level = record->level.value_or("");
  auto* hub = OmniData::OMNI.get();
  bool known = false;
  if (hub && hub->index && hub->index->pearls)
    for (const auto& p : *hub->index->pearls)
      if (p && p->level_id && *p->level_id == level) known = true;
  if (auto missions = hub && hub->index ? hub->index->get_bonuses() : nullptr)
    for (const auto& mission : *missions)
      if (mission && mission->id == level) known = true;
  if (!known) {
    why = "names no battle \"" + level + "\" the game has";
    return false;
  }
  endBattle(record);
  return true;
}

void Main::completePearl(const Ref<PearlData>& site, const std::string& difficulty,
                         bool perfect) {
  if (!site) return;
  std::string step = difficulty;
  // Where the easy step's rewards begin in the battle's list; none paid yet.
  std::optional<size_t> easyFrom;
  // The casual reward is the easy one halved, and half an item is the item itself: an item
  // the easy step of this win paid is not paid a second time on the casual line.
  auto paidOnEasy = [&](const Ref<ScenarioReward>& reward, bool finish) {
    if (step != "casual" || !easyFrom || !reward || reward->type != ScenarioReward::ITEM)
      return false;
    const auto& list = *rewardList();
    for (size_t i = *easyFrom; i < list.size(); ++i)
      if (list[i] && list[i]->type == ScenarioReward::ITEM && list[i]->difficulty == "easy" &&
          list[i]->perfect == finish && list[i]->value == reward->value)
        return true;
    return false;
  };
  auto pay = [&](bool finish) {
    if (!OmniData::OMNI) return;
    for (const auto& reward : site->getRewards(step, finish, playingPlus()))
      if (!paidOnEasy(reward, finish)) rewardList()->push_back(reward);
  };
  while (true) {
    const int32_t target = perfect ? 2 : 1;
    auto result = getProgressStruct(site->id, step);
    if (!result) return;
    if (step == "easy" && OmniData::OMNI) easyFrom = rewardList()->size();
    if (result->y < target) {
      if (perfect) pay(true);
      if (result->y == 0) pay(false);
      result->y = target;
    }
    const char* lower = lowerStep(step);
    if (!lower) return;
    step = lower;
  }
}

void Main::storeReward(const Ref<PearlData>& site, const std::string& difficulty, bool perfect) {
  if (!site || !OmniData::OMNI) return;
  // Every reward of the kind: two of one site, difficulty and finish are both paid.
  for (const auto& reward : site->getRewards(difficulty, perfect, playingPlus()))
    rewardList()->push_back(reward);
}

void Main::storeBonusReward(const Ref<BonusData>& mission, const Outcomes& outcomes) {
  if (!mission || !OmniData::OMNI) return;
  auto progress = OmniData::OMNI->get_currBonusProgress();
  auto entry = progress ? progress->getBonusProgressEntry(mission->id) : nullptr;
  for (const auto& outcome : outcomes) {
    if (!outcome || outcome->y != 1 || outcome->x < 0) continue;
    const auto at = static_cast<size_t>(outcome->x);
    if (!mission->rewards || at >= mission->rewards->size() || !(*mission->rewards)[at]) continue;
    auto copy = (*mission->rewards)[at]->copy();
    if (!copy) continue;
    const BonusAchievement* feat = entry && entry->achievements && at < entry->achievements->size()
                                       ? (*entry->achievements)[at].get()
                                       : nullptr;
    copy->achievement = featLabel(feat);
    rewardList()->push_back(copy);
  }
}

void Main::setPearlProgress(const std::string& levelId, const std::string& difficulty,
                            const std::string& status) {
  if (!OmniData::OMNI || !OmniData::OMNI->index || !OmniData::OMNI->index->pearls) return;
  for (const auto& site : *OmniData::OMNI->index->pearls) {
    if (!site || !site->level_id || *site->level_id != levelId) continue;
    if (difficulty == "started")
      startedPearl(levelId);
    else
      completePearl(site, difficulty, status == "perfect");
  }
}

void Main::startedPearl(const std::string& levelId) {
  if (!OmniData::OMNI) return;
  if (auto progress = OmniData::OMNI->get_currGameProgress()) progress->startedPearl(levelId);
}

Ref<StructIntIntPair> Main::getProgressStruct(int32_t siteId, const std::string& difficulty) {
  auto* line = getProgressLine(difficulty);
  if (!line) return nullptr;
  for (const auto& r : *line)
    if (r && r->x == siteId) return r;
  auto made = vellum::core::make<StructIntIntPair>(siteId, 0);
  // A negative id has no place of its own: it goes to the end.
  if (siteId >= 0 && static_cast<size_t>(siteId) < line->size())
    line->insert(line->begin() + siteId, made);
  else
    line->push_back(made);
  return made;
}

std::vector<Ref<StructIntIntPair>>* Main::getProgressLine(const std::string& difficulty) {
  if (!OmniData::OMNI) return nullptr;
  auto progress = OmniData::OMNI->get_currGameProgress();
  return progress ? progress->resultList(difficulty) : nullptr;
}

Ref<kite::KtState> Main::returnToState(enums::GameState state) {
  using enums::GameState;
  Ref<kite::KtState> screen;
  switch (state) {
    case GameState::Title:
      screen = IScreenMaker::get().title();
      break;
    case GameState::Save:
      screen = IScreenMaker::get().saveMenu();
      break;
    case GameState::Overworld:
      screen = IScreenMaker::get().overworld();
      break;
    case GameState::Transition:
      screen = IScreenMaker::get().transition(nullptr);
      break;
    default:
      return nullptr;
  }
  kite::KtG::switchState(screen);
  return screen;
}

// ---- site order

Main::PearlVector Main::readPearlVector(const std::string& text, const std::string& source) {
  auto list = std::make_shared<std::vector<Ref<StructStringIntPair>>>();
  const vellum::xml::XmlElement root = vellum::xml::XmlElement::parse(text, source).firstElement();
  if (!root) throw vellum::core::Error(source + ": no index element");
  if (!root.hasElement("pearl_data"))
    throw vellum::core::Error(source + ": " + root.name() + " is missing element pearl_data");
  for (const auto& p : root.element("pearl_data").elements("pearl")) {
    for (const char* wanted : {"level_id", "id"})
      if (!p.hasAttribute(wanted))
        throw vellum::core::Error(source + ": " + p.name() + " is missing attribute " + wanted);
    const int32_t id = kite::addons::ui::U::xml_i(p, "id");
    if (id < 0) continue;
    if (id > IndexData::MAX_PEARL_ID)
      throw vellum::core::Error(source + ": pearl " + p.attribute("level_id") + " has the id " +
                                std::to_string(id) + ", above " +
                                std::to_string(IndexData::MAX_PEARL_ID));
    auto entry = vellum::core::make<StructStringIntPair>();
    entry->str = p.attribute("level_id");
    entry->val = id;
    if (list->size() <= static_cast<size_t>(id)) list->resize(static_cast<size_t>(id) + 1);
    (*list)[static_cast<size_t>(id)] = entry;
  }
  return list;
}

Main::PearlVector Main::getPearlVector() {
  if (!OmniData::OMNI) return nullptr;
  if (OmniData::OMNI->list_map_pearls && need_fresh_pearl_list) {
    OmniData::OMNI->list_map_pearls->clear();
    OmniData::OMNI->list_map_pearls = nullptr;
    need_fresh_pearl_list = false;
  }
  if (!OmniData::OMNI->list_map_pearls) {
    const auto text = vellum::Assets::getText(IndexData::INDEX_FILE);
    if (!text) throw vellum::core::Error(std::string(IndexData::INDEX_FILE) + ": no such file");
    OmniData::OMNI->list_map_pearls = readPearlVector(*text, IndexData::INDEX_FILE);
  }
  return OmniData::OMNI->list_map_pearls;
}

int32_t Main::getPearlIndex(const std::string& levelId) {
  auto list = getPearlVector();
  if (list)
    for (const auto& entry : *list)
      if (entry && entry->str == levelId) return entry->val;
  return -1;
}

void Main::resetTimeSinceLoaded() { time_since_loaded = 0; }

void Main::loadFakeProgress() {
  if (OmniData::OMNI && OmniData::OMNI->party_data)
    OmniData::OMNI->party_data->list_fake_progress = nullptr;
}

// ---- leaving the party screen

void Main::endPartyScreen(const std::string& type, const std::string& value,
                          const std::shared_ptr<std::vector<std::string>>& items,
                          bool newGamePlus) {
  auto joined = [&] {
    std::string out;
    for (size_t i = 0; i < items->size(); ++i) out += (i ? "|" : "") + (*items)[i];
    return out;
  };
  if (newGamePlus) {
    std::string thing = "newgame+," + type + "," + value;
    if (items) thing += "," + joined();
    kite::KtG::switchState(IScreenMaker::get().youGot(nullptr, std::nullopt, thing));
    return;
  }
  if (items) {
    kite::KtG::switchState(IScreenMaker::get().youGot(nullptr, std::nullopt, "item," + joined()));
    return;
  }
  endScreen(type, value);
}

void Main::endTownScreen() {
  saveGame();
  kite::KtG::switchState(IScreenMaker::get().transition(nullptr));
}

void Main::endScreen(const std::string& type, const std::string& value) {
  try {
    if (SoundManager::GAME) SoundManager::GAME->killLoopingSFX();
    saveGame();
    if (last_screen == SCREEN_TOWN) {
      kite::KtG::switchState(IScreenMaker::get().town(last_town.value_or(""), type, value));
    } else if (last_screen == SCREEN_OVERWORLD || last_screen.empty()) {
      if (type == "finishpuppet")
        showPuppetShow(value, true, "");
      else if (type == "finish")
        showCutscene(value, true, "");
      else
        kite::KtG::switchState(IScreenMaker::get().transition(nullptr));
    } else {
      // Without a word the player would sit on a finished screen with no clue why.
      vellum::core::Trace::trace("Main.endScreen: no screen follows last_screen \"" + last_screen +
                                 "\"; the current screen stays");
    }
  } catch (const std::exception& e) {
    vellum::core::Trace::trace("Main.endScreen(\"" + type + "\", \"" + value +
                               "\"): " + e.what() + "; the current screen stays");
  }
}

void Main::endYouGotScreen(const std::string& type, const std::string& value) {
  saveGame();
  if (type == "item") {
    const size_t bar = value.find('|');
    if (bar != std::string::npos) {
      kite::KtG::switchState(
          IScreenMaker::get().youGot(nullptr, std::nullopt, "item," + value.substr(bar + 1)));
      return;
    }
  } else if (type == "item_equip") {
    const size_t dash = value.find('-');
    // An absent second part stays an absent element.
    auto list = vellum::core::Dynamic::array(
        {vellum::core::Dynamic(value.substr(0, dash)),
         dash == std::string::npos
             ? vellum::core::Dynamic()
             : vellum::core::Dynamic(value.substr(dash + 1, value.find('-', dash + 1) - dash - 1))});
    showPartyScreen("equip", "", list);
    return;
  } else if (type == "skill_assign") {
    showPartyScreen("skill", value);
    return;
  }
  if (last_screen == SCREEN_OVERWORLD) {
    kite::KtG::switchState(IScreenMaker::get().transition(nullptr));
  } else if (last_screen == SCREEN_TOWN) {
    kite::KtG::switchState(IScreenMaker::get().town(last_town.value_or(""), type, value));
  } else if (last_screen == SCREEN_TOWN_RECRUIT) {
    kite::KtG::switchState(
        IScreenMaker::get().town(last_town.value_or(""), std::string("hire"), value));
  }
}

void Main::showPartyScreen(const std::string& mode, const std::string& value,
                           const vellum::core::Ref<vellum::core::DynamicArray>& list) {
  saveGame();
  kite::KtG::switchState(
      IScreenMaker::get().party(enums::GameState::None, nullptr, mode, value, list));
}

// ---- story screens

void Main::showCutscene(const std::string& name, bool ending, const std::string& endingText) {
  if (auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr)
    progress->startedCutscene(name);
  saveGame();
  openCutscene(name, ending, endingText);
}

void Main::showPuppetShow(const std::string& name, bool special, const std::string& code) {
  if (auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr)
    progress->startedPuppetShow(name);
  saveGame();
  kite::KtG::switchState(IScreenMaker::get().puppetShow(name, special, code));
}

void Main::endPuppetShow(const std::string& type, const std::string& value,
                         const std::string& code) {
  if (type == "ending" || type == "gameover")
    showCutscene(value, true, code);
  else
    endScreen(type, value);
}

void Main::openCutscene(const std::string& name, bool ending, const std::string& endingText) {
  if (FAKE_CUTSCENES) {
    kite::KtG::switchState(IScreenMaker::get().cutscenePlaceholder(name));
    return;
  }
  kite::KtG::switchState(IScreenMaker::get().cutscene(name, ending, endingText));
}

void Main::endCutscene(const std::string& type, const std::string& value,
                       const std::optional<std::string>& music) {
  if (type == "ending") {
    const std::string track = music.value_or("").empty() ? "ending_credits" : *music;
    // Reached by name, so the cutscenes stand without the credits screen.
    static constexpr const char* CREDITS = "com.corvanta.vexil.State_Credits";
    if (vellum::core::Reflect::findClass(CREDITS)) {
      auto credits = vellum::core::cast<kite::KtState>(vellum::core::Reflect::createInstance(
          CREDITS, {vellum::core::Dynamic(true), vellum::core::Dynamic(track)}));
      if (credits) {
        kite::KtG::switchState(credits);
        return;
      }
    }
    vellum::core::Trace::trace("Main.endCutscene: no credits screen; on to the transition screen");
    kite::KtG::switchState(IScreenMaker::get().transition(nullptr));
    return;
  }
  if (type == "gameover") {
    kite::KtG::switchState(IScreenMaker::get().transition(nullptr));
    return;
  }
  endScreen(type, value);
}

void Main::showYouGot(const Ref<Character>& hero, std::optional<int32_t> number,
                      const std::string& thing) {
  kite::KtG::switchState(IScreenMaker::get().youGot(hero, number, thing));
}

Ref<Character> Main::buildHero(const Ref<HeroEntry>& entry) {
  Ref<Factory_Defender> factory = OmniData::OMNI ? OmniData::OMNI->factory_defender : nullptr;
  if (!factory) factory = vellum::core::make<Factory_Defender>();
  return factory->getHero(entry);
}

}  // namespace com::corvanta::vexil

namespace {

using com::corvanta::vexil::GameInfo;
using com::corvanta::vexil::GameSessionData;
using com::corvanta::vexil::Main;
using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::SoundManager;
using com::corvanta::vexil::StructIntIntPair;

// By-name forms of the two operations whose lists a dynamic value cannot carry: the outcomes
// in and the line out as arrays of the same records.
void storeBonusRewardByName(const vellum::core::Ref<com::corvanta::vexil::BonusData>& mission,
                            const vellum::core::Ref<vellum::core::DynamicArray>& outcomes) {
  Main::Outcomes list;
  if (outcomes)
    for (const auto& o : *outcomes)
      if (o.kind() == vellum::core::Dynamic::Kind::Object)
        list.push_back(vellum::core::cast<StructIntIntPair>(o.asObject()));
  Main::storeBonusReward(mission, list);
}

vellum::core::Dynamic getProgressLineByName(const std::string& difficulty) {
  auto* line = Main::getProgressLine(difficulty);
  if (!line) return vellum::core::Dynamic();
  auto out = vellum::core::Dynamic::array();
  for (const auto& r : *line) out->push_back(vellum::core::Dynamic(r));
  return vellum::core::Dynamic(out);
}

}  // namespace

// The battle's bookkeeping and the screen flow, reached by name as well.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::Main, "com.corvanta.vexil.Main", kite::KtGame) {
  using M = com::corvanta::vexil::Main;
  c.staticMethod("endBattle", &M::endBattle)
      .staticMethod("endScreen", &M::endScreen)
      .staticMethod("showCutscene", &M::showCutscene)
      .staticMethod("endCutscene", &M::endCutscene)
      .staticMethod("showPuppetShow", &M::showPuppetShow)
      .staticMethod("endPuppetShow", &M::endPuppetShow)
      .staticMethod("completePearl", &M::completePearl)
      .staticMethod("storeReward", &M::storeReward)
      .staticMethod("storeBonusReward", &storeBonusRewardByName)
      .staticMethod("setPearlProgress", &M::setPearlProgress)
      .staticMethod("startedPearl", &M::startedPearl)
      .staticMethod("getProgressStruct", &M::getProgressStruct)
      .staticMethod("getProgressLine", &getProgressLineByName);
}
