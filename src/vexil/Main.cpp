/*
 * Turns the command line into start-up settings, starts the engine with them and then drives the
 * sound manager each step. init reads the mod, splash, window and screen options first, because
 * the engine's own init takes the window size and splash choice as arguments. The settings and
 * shared services are static, so the rest of the game reaches them without a Main object. The
 * lookups for items and classes go through the hub in OMNI and depend on it being set.
 */
#include "vexil/Main.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtSplash.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Quote.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Sys.h"
#include "vellum/core/Trace.h"
#include "vellum/display/Stage.h"
#include "vexil/CharacterClass.h"
#include "vexil/Conventions.h"
#include "vexil/GameSessionData.h"
#include "vexil/Item.h"
#include "vexil/ItemIndex.h"
#include "vexil/OmniData.h"
#include "vexil/SoundManager.h"
#include "vexil/State_Init.h"
#include "vexil/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::math::KtPoint;
using vellum::core::Ref;

vellum::core::Ref<OmniData> Main::OMNI;
vellum::core::Ref<GameSessionData> Main::SESSION;
int32_t Main::GAME_NUMBER = 0;
std::string Main::GAME_NAME = "EmberVigil";
std::string Main::MOD_ID;
bool Main::MOD_IS_ACTIVE = false;
bool Main::forceWindow = false;
// constinit guarantees a constant initial value, so this is null before any dynamic initialiser of
// the program can run.
constinit Ref<KtPoint> Main::forceWindowSize;
bool Main::forceFullscreen = false;
bool Main::forceCleanOptions = false;
bool Main::first_run = false;
bool Main::soundInit = false;
vellum::core::Ref<SoundManager> Main::sound_mgr;
double Main::time_since_loaded = 0;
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
  // An option that is the last argument has no value and gives null, as does an absent one.
  if (it == args.end() || it + 1 == args.end()) return nullptr;
  // Points into args, so the result is good only while that vector lives unchanged.
  return &*(it + 1);
}

// The whole text must be one number: a size with anything after it is not used.
bool readNumber(const std::string& text, double& out) {
  // For "1280px" only 4 of the 6 characters are used, so it is refused; an empty text uses none
  // and is refused too.
  size_t used = 0;
  out = vellum::core::Num::parseFloat(text, &used);
  return used != 0 && used == text.size();
}

// The messages in init pass command-line text through here before printing it.
std::string printable(const std::string& text) {
  return vellum::core::Quote::bytes(text);
}

}  // namespace

void Main::init() {
  kite::system::KtSplash::mute = true;
  auto* stage = KtG::get_stage();
  // The stage size is the default, replaced below only by a usable size from the command line.
  int32_t width = stage->get_stageWidth();
  int32_t height = stage->get_stageHeight();
  const auto& args = vellum::core::Sys::args();
  for (const std::string& unknown : unknownOptions(args))
    std::fprintf(stderr, "unknown option \"%s\": ignored\n", printable(unknown).c_str());

  if (has(args, "-mod")) {
    MOD_ID = getModFromArgs(args);
    // A "-mod" with nothing after it leaves the id empty and the mod off.
    if (!MOD_ID.empty()) MOD_IS_ACTIVE = true;
    // The id names one folder inside the mods folder; anything else could lead elsewhere.
    if (MOD_IS_ACTIVE && !UU::isPlainName(MOD_ID)) {
      std::printf("-mod: \"%s\" is not the name of a mod folder, canceling mod\n",
                  printable(MOD_ID).c_str());
      std::fflush(stdout);
      noMod();
    }
  }
  bool skipSplash = has(args, "-nosplash");
  if (has(args, "-window") || has(args, "-windowed")) {
    forceWindow = true;
    // "-window" wins when both spellings are given. getWindowSizeFromArgs makes the same choice,
    // so the warning below names the option whose value was read.
    const char* option = has(args, "-window") ? "-window" : "-windowed";
    const std::string* given = after(args, option);
    auto size = getWindowSizeFromArgs(args);
    // Cut toward zero, then bounded: a size the window cannot take is never handed on.
    int32_t w = size ? Conventions::toInt(size->x) : 0;
    int32_t h = size ? Conventions::toInt(size->y) : 0;
    // Both limits are needed: 16384 x 16384 passes the side check but not the area check, while
    // 16384 x 1024 is exactly the largest area and passes. A size of 1280.9 x 720 is used as 1280
    // x 720.
    bool usable = size && std::isfinite(size->x) && std::isfinite(size->y) && w >= 1 && h >= 1 &&
                  w <= MAX_WINDOW_SIDE && h <= MAX_WINDOW_SIDE &&
                  int64_t{w} * h <= MAX_WINDOW_PIXELS;
    if (usable) {
      // The point is kept here as it was written, fractions included; the window gets the whole
      // numbers.
      forceWindowSize = size;
      width = w;
      height = h;
      KtG::resizeWindow(width, height);
    } else {
      // Nothing keeps a refused point, so it goes back to the point pool.
      if (size) size->put();
      forceWindowSize = nullptr;
      std::fprintf(stderr,
                   "%s: \"%s\" is not a usable window size; give width and height from 1 to %d "
                   "joined by an x, such as 1280x720, of at most %lld pixels in all. Using the "
                   "stage size %dx%d.\n",
                   option, given ? printable(*given).c_str() : "", MAX_WINDOW_SIDE,
                   static_cast<long long>(MAX_WINDOW_PIXELS), width, height);
    }
  }
  // "-clean" takes precedence: with both options given, forceFullscreen is not set here.
  if (has(args, "-clean"))
    forceCleanOptions = true;
  else if (has(args, "-fullscreen"))
    forceFullscreen = true;
  // The flag is static, so a later init in the same process skips the one-time set-up.
  if (!first_run) {
    first_run = true;
    init_();
  }
  kite::KtGame::init(width, height, &State_Init::staticClass(), 1, 60, 60, skipSplash, false);
  disableSoundTray();
}

// An existing sound manager is kept, so calling this again does not replace the one others may
// hold.
void Main::init_() {
  soundInit = true;
  if (!sound_mgr) sound_mgr = vellum::core::make<SoundManager>();
}

// Clears both together, so an inactive mod leaves no id behind.
void Main::noMod() {
  MOD_ID.clear();
  MOD_IS_ACTIVE = false;
}

void Main::handleError(const std::exception& error, const std::string& message) {
  handleError(std::string(error.what()), message);
}

// An error "x" with the message "y" is traced as "Error: x (y)"; without a message the brackets
// are left out.
void Main::handleError(const std::string& error, const std::string& message) {
  std::string text = "Error: " + error;
  if (!message.empty()) text += " (" + message + ")";
  vellum::core::Trace::trace(vellum::core::Dynamic(text));
}

vellum::core::Ref<Item> Main::getItem(enums::ItemClass itemClass, const std::string& type,
                                      int32_t level) {
  if (!OMNI || !OMNI->itemIndex) return nullptr;
  return OMNI->itemIndex->getItem(itemClass, type, level);
}

vellum::core::Ref<CharacterClass> Main::getCharacterClass(const std::string& id) {
  // A missing list is an error here, reported before the throw so the trace names the id asked
  // for. PartyData::getCharacterClass answers null in the same case.
  if (!OMNI || !OMNI->list_classes) {
    handleError("CLASS LIST EMPTY!", "Main.getCharacterClasses(" + id + ")");
    throw vellum::core::NullReferenceError();
  }
  for (const auto& c : *OMNI->list_classes)
    if (c && c->id == id) return c;
  return nullptr;
}

std::vector<std::string> Main::unknownOptions(const std::vector<std::string>& args) {
  // "-livereload" is the asset library's.
  static const std::array<const char*, 4> flags = {"-nosplash", "-clean", "-fullscreen",
                                                   "-livereload"};
  static const std::array<const char*, 3> withValue = {"-mod", "-window", "-windowed"};
  auto in = [](const auto& list, const std::string& arg) {
    return std::find(list.begin(), list.end(), arg) != list.end();
  };
  std::vector<std::string> out;
  for (size_t i = 0; i < args.size(); ++i) {
    // Steps over the option's value, so "-mod forest extra" reports only "extra". When the option
    // comes last, the step simply ends the loop.
    if (in(withValue, args[i]))
      ++i;
    else if (!in(flags, args[i]))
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
  // The second spelling is tried only when "-window" is absent, not when it merely lacks a value.
  if (!has(args, "-window")) value = after(args, "-windowed");
  if (!value) return nullptr;
  std::string text;
  // Drops brackets, spaces, "=" and ":", so "(1280, 720)" becomes "1280,720".
  for (char c : *value)
    if (c != '(' && c != ')' && c != ' ' && c != '=' && c != ':') text += c;
  if (text.find(',') == std::string::npos) {
    // Only the first x becomes a comma: "1280x720" turns into "1280,720", while "1280x720x2"
    // leaves "720x2" as the second number, which readNumber refuses.
    auto x = text.find('x');
    if (x != std::string::npos) text[x] = ',';
  }
  auto comma = text.find(',');
  // Exactly one comma may remain, so "1,2,3" is no size.
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) return nullptr;
  double x = 0, y = 0;
  if (!readNumber(text.substr(0, comma), x) || !readNumber(text.substr(comma + 1), y))
    return nullptr;
  // Zero, negative and huge numbers still pass here; init does the range check.
  return KtPoint::get(x, y);
}

// Dereferences KtG::sound, so the engine's sound front end must exist by now; init calls this
// last.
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
  // Comes after the engine's update, so the sound manager gets this step's elapsed time, unlike
  // the counter above.
  if (sound_mgr) sound_mgr->update(KtG::elapsed);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Main, "com.corvanta.vexil.Main", kite::KtGame) {}
