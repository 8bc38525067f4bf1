// game-drive: runs the game's own start-up in the working directory on a clock stepped 1/60 s
// a frame and carries out steps in order:
//   --until CLASS   frames until the current state is a CLASS (after 3600, exit 1 naming it)
//   --click ID      waits for a visible widget ID of the innermost UI state and for no screen
//                   transition to cover it, then a left press and release at its centre (as
//                   the main camera shows it, for a widget of a scrolling layer);
//                   ID:plus and ID:minus a stepper's buttons, GROUP:RADIO a radio of a group,
//                   LAYOUT/ID the widget ID inside the screen's nested layout LAYOUT
//                   (LAYOUT/ROW/ID one nested in that, and so on: "shop/merch1/btn_buy"),
//                   GROUP/#N the N-th member (from 0) of the group GROUP ("icons/#0"), or of
//                   a tab menu's page GROUP, and so on ("act1/#0/#0/#1": the page's list's
//                   first row's second member); a widget whose centre lies outside the window
//                   is refused (exit 1)
//   --hover WHAT    the pointer onto a widget named as --click names it (waited for as --click
//                   does, at its centre through the camera that draws it) or onto the game's
//                   pixel X,Y, with no press, then a frame: what shows under a resting pointer
//                   (a tooltip) is reached by --frames after it
//   --dismiss CLASS ID  waits up to 60 frames for a dialog of class CLASS; while one is open,
//                   clicks its widget ID as --click does (at most 20 times; still open: exit 1
//                   naming the dialog); when none opens it goes on
//   --read CLASS ID  waits for a dialog of class CLASS that must come, innermost, with no
//                   damaged-file notice waiting to open over it (at most 3600 frames, else exit
//                   1); once its texts show prints them as --texts does, then clicks its widget
//                   ID until that dialog closes
//   --frames N      N frames
//   --time-scale X  from here on each frame carries X times 1/60 s of game time (X from
//                   1/60 to 600; the drive's clock still steps 1/60 s): a long screen, such as a
//                   roll of credits, runs to its end in fewer frames
//   --key NAME      presses the engine key NAME through an SDL key event, released a frame later
//   --pad NAME      presses the controller button NAME (SDL's names: a, b, x, y, back, start,
//                   dpup, dpdown, dpleft, dpright, leftshoulder, rightshoulder, ...) on a
//                   virtual controller, released a frame later
//   --stick X,Y     holds the virtual controller's left stick at X,Y (each from -1 to 1) until
//                   the next --stick; "--stick 0,0" lets it go
//                   (the virtual controller is plugged in at the first --pad or --stick, and
//                   the game is given two frames to see it)
//   --shot FILE     the window's last frame as a PNG
//   --battle        prints "battle <map> <difficulty> steps=<model steps>" of the battle on
//                   screen (exit 1 when none is)
//   --pearl ID      waits for the world map with node ID shown and settled, presses and
//                   releases the mouse on the node's sprite (through the main camera), then
//                   frames until the hero stands again (at most 3600)
//   --map           prints one line a node of the world map on screen:
//                   "pearl <id> <level_id> visible=<0|1> here=<0|1> results=<casual>,<easy>,<med>,<hard>
//                   stars=<images>" (the star images under a battle node, in their places,
//                   "-" for none)
//   --record        (for the whole run) turns the option "logging.crash.log.replay" on as soon
//                   as the options are read, so the start-up screen State_InitReplay records
//   --save-replay FILE  ends the recording and writes its text to FILE (exit 1 when no step
//                   had input)
//   --replay FILE   waits for State_InitReplay, then plays FILE's replay from a new one: the
//                   recorded input drives the game from then on (a refused text: exit 1)
//   --composed      prints "composed <n>": the frames so far that composed and presented
//                   (a frame in which nothing drawn changed does neither)
//   --report        prints "sound music=<volume> sfx=<volume> mute_music=<0|1> mute_sfx=<0|1>",
//                   "window <w>x<h> fullscreen=<0|1>" and one "hotkey <verb> <value> <key>" a
//                   binding of the hot keys in force
//   --screen WxH    (for the whole run) the screen size the game sees, so a headless run offers
//                   the window sizes that fit on such a screen
//   --digest        (for the whole run) prints "digest <line>" after each frame with a battle on
//                   screen: the line the battle digest tests compare, of the screen's battle
//   --call NAME     calls the current screen's method NAME, known to the reflection registry,
//                   without arguments (as the debugger's console does), then prints
//                   "call <Class>.<NAME>"; a screen without it: exit 1 naming the screen
//   --achievements  prints "achievement <id> achieved=<true|false> value=<v>" for every record
//                   of the run's achievement checker, by sort (no checker yet: exit 1)
//   --close         closes the window, as a window manager does (SDL's close event through the
//                   loop), then frames until the game ends and prints "exit <code>" (still
//                   running after 3600: exit 1)
//   --terminate     sends the process SIGTERM, which SDL turns into its quit event, then as
//                   --close
//   --interrupt     the same with SIGINT (Ctrl+C in the terminal)
//   --hangup        the same with SIGHUP (the terminal closed), which the loop takes as SDL's
//                   quit
//   --kill          the process killed by SIGKILL at once, as a crash or a power cut ends it:
//                   nothing of the game's close runs, and the disk holds what the game's own
//                   writes put there up to this frame (the run's status is the kill's)
//   --destroy-window  has another program destroy the game's X window (`xdotool windowclose`),
//                   as a desktop's tool may, then as --close (off X: exit 1)
//   --texts         prints one line a shown text of the screen and its open dialogs:
//                   "text <widget id> <x>,<y> <w>x<h> fits=<yes|no> covered=<yes|no>
//                   lines=<n> ink=<w>x<h> \"<text>\"" (see TextsReport.h)
//   --fit           prints for the screen and each open dialog where its widgets stand in the
//                   window: "fit <class> window=<W>x<H> content=<x>,<y> <w>x<h> off=<dx>,<dy>"
//                   (content=none when nothing but backgrounds shows; a tooltip counts by its
//                   box as drawn, plate and arrow, not its texts alone; a dialog still
//                   getting ready, which draws its dimming alone, by that; a tutorial and
//                   the battle's end add " on=<x>,<y>", the point of its screen it stands on),
//                   then
//                   "out <class> <widget id> <x>,<y> <w>x<h>" for each widget that paints
//                   something leaving the
//                   window and "pic <class> <widget id> <x>,<y> <w>x<h>" for each other shown
//                   widget but a text, as it is drawn, and last "world <class>
//                   content=<x>,<y> <w>x<h>" for a screen whose world scrolls under still
//                   widgets, the part of the window the world's drawn things take (see
//                   TextsReport.h)
//   --party         prints one line a member of the party in play, the protected hero first:
//                   "party <class> <handle> name=\"<name>\" level=<n> xp=<x> items=<worn>"
//                   (the worn items as <class>-<type>-<level> joined by ",", "-" for none), then
//                   "party gold=<gold> inventory=<items owned>" (no party: exit 1)
//   --progress      prints "progress slot=<n> passed=<x> of <y> stars=<blue>/<gold> plus=<0|1>"
//                   of the current record: the slot in use, the required battle sites passed
//                   of all, the stars won and perfected, and whether the bonus pass is played
//   --finger        prints for the screen and each open dialog where the keys' finger stands:
//                   "finger <class> <widget id> <x>,<y> <w>x<h> hand=<x>,<y> <w>x<h>" (game
//                   pixels where the window shows them, through the camera that draws each;
//                   "finger <class> none" while hidden), then "tooltip <class> <x>,<y>
//                   <w>x<h> \"<title>\"" while a tooltip of it shows (see TextsReport.h)
//   --pictures      prints "pictures <class>" for the screen and each open dialog, then
//                   "picture <widget id> <asset> <x>,<y> <w>x<h> ink=<w>x<h>" a picture drawn
//                   on it, its world's among them: the asset as both art styles name it, the
//                   box it is drawn at and its ink's, and an aimed spell's cursor (see
//                   TextsReport.h)
//   --seed N        (for the whole run) the seed of the platform's random source, 1 unless
//                   given: a drive repeats draw for draw
//   --debugger      puts the engine debugger on the stage over the running game (its windows,
//                   system buttons and a completion list over the screen's method names),
//                   prints "debugger windows=<n> items=<items shown>" and runs a frame, so the
//                   next --shot shows it
//   --debugger-filter TEXT  (for the whole run) the completion list's filter
//   --heap          prints "heap <Class> live=<bytes> rss=<bytes> peak=<bytes>": the heap's
//                   live blocks (once the queued saves are written) and the resident set now
//                   and at its peak, on the current screen
//   --frame-table N prints the cost of every frame so far on the game thread, by screen, and
//                   its N worst frames (see FrameTimes.h); a screen is named by its state, and
//                   "<state>/<dialog>" while a dialog is open over it
// Game arguments follow "--". Prints "state <Class>" at each switch and "substate <Class>" for
// each dialog opened.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <cstdlib>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "CameraView.h"
#include "DebuggerOverlay.h"
#include "FrameTimes.h"
#include "TextsReport.h"
#include "evig1/ApplicationMain.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/input/KtPointer.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/system/debug/KtDebugger.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/system/replay/KtReplay.h"
#include "vellum/Lib.h"
#include "vellum/core/ArgReader.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Random.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Sys.h"
#include "loom/ui/GameControllers.h"
#include "loom/ui/Window.h"
#include "loom/ui/XErrors.h"
#include "vellum/display/Application.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/AchievementPopup.h"
#include "vellum/ui/Keyboard.h"
#include "kite/math/KtPoint.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/app/Main.h"
#include "vexil/data/MapPearl.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/items/Inventory.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_InitReplay.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/data/HotKeys.h"
#include "vexil/util/KeptFiles.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructIntIntPair.h"

// Under AddressSanitizer the heap is the sanitizer's, which its runtime counts (GCC ships no
// header declaring it).
#if defined(__SANITIZE_ADDRESS__)
#define GAME_DRIVE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_DRIVE_ASAN 1
#endif
#endif
#ifdef GAME_DRIVE_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using vellum::core::Ref;

constexpr int kMaxWait = 3600;
constexpr int kDismissWait = 60;
constexpr int kDismissClicks = 20;

struct Step {
  std::string kind;
  std::string value;
};

const char* USAGE =
    "usage: game-drive [--until CLASS | --click ID | --hover ID|X,Y | --dismiss CLASS ID |\n"
    "                   --read CLASS ID |\n"
    "                   --point X,Y | --square X,Y | --enemy N |\n"
    "                   --key NAME | --pad NAME | --stick X,Y |\n"
    "                   --frames N | --time-scale X | --shot FILE | --battle |\n"
    "                   --pearl ID | --map | --call NAME | --save-replay FILE | --replay FILE |\n"
    "                   --report | --composed | --achievements | --party | --progress | --texts |\n"
    "                   --fit | --finger | --pictures |\n"
    "                   --debugger | --heap | --frame-table N | --close | --terminate |\n"
    "                   --interrupt | --hangup | --kill | --destroy-window]...\n"
    "                   [--record] [--digest] [--screen WxH] [--seed N] [--debugger-filter TEXT]\n"
    "                   [-- game arguments]\n"
    "  --until CLASS  frames until the state is a CLASS (at most 3600)\n"
    "  --click ID     waits for the shown widget ID (LAYOUT/ID: inside a nested layout, LAYOUT/ROW/ID deeper), then clicks its centre\n"
    "  --hover ID|X,Y the pointer onto the shown widget ID or the game's pixel X,Y, no press\n"
    "  --dismiss CLASS ID  clicks ID of an opening CLASS dialog until it closes\n"
    "  --read CLASS ID     waits for a CLASS dialog, prints its texts as --texts, closes it by ID\n"
    "  --point X,Y    clicks the game's pixel X,Y\n"
    "  --square X,Y   clicks the middle of the battle map's square X,Y\n"
    "  --enemy N      clicks the N-th enemy on the battle map (from 0, as the battle lists them)\n"
    "  --key NAME     presses the engine key NAME (\"P\", \"SPACE\", \"ENTER\"; else an SDL name\n"
    "                 such as \"Return\") and releases it on the next frame\n"
    "  --type TEXT    types TEXT (UTF-8) a character a frame, as the desktop's text input sends\n"
    "                 what a keyboard layout types\n"
    "  --pad NAME     presses the controller button NAME (SDL's names: \"a\", \"b\", \"start\",\n"
    "                 \"dpup\", \"leftshoulder\"...) and releases it on the next frame\n"
    "  --stick X,Y    holds the controller's left stick at X,Y (from -1 to 1) until the next --stick\n"
    "  --frames N     N frames of 1/60 s\n"
    "  --time-scale X from here on a frame carries X times 1/60 s of game time\n"
    "  --shot FILE    the window's last frame as a PNG\n"
    "  --battle       prints \"battle <map> <difficulty> steps=<model steps>\"\n"
    "  --pearl ID     clicks the world map's node ID and waits for the hero to stand\n"
    "  --map          prints \"pearl <id> <level_id> visible=<0|1> here=<0|1> results=...\"\n"
    "                 for every node of the world map\n"
    "  --report       prints the sound, window and hot key settings in force\n"
    "  --composed     prints \"composed <n>\": the frames so far that composed and presented\n"
    "  --achievements prints \"achievement <id> achieved=<true|false> value=<v>\" for every record\n"
    "  --party        prints \"party <class> <handle> name=\\\"<name>\\\" level=<n> xp=<x> items=<worn>\"\n"
    "                 a member, then \"party gold=<gold> inventory=<items owned>\"\n"
    "  --progress     prints \"progress slot=<n> passed=<x> of <y> stars=<blue>/<gold> plus=<0|1>\"\n"
    "  --texts        prints \"text <id> <x>,<y> <w>x<h> fits=<yes|no> covered=<yes|no> lines=<n> ink=<w>x<h> \\\"<text>\\\"\"\n"
    "                 for every shown text of the screen and its dialogs\n"
    "  --fit          prints \"fit <class> window=<W>x<H> content=<x>,<y> <w>x<h> off=<dx>,<dy>\"\n"
    "                 (a tutorial and the battle's end add \" on=<x>,<y>\", the point\n"
    "                 they stand on)\n"
    "                 and \"out <class> <id> <x>,<y> <w>x<h>\" for each widget leaving the window\n"
    "  --finger       prints \"finger <class> <widget id> <x>,<y> <w>x<h> hand=<x>,<y> <w>x<h>\"\n"
    "                 (or \"finger <class> none\") and \"tooltip <class> <x>,<y> <w>x<h> \\\"<title>\\\"\"\n"
    "                 for the screen and each dialog\n"
    "  --pictures     prints \"picture <id> <asset> <x>,<y> <w>x<h> ink=<w>x<h>\" for every picture\n"
    "                 drawn on the screen and its dialogs, its world's among them, and an\n"
    "                 aimed spell's cursor\n"
    "  --seed N       seeds the platform's random source with N (1 unless given)\n"
    "  --record       records the run's input from the start-up screen on\n"
    "  --screen WxH   the screen size the game sees (for the whole run)\n"
    "  --save-replay FILE  writes the recording so far to FILE\n"
    "  --replay FILE  plays FILE's replay from the start-up screen\n"
    "  --digest       prints \"digest <line>\" for each step of the battle on screen\n"
    "  --debugger     opens the engine debugger over the game and prints its windows and items\n"
    "  --heap         prints \"heap <Class> live=<bytes> rss=<bytes> peak=<bytes>\"\n"
    "  --frame-table N  prints each screen's frame costs so far and the N worst frames\n"
    "  --debugger-filter TEXT  the debugger's completion filter (for the whole run)\n"
    "  --close        closes the window as a window manager does, then frames until the game ends\n"
    "  --terminate    sends the process SIGTERM, then frames until the game ends\n"
    "  --interrupt    sends the process SIGINT, then frames until the game ends\n"
    "  --hangup       sends the process SIGHUP, then frames until the game ends\n"
    "  --kill         kills the process by SIGKILL at once: nothing of the close runs\n"
    "  --destroy-window  xdotool destroys the game's X window, then frames until the game ends\n";

vellum::core::ArgReader commandLine() {
  vellum::core::ArgReader reader("game-drive", USAGE);
  reader.flag("--battle").flag("--map").flag("--record").flag("--report").flag("--composed").flag("--digest").flag("--achievements").flag("--party").flag("--progress").flag("--texts").flag("--fit").flag("--finger").flag("--pictures").flag("--debugger").flag("--heap").flag("--close").flag("--terminate").flag("--interrupt").flag("--hangup").flag("--kill").flag("--destroy-window").restAfter("--");
  for (const char* o : {"--until", "--click", "--hover", "--dismiss", "--read", "--point", "--square", "--enemy", "--key", "--type", "--pad", "--stick", "--frames", "--time-scale", "--shot", "--pearl", "--call", "--save-replay", "--replay", "--screen", "--seed", "--debugger-filter", "--frame-table"}) reader.option(o);
  return reader;
}

// The bytes of the heap's live blocks (the sanitizer's allocator's in its build): what a left
// screen still holds shows here, not hidden by pages the allocator keeps.
uint64_t liveHeap() {
#ifdef GAME_DRIVE_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// The resident set's bytes now and at its peak, from /proc.
std::pair<uint64_t, uint64_t> residentSet() {
  uint64_t now = 0, peak = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    const auto kib = [&line] { return std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10) * 1024; };
    if (line.rfind("VmRSS:", 0) == 0) now = kib();
    if (line.rfind("VmHWM:", 0) == 0) peak = kib();
  }
  return {now, peak};
}

// N of "--frames N", or -1 when it is no whole number of frames.
int frameCount(const std::string& text) {
  size_t used = 0;
  const double n = vellum::core::Num::parseFloat(text, &used);
  if (used != text.size() || !(n >= 0) || n > 1e7) return -1;
  return static_cast<int>(n);
}

// X of "--time-scale X": a frame of game time from 1/3600 s to ten seconds.
std::optional<double> timeScale(const std::string& text) {
  size_t used = 0;
  const double x = vellum::core::Num::parseFloat(text, &used);
  if (used != text.size() || !(x >= 1.0 / 60) || x > 600) return std::nullopt;
  return x;
}

// W and H of "--screen WxH": whole numbers from 1 up.
std::optional<std::pair<double, double>> screenSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const int w = frameCount(text.substr(0, x)), h = frameCount(text.substr(x + 1));
  if (w < 1 || h < 1 || x == 0 || x + 1 == text.size()) return std::nullopt;
  return std::pair<double, double>(w, h);
}

bool isClass(const Ref<kite::KtState>& state, const std::string& name) {
  if (!state) return false;
  for (const auto* c = &state->getClass(); c; c = c->base())
    if (c->simpleName() == name || c->name() == name) return true;
  return false;
}

std::string className(const Ref<kite::KtState>& state) {
  return state ? std::string(state->getClass().simpleName()) : std::string("none");
}

// The layout of the innermost state or sub-state that has one.
Ref<kite::addons::ui::KtUI> innermostUI() {
  Ref<kite::addons::ui::KtUI> found;
  for (Ref<kite::KtState> s = kite::KtG::get_state(); s; s = s->subState) {
    if (auto ui = vellum::core::cast<kite::addons::ui::KtUIState>(s); ui && ui->_ui)
      found = ui->_ui;
    else if (auto sub = vellum::core::cast<kite::addons::ui::KtUISubState>(s); sub && sub->_ui)
      found = sub->_ui;
  }
  return found;
}

// The innermost UI state or sub-state itself.
Ref<kite::KtState> innermostUIState() {
  Ref<kite::KtState> found;
  for (Ref<kite::KtState> s = kite::KtG::get_state(); s; s = s->subState)
    if (auto ui = vellum::core::cast<kite::addons::ui::KtUIState>(s); ui && ui->_ui)
      found = s;
    else if (auto sub = vellum::core::cast<kite::addons::ui::KtUISubState>(s); sub && sub->_ui)
      found = s;
  return found;
}

// A screen transition is open over the current state: the screen under it takes no press.
bool covered() {
  for (Ref<kite::KtState> s = kite::KtG::get_state(); s; s = s->subState)
    if (vellum::core::cast<kite::addons::transition::Transition>(s)) return true;
  return false;
}

class Driver {
 public:
  // X and Y of "--stick X,Y", each from -1 to 1.
  static std::optional<std::pair<double, double>> stickOf(const std::string& xy) {
    const auto point = pointOf(xy);
    if (!point || !(std::fabs(point->first) <= 1) || !(std::fabs(point->second) <= 1))
      return std::nullopt;
    return point;
  }

  explicit Driver(Ref<vellum::display::Application> app, bool record = false, bool digest = false,
                  std::string debuggerFilter = std::string())
      : _app(std::move(app)),
        _recordPending(record),
        _digest(digest),
        _debuggerFilter(std::move(debuggerFilter)) {}

  // One frame of 1/60 s; false once the game has ended.
  bool frame() {
    // The option is set once the options are read and before State_InitReplay reads it.
    if (_recordPending && com::corvanta::vexil::OmniData::OMNI &&
        com::corvanta::vexil::OmniData::OMNI->options &&
        !com::corvanta::vexil::OmniData::OMNI->options->set("logging.crash.log.replay", true)
             .isNull())
      _recordPending = false;
    _ms += 1000.0 / 60;
    _now = static_cast<int64_t>(std::floor(_ms));
    _times.begin();
    _app->runFrames(1);
    _times.end(screenName());
    report();
    if (_digest) digest();
    return _app->running();
  }

  // The battle on screen after this frame, as BattleSim writes its steps.
  void digest() {
    using com::corvanta::vexil::BattleSim;
    auto b = vellum::core::cast<com::corvanta::vexil::State_Battle>(kite::KtG::get_state());
    if (!b || !b->_model) return;
    if (b->_model != _digested.lock()) {
      _digested = b->_model;
      _heard.clear();
      _saves = 0;
      BattleSim::transcribe(*b->_model,
                            [this](std::string line) { _heard.push_back(std::move(line)); });
      auto request = b->_model->_saveRequest;
      b->_model->_saveRequest = [this, request] {
        ++_saves;
        if (request) request();
      };
    }
    const auto steps = static_cast<int32_t>(b->_model->stepCount);
    std::printf("digest %s\n",
                BattleSim::digestOf(steps, *b->_model, b->psi, nullptr, _saves, _heard).c_str());
    _heard.clear();
  }
  int64_t now() const { return _now; }

  // The state and the innermost dialog open over it.
  static std::string screenName() {
    auto state = kite::KtG::game ? kite::KtG::get_state() : nullptr;
    Ref<kite::KtState> inner;
    for (Ref<kite::KtState> s = state ? state->subState : nullptr; s; s = s->subState) inner = s;
    return inner ? className(state) + "/" + className(inner) : className(state);
  }

  // The states and dialogs that came since the last frame.
  void report() {
    auto state = kite::KtG::game ? kite::KtG::get_state() : nullptr;
    if (state != _lastState.lock()) {
      _lastState = state;
      if (state) std::printf("state %s\n", className(state).c_str());
    }
    Ref<kite::KtState> inner;
    for (Ref<kite::KtState> s = state ? state->subState : nullptr; s; s = s->subState) inner = s;
    if (inner != _lastSub.lock()) {
      _lastSub = inner;
      if (inner) std::printf("substate %s\n", className(inner).c_str());
    }
    const auto& banner = com::corvanta::vexil::AchievementPopup::ActivePopup;
    if (banner != _lastBanner.lock()) {
      _lastBanner = banner;
      if (banner) std::printf("banner %s\n", banner->id.c_str());
    }
    std::fflush(stdout);
  }

  // Exit code of a step that ends the drive, or -1 to go on.
  int run(const Step& step) {
    if (step.kind == "--frames") {
      const int n = frameCount(step.value);
      for (int i = 0; i < n; ++i)
        if (!frame()) return ended();
      return -1;
    }
    if (step.kind == "--time-scale") {
      kite::KtG::timeScale = *timeScale(step.value);
      return -1;
    }
    if (step.kind == "--until") {
      for (int i = 0; !isClass(kite::KtG::get_state(), step.value); ++i) {
        if (i == kMaxWait) {
          std::fprintf(stderr, "--until %s: after %d frames the state is still %s\n",
                       step.value.c_str(), kMaxWait, className(kite::KtG::get_state()).c_str());
          return 1;
        }
        if (!frame()) return ended();
      }
      return -1;
    }
    if (step.kind == "--click") return click(step.value);
    if (step.kind == "--hover") return hover(step.value);
    if (step.kind == "--dismiss") return dismiss(step.value);
    if (step.kind == "--read") return read(step.value);
    if (step.kind == "--square" || step.kind == "--point") return pointOrSquare(step);
    if (step.kind == "--enemy") return enemy(step);
    if (step.kind == "--key") return key(step.value);
    if (step.kind == "--type") return type(step.value);
    if (step.kind == "--pad") return pad(step.value);
    if (step.kind == "--stick") return stick(step.value);
    if (step.kind == "--battle") return battle();
    if (step.kind == "--map") return map();
    if (step.kind == "--report") return settingsReport();
    if (step.kind == "--composed") {
      std::printf("composed %llu\n", static_cast<unsigned long long>(_app->get_composedFrames()));
      return -1;
    }
    if (step.kind == "--achievements") return achievements();
    if (step.kind == "--heap") {
      vellum::core::BackgroundWriter::flush();
      const uint64_t live = liveHeap();
      const auto [rss, peak] = residentSet();
      std::printf("heap %s live=%llu rss=%llu peak=%llu\n", className(kite::KtG::get_state()).c_str(),
                  static_cast<unsigned long long>(live), static_cast<unsigned long long>(rss),
                  static_cast<unsigned long long>(peak));
      std::fflush(stdout);
      return -1;
    }
    if (step.kind == "--progress") return progress();
    if (step.kind == "--kill") {
      // What was printed is the run's; nothing else of the process is let finish.
      std::fflush(stdout);
      std::fflush(stderr);
      std::raise(SIGKILL);
    }
    if (step.kind == "--close" || step.kind == "--terminate" || step.kind == "--interrupt" ||
        step.kind == "--hangup" || step.kind == "--destroy-window")
      return end(step.kind);
    if (step.kind == "--party") return party();
    if (step.kind == "--frame-table") {
      for (const auto& line : _times.table(static_cast<size_t>(frameCount(step.value))))
        std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      return -1;
    }
    if (step.kind == "--texts") {
      for (const auto& line : gameDrive::shownTexts()) std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      return -1;
    }
    if (step.kind == "--fit") {
      for (const auto& line : gameDrive::fitReport()) std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      return -1;
    }
    if (step.kind == "--pictures") {
      for (const auto& line : gameDrive::picturesReport()) std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      return -1;
    }
    if (step.kind == "--finger") {
      for (const auto& line : gameDrive::fingerReport()) std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      return -1;
    }
    if (step.kind == "--pearl") return pearl(step.value);
    if (step.kind == "--call") return call(step.value);
    if (step.kind == "--debugger") return debugger();
    if (step.kind == "--save-replay") return saveReplay(step.value);
    if (step.kind == "--replay") return replay(step.value);
    if (step.kind == "--shot") {
      try {
        _app->saveScreenshot(step.value);
      } catch (const vellum::core::Error& e) {
        std::fprintf(stderr, "--shot: %s\n", e.message().c_str());
        return 1;
      }
      return -1;
    }
    return commandLine().refuse("cannot run " + step.kind);
  }

 private:
  static int battle() {
    auto b = vellum::core::cast<com::corvanta::vexil::State_Battle>(kite::KtG::get_state());
    if (!b) {
      std::fprintf(stderr, "--battle: the state is %s\n",
                   className(kite::KtG::get_state()).c_str());
      return 1;
    }
    std::printf("battle %s %s steps=%lld\n", b->_pearlId.c_str(), b->_difficulty.c_str(),
                static_cast<long long>(b->_model ? b->_model->stepCount : 0));
    std::fflush(stdout);
    return -1;
  }

  // The settings a restart must bring back: volumes and mutes, the window, the hot keys.
  int settingsReport() {
    using com::corvanta::vexil::SoundManager;
    using vellum::core::Num;
    std::printf("sound music=%s sfx=%s mute_music=%d mute_sfx=%d\n",
                Num::toText(SoundManager::VOLUME_MUSIC).c_str(),
                Num::toText(SoundManager::VOLUME_SFX).c_str(), SoundManager::MUTE_MUSIC ? 1 : 0,
                SoundManager::MUTE_SFX ? 1 : 0);
    if (auto window = _app->get_window())
      std::printf("window %dx%d fullscreen=%d\n", window->get_width(), window->get_height(),
                  window->get_fullscreen() ? 1 : 0);
    const auto* omni = com::corvanta::vexil::OmniData::OMNI.get();
    if (omni && omni->the_hotkeys && omni->the_hotkeys->list)
      for (const auto& k : *omni->the_hotkeys->list)
        if (k) std::printf("hotkey %s %d %s\n", k->verb.c_str(), k->value, k->key.c_str());
    std::fflush(stdout);
    return -1;
  }

  // The records as the user file holds them: achieved and value, by sort.
  static int achievements() {
    const auto* omni = com::corvanta::vexil::OmniData::OMNI.get();
    if (!omni || !omni->achievementChecker) {
      std::fprintf(stderr, "--achievements: the game has no achievement checker (state %s)\n",
                   className(kite::KtG::get_state()).c_str());
      return 1;
    }
    for (const auto& r : omni->achievementChecker->getAchievements_unsafe())
      if (r)
        std::printf("achievement %s achieved=%s value=%s\n", r->id.c_str(),
                    r->achieved ? "true" : "false", vellum::core::Num::toText(r->value).c_str());
    std::fflush(stdout);
    return -1;
  }

  // The campaign's standing as the save screen and the title read it.
  static int progress() {
    using com::corvanta::vexil::Main;
    using com::corvanta::vexil::OmniData;
    auto record = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
    if (!record) {
      std::fprintf(stderr, "--progress: no game is loaded (state %s)\n",
                   className(kite::KtG::get_state()).c_str());
      return 1;
    }
    const auto passed = record->checkGameBeatenProgress();
    const auto stars = record->countStarsAchieved();
    std::printf("progress slot=%d passed=%d of %d stars=%s/%s plus=%d\n", Main::activeSaveSlot,
                vellum::core::Num::toInt(passed->x), vellum::core::Num::toInt(passed->y),
                vellum::core::Num::toText(stars->x).c_str(),
                vellum::core::Num::toText(stars->y).c_str(), OmniData::OMNI->PLAY_PLUS ? 1 : 0);
    std::fflush(stdout);
    return -1;
  }

  // The party in play as a restart must bring it back: who, of which class, how far, wearing what.
  static int party() {
    using com::corvanta::vexil::OmniData;
    auto members = OmniData::OMNI && OmniData::OMNI->party_data
                       ? OmniData::OMNI->party_data->getAllCharacters(true)
                       : nullptr;
    if (!members) {
      std::fprintf(stderr, "--party: no game is loaded (state %s)\n",
                   className(kite::KtG::get_state()).c_str());
      return 1;
    }
    auto& data = *OmniData::OMNI->party_data;
    for (const auto& c : *members) {
      if (!c) continue;
      std::string worn;
      const size_t slots = c->itemHandles ? c->itemHandles->size() : 0;
      for (size_t i = 0; i < slots; ++i)
        if (auto e = data.getEquippedItem(c, static_cast<int32_t>(i), std::nullopt))
          worn += (worn.empty() ? "" : ",") +
                  com::corvanta::vexil::enums::ItemClasses::toString(e->itemClass) + "-" + e->type +
                  "-" + std::to_string(e->level);
      std::printf("party %s %s name=\"%s\" level=%d xp=%d items=%s\n", c->get_charClass().c_str(),
                  c->get_handle().c_str(), c->get_name().c_str(), c->get_level(), c->get_xp(),
                  worn.empty() ? "-" : worn.c_str());
    }
    std::printf("party gold=%d inventory=%zu\n", data.gold,
                data._inventory ? data._inventory->size() : size_t{0});
    std::fflush(stdout);
    return -1;
  }

  static int saveReplay(const std::string& path) {
    auto text = kite::KtG::vcr->stopRecording();
    if (!text) {
      std::fprintf(stderr, "--save-replay %s: nothing was recorded (no --record, or no input)\n",
                   path.c_str());
      return 1;
    }
    try {
      vellum::core::DurableFile::write(path, *text);
    } catch (const vellum::core::Error& e) {
      std::fprintf(stderr, "--save-replay: %s\n", e.message().c_str());
      return 1;
    }
    return -1;
  }

  int replay(const std::string& path) {
    using kite::system::replay::KtReplay;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "--replay %s: cannot read the file\n", path.c_str());
      return 1;
    }
    // One byte past the cap is enough for the replay to refuse the file by its size.
    std::string text;
    text.resize(KtReplay::MAX_TEXT_BYTES + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    for (int i = 0; !isClass(kite::KtG::get_state(), "State_InitReplay"); ++i) {
      if (i == kMaxWait) {
        std::fprintf(stderr, "--replay %s: after %d frames the state is %s, not State_InitReplay\n",
                     path.c_str(), kMaxWait, className(kite::KtG::get_state()).c_str());
        return 1;
      }
      if (!frame()) return ended();
    }
    try {
      kite::KtG::vcr->loadReplay(text, vellum::core::make<com::corvanta::vexil::State_InitReplay>(),
                                 {}, 0, nullptr, path);
    } catch (const vellum::core::Error& e) {
      std::fprintf(stderr, "--replay: %s\n", e.message().c_str());
      return 1;
    }
    return -1;
  }

  int debugger() {
    std::string line;
    _debugger = gameDrive::openDebugger(_debuggerFilter, line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return frame() ? -1 : ended();
  }

  // The engine's screen itself, not a dialog over it: the console acts on the screen.
  static int call(const std::string& name) {
    auto state = kite::KtG::get_state();
    if (!state || !state->getClass().findMethod(name)) {
      std::fprintf(stderr, "--call %s: the screen %s has no such method\n", name.c_str(),
                   className(state).c_str());
      return 1;
    }
    vellum::core::Reflect::callMethod(*state, name);
    std::printf("call %s.%s\n", className(state).c_str(), name.c_str());
    std::fflush(stdout);
    return -1;
  }

  static Ref<com::corvanta::vexil::State_Overworld> worldMap() {
    return vellum::core::cast<com::corvanta::vexil::State_Overworld>(kite::KtG::get_state());
  }

  static int map() {
    using com::corvanta::vexil::Main;
    using com::corvanta::vexil::OmniData;
    auto screen = worldMap();
    if (!screen || !screen->_map || !screen->_map->pearls) {
      std::fprintf(stderr, "--map: the state is %s, no world map\n",
                   className(kite::KtG::get_state()).c_str());
      return 1;
    }
    auto progress = OmniData::OMNI ? OmniData::OMNI->get_currGameProgress() : nullptr;
    for (const auto& [id, p] : *screen->_map->pearls) {
      if (!p) continue;
      const std::string level = p->level_id.value_or(std::string());
      std::string results;
      for (const char* diff : {"casual", "easy", "med", "hard"}) {
        auto r = progress && !level.empty() ? progress->getPearlProgressByStr(level, diff) : nullptr;
        results += (results.empty() ? "" : ",") + std::to_string(r ? r->y : 0);
      }
      std::string stars;
      if (p->type.value_or("") == com::corvanta::vexil::MapPearl::BATTLE ||
          p->type.value_or("") == com::corvanta::vexil::MapPearl::SIDEQUEST)
        for (const std::string& image : com::corvanta::vexil::WorldMap::starImages(*p))
          if (!image.empty()) stars += (stars.empty() ? "" : ",") + image;
      std::printf("pearl %d %s visible=%d here=%d results=%s stars=%s\n", id, level.c_str(),
                  p->isVisible ? 1 : 0, progress && progress->currPos == id ? 1 : 0,
                  results.c_str(), stars.empty() ? "-" : stars.c_str());
    }
    std::fflush(stdout);
    return -1;
  }

  // The node ID of a settled world map: no dialog or transition over it, the scroll set up,
  // the node shown and the camera at rest for a frame.
  int pearl(const std::string& text) {
    size_t used = 0;
    const double n = vellum::core::Num::parseFloat(text, &used);
    if (text.empty() || used != text.size() || n != std::trunc(n) || !(n >= 0) || n > 1e9)
      return commandLine().refuse("--pearl: \"" + text + "\" is no node id");
    const auto id = static_cast<int32_t>(n);
    Ref<com::corvanta::vexil::MapPearl> node;
    double lastX = NAN, lastY = NAN;
    for (int i = 0;; ++i) {
      auto screen = worldMap();
      node = nullptr;
      if (screen && screen->_map && screen->_map->pearls && !screen->subState && !covered() &&
          !screen->_scrollTimer && screen->moveCounter < 0) {
        auto it = screen->_map->pearls->find(id);
        if (it != screen->_map->pearls->end() && it->second && it->second->isVisible)
          node = it->second;
      }
      const auto& cam = kite::KtG::camera;
      const double cx = cam ? cam->scroll->x : 0, cy = cam ? cam->scroll->y : 0;
      if (node && cx == lastX && cy == lastY) break;
      lastX = cx;
      lastY = cy;
      if (i == kMaxWait) {
        std::fprintf(stderr, "--pearl %d: after %d frames no world map shows that node (state %s)\n",
                     id, kMaxWait, className(kite::KtG::get_state()).c_str());
        return 1;
      }
      if (!frame()) return ended();
    }
    const auto [px, py] = onMainCamera(node->scrollFactor.get(), node->x + node->width * 0.5,
                                       node->y + node->height * 0.5);
    const int code = clickAt(px, py, "--pearl " + text);
    if (code >= 0) return code;
    for (int i = 0;; ++i) {
      auto screen = worldMap();
      if (!screen || screen->moveCounter < 0) return -1;
      if (i == kMaxWait) {
        std::fprintf(stderr, "--pearl %d: after %d frames the hero still walks\n", id, kMaxWait);
        return 1;
      }
      if (!frame()) return ended();
    }
  }

  // The game asked to end from outside, as a player's desktop asks it, through the loop's own
  // events; the frames run until it has.
  int end(const std::string& how) {
    if (how == "--terminate") {
      std::raise(SIGTERM);
    } else if (how == "--interrupt") {
      std::raise(SIGINT);
    } else if (how == "--hangup") {
      std::raise(SIGHUP);
    } else if (how == "--destroy-window") {
      auto window = _app->get_window();
      const unsigned long id = window ? loom::ui::XErrors::idOf(window->sdlWindow()) : 0;
      if (!id) {
        std::fprintf(stderr, "--destroy-window: the game has no X window\n");
        return 1;
      }
      // Another client of the X server, which returns once the server has it.
      const std::string command = "xdotool windowclose " + std::to_string(id);
      if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "--destroy-window: %s failed\n", command.c_str());
        return 1;
      }
    } else {
      auto window = _app->get_window();
      if (!window) {
        std::fprintf(stderr, "--close: the game has no window\n");
        return 1;
      }
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_CLOSE;
      event.window.windowID = window->id();
      SDL_PushEvent(&event);
    }
    for (int i = 0; i < kMaxWait; ++i)
      if (!frame()) return ended();
    std::fprintf(stderr, "%s: after %d frames the game still runs\n", how.c_str(), kMaxWait);
    return 1;
  }

  int ended() {
    std::printf("exit %d\n", _app->exitCode());
    std::fflush(stdout);
    return _app->exitCode();
  }

  // The widget when it is on screen: it and every group above it visible.
  // "STEPPER:plus" and "STEPPER:minus" name a stepper's buttons, "GROUP:RADIO" the radio of
  // that id in a radio group. "OUTER/ID" names the widget ID inside the shown layout OUTER of
  // the screen (a save slot's button), whose widgets stand in the screen's coordinates;
  // "GROUP/#N" the N-th member (from 0) of the group GROUP, for the unnamed widgets a screen
  // adds to a group of its layout (the map preview's enemies).
  static Ref<kite::KtObject> visibleWidget(const std::string& id) {
    auto ui = innermostUI();
    if (!ui) return nullptr;
    Ref<kite::KtObject> sprite;
    if (const size_t mark = id.rfind("/#"); mark != std::string::npos && mark > 0) {
      const std::string n = id.substr(mark + 2);
      Ref<kite::KtObject> whole = visibleWidget(id.substr(0, mark));
      // A group of the layout is indexed among its groups, not its widgets; so is a tab
      // menu's page, whose name its tab shares (LAYOUT/TAB/#N: the page's N-th member).
      if (!whole || !kite::group::KtTypedGroupBase::resolveGroup(whole.get())) {
        const std::string name = id.substr(0, mark);
        auto named = ui->getGroup(name, true);
        for (const auto& [key, asset] : ui->_asset_index)
          if (auto menu = vellum::core::cast<kite::addons::ui::KtUITabMenu>(asset); !named && menu)
            named = menu->getTabGroup(name);
        if (named && named->visible && named->exists) whole = named;
      }
      auto* group = kite::group::KtTypedGroupBase::resolveGroup(whole.get());
      const int index = frameCount(n);
      if (!group || n.empty() || index < 0 || index >= group->length) return nullptr;
      sprite = vellum::core::cast<kite::KtObject>(group->basicMemberAt(index));
    } else if (id.find('/') != std::string::npos) {
      // Each part but the last names a shown layout inside the one before.
      auto outer = ui;
      size_t from = 0;
      for (size_t slash; (slash = id.find('/', from)) != std::string::npos; from = slash + 1) {
        outer = vellum::core::cast<kite::addons::ui::KtUI>(outer->getAsset(id.substr(from, slash - from), true));
        if (!outer || !outer->visible || !outer->exists) return nullptr;
      }
      sprite = vellum::core::cast<kite::KtObject>(outer->getAsset(id.substr(from), true));
    } else if (const size_t colon = id.find(':'); colon != std::string::npos) {
      const std::string part = id.substr(colon + 1);
      auto whole = ui->getAsset(id.substr(0, colon), true);
      if (auto stepper = vellum::core::cast<kite::addons::ui::KtUINumericStepper>(whole)) {
        if (part == "plus") sprite = vellum::core::cast<kite::KtObject>(stepper->button_plus);
        if (part == "minus") sprite = vellum::core::cast<kite::KtObject>(stepper->button_minus);
      } else if (auto group = vellum::core::cast<kite::addons::ui::KtUIRadioGroup>(whole)) {
        for (size_t i = 0; i < group->_ids.size() && i < group->getRadios().size(); ++i)
          if (group->_ids[i] == part) sprite = vellum::core::cast<kite::KtObject>(group->getRadios()[i]);
      }
      if (!whole || !whole->visible) return nullptr;
    } else {
      sprite = vellum::core::cast<kite::KtObject>(ui->getAsset(id, true));
      // Else the first shown one in a layout of its own on the screen (a list's rows).
      const auto state = innermostUIState();
      for (size_t i = 0; !sprite && state && state->members && i < state->members->size(); ++i) {
        auto row = vellum::core::cast<kite::addons::ui::KtUI>((*state->members)[i]);
        if (!row || row == ui || !row->visible) continue;
        auto found = vellum::core::cast<kite::KtObject>(row->getAsset(id, true));
        if (found && found->visible && found->exists) sprite = found;
      }
    }
    if (!sprite || !sprite->visible || !sprite->exists) return nullptr;
    return sprite;
  }

  // Game pixels to window pixels through the game object's placement on the stage: back
  // through the scale mode (a window above 1,080 rows shows the game magnified), then from the
  // game object to the window.
  static vellum::geom::Point inWindow(double gameX, double gameY) {
    return kite::KtG::game->localToGlobal(
        {kite::input::KtPointer::fromGlobalX(gameX), kite::input::KtPointer::fromGlobalY(gameY)});
  }

  // The pointer moved onto the game pixel, in a frame of its own.
  int moveTo(double gameX, double gameY, const std::string& what) {
    auto window = _app->get_window();
    if (!window || !kite::KtG::game) {
      std::fprintf(stderr, "%s: the game has no window yet\n", what.c_str());
      return 1;
    }
    const vellum::geom::Point at = inWindow(gameX, gameY);
    _app->onMouseMove(*window, at.x, at.y);
    return frame() ? -1 : ended();
  }

  // A move, a press and a release each in a frame of its own, as a hand would.
  int clickAt(double gameX, double gameY, const std::string& what) {
    if (const int code = moveTo(gameX, gameY, what); code >= 0) return code;
    const vellum::geom::Point at = inWindow(gameX, gameY);
    const double x = at.x, y = at.y;
    auto window = _app->get_window();
    _app->onMouseDown(*window, x, y, 0);
    if (!frame()) return ended();
    _app->onMouseUp(*window, x, y, 0);
    if (!frame()) return ended();
    return -1;
  }

  // X and Y of "X,Y", when the text is two numbers and a comma.
  static std::optional<std::pair<double, double>> pointOf(const std::string& xy) {
    const size_t comma = xy.find(',');
    if (comma == std::string::npos) return std::nullopt;
    size_t usedX = 0, usedY = 0;
    const std::string xs = xy.substr(0, comma), ys = xy.substr(comma + 1);
    const double x = vellum::core::Num::parseFloat(xs, &usedX);
    const double y = vellum::core::Num::parseFloat(ys, &usedY);
    if (usedX != xs.size() || usedY != ys.size() || xs.empty() || ys.empty() || !std::isfinite(x) ||
        !std::isfinite(y))
      return std::nullopt;
    return std::pair<double, double>(x, y);
  }

  int pointOrSquare(const Step& step) {
    const std::string& xy = step.value;
    const auto point = pointOf(xy);
    if (!point) return commandLine().refuse(step.kind + ": \"" + xy + "\" is not X,Y");
    const auto [sx, sy] = *point;
    if (step.kind == "--point") return clickAt(sx, sy, "--point " + xy);
    auto b = vellum::core::cast<com::corvanta::vexil::State_Battle>(kite::KtG::get_state());
    if (!b || !b->_battlefield) {
      std::fprintf(stderr, "--square: the state is %s, no battle map\n",
                   className(kite::KtG::get_state()).c_str());
      return 1;
    }
    auto p = b->_battlefield->getMapLocInPixels(sx + 0.5, sy + 0.5);
    const auto [x, y] = onMainCamera(nullptr, p->x, p->y);
    return clickAt(x, y, "--square " + xy);
  }

  // Clicks where the battle takes the N-th living enemy as the one picked: the field picks the
  // enemy nearest the square's corner half a square up and left of the click.
  int enemy(const Step& step) {
    size_t used = 0;
    const double n = vellum::core::Num::parseFloat(step.value, &used);
    if (used != step.value.size() || step.value.empty() || !(n >= 0) || n != std::floor(n) ||
        n > 1000)
      return commandLine().refuse("--enemy: \"" + step.value + "\" is no enemy's number");
    auto b = vellum::core::cast<com::corvanta::vexil::State_Battle>(kite::KtG::get_state());
    if (!b || !b->_battlefield || !b->_model) {
      std::fprintf(stderr, "--enemy: the state is %s, no battle map\n",
                   className(kite::KtG::get_state()).c_str());
      return 1;
    }
    std::vector<Ref<com::corvanta::vexil::EnemySprite>> living;
    for (const auto& e : b->_model->getAllEnemies())
      if (e && e->alive && e->visible && e->exists && !e->dying && !e->phasedOut)
        living.push_back(e);
    const auto at = static_cast<size_t>(n);
    if (at >= living.size()) {
      std::fprintf(stderr, "--enemy %s: %zu living enemies on the map\n", step.value.c_str(),
                   living.size());
      return 1;
    }
    const auto& e = living[at];
    const auto [x, y] = onMainCamera(nullptr, e->x + 0.5 + b->_model->getSquareWidth() * 0.5,
                                     e->y + 0.5 + b->_model->getSquareHeight() * 0.5);
    return clickAt(x, y, "--enemy " + step.value);
  }

  // The SDL key and scan code that the game reads as the engine key of that name ("SPACE",
  // "ENTER", "NUMPADONE"), else the key of that SDL name ("Space", "2").
  static std::pair<SDL_Keycode, int32_t> sdlKeyOf(const std::string& name) {
    const int32_t engine = kite::input::keyboard::KtKey::fromString(vellum::core::Ascii::upper(name));
    if (engine != kite::input::keyboard::KtKey::NONE)
      for (int32_t scan = 0; scan < SDL_NUM_SCANCODES; ++scan) {
        const auto sc = static_cast<SDL_Scancode>(scan);
        SDL_Keycode k = SDL_GetKeyFromScancode(sc);
        // Without a display SDL has no keymap of its own; a key's name reads its default one.
        if (k == SDLK_UNKNOWN) k = SDL_GetKeyFromName(SDL_GetScancodeName(sc));
        if (k != SDLK_UNKNOWN && vellum::ui::Keyboard::keyCodeOf(k, scan) == engine) return {k, scan};
      }
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    return {code, static_cast<int32_t>(SDL_GetScancodeFromKey(code))};
  }

  int key(const std::string& name) {
    const auto [code, scan] = sdlKeyOf(name);
    if (code == SDLK_UNKNOWN) return commandLine().refuse("--key: no key is named \"" + name + "\"");
    auto window = _app->get_window();
    if (!window) {
      std::fprintf(stderr, "--key %s: the game has no window\n", name.c_str());
      return 1;
    }
    _app->onKeyDown(*window, code, scan, 0, false);
    // A key that types sends its text too, as SDL's text input does on a US layout.
    const int32_t typed = vellum::ui::Keyboard::charCodeOf(code, scan, 0);
    if (typed >= 32 && typed < 127) _app->onTextInput(*window, std::string(1, static_cast<char>(typed)));
    if (!frame()) return ended();
    _app->onKeyUp(*window, code, scan, 0);
    if (!frame()) return ended();
    return -1;
  }

  int type(const std::string& text) {
    auto window = _app->get_window();
    if (!window) {
      std::fprintf(stderr, "--type %s: the game has no window\n", text.c_str());
      return 1;
    }
    for (size_t at = 0; at < text.size();) {
      size_t n = 1;
      while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
      _app->onTextInput(*window, text.substr(at, n));
      if (!frame()) return ended();
      at += n;
    }
    return -1;
  }

  // SDL's virtual controller, plugged in at the first use and given two frames for the game
  // to see it; null when SDL has no controller layer.
  SDL_Joystick* controller(const std::string& what) {
    if (_controller) return _controller;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
      std::fprintf(stderr, "%s: SDL's game controller layer is not running\n", what.c_str());
      return nullptr;
    }
    const int index = loom::ui::GameControllers::attachVirtual("game-drive pad");
    if (index < 0 || !(_controller = SDL_JoystickOpen(index))) {
      std::fprintf(stderr, "%s: no virtual controller: %s\n", what.c_str(), SDL_GetError());
      return nullptr;
    }
    for (int i = 0; i < 2; ++i)
      if (!frame()) return nullptr;
    return _controller;
  }

  // A button pressed for a frame, then let go for a frame.
  int pad(const std::string& name) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID)
      return commandLine().refuse("--pad: no controller button is named \"" + name + "\"");
    SDL_Joystick* js = controller("--pad " + name);
    if (!js) return _app->running() ? 1 : ended();
    SDL_JoystickSetVirtualButton(js, button, 1);
    if (!frame()) return ended();
    SDL_JoystickSetVirtualButton(js, button, 0);
    if (!frame()) return ended();
    return -1;
  }

  // The left stick held where X,Y points until the next --stick; no frame of its own.
  int stick(const std::string& xy) {
    const auto point = stickOf(xy);
    if (!point) return commandLine().refuse("--stick: \"" + xy + "\" is not X,Y from -1 to 1");
    SDL_Joystick* js = controller("--stick " + xy);
    if (!js) return _app->running() ? 1 : ended();
    const auto axis = [](double v) {
      return static_cast<Sint16>(v < 0 ? std::lround(v * 32768) : std::lround(v * 32767));
    };
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, axis(point->first));
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, axis(point->second));
    return -1;
  }

  // The game pixel of the centre of the widget ID once it is shown uncovered, as the camera
  // that draws it shows it, or the exit code when none comes or it lies outside the window.
  std::variant<std::pair<double, double>, int> widgetCentre(const std::string& step,
                                                            const std::string& id) {
    Ref<kite::KtObject> widget;
    for (int i = 0; !(widget = visibleWidget(id)) || covered(); ++i) {
      if (i == kMaxWait) {
        std::fprintf(stderr, "%s %s: after %d frames no such widget is shown uncovered (state %s)\n",
                     step.c_str(), id.c_str(), kMaxWait, className(kite::KtG::get_state()).c_str());
        return 1;
      }
      if (!frame()) return ended();
    }
    const auto camera = widget->get_camera();
    const auto [x, y] = onCamera(camera.get(), widget->scrollFactor.get(),
                                 widget->x + widget->get_width() * 0.5,
                                 widget->y + widget->get_height() * 0.5);
    // A player's pointer cannot reach a control beyond the window's edge; neither does this.
    if (!(x >= 0 && y >= 0 && x < kite::KtG::width && y < kite::KtG::height)) {
      std::fprintf(stderr, "%s %s: the widget's centre %s,%s lies outside the %dx%d window\n",
                   step.c_str(), id.c_str(), vellum::core::Num::toText(x).c_str(),
                   vellum::core::Num::toText(y).c_str(), kite::KtG::width, kite::KtG::height);
      return 1;
    }
    return std::pair<double, double>(x, y);
  }

  int click(const std::string& id) {
    const auto at = widgetCentre("--click", id);
    if (const int* code = std::get_if<int>(&at)) return *code;
    const auto [x, y] = std::get<std::pair<double, double>>(at);
    return clickAt(x, y, "--click " + id);
  }

  // The pointer onto the game pixel X,Y, else onto the widget of that name, and no press.
  int hover(const std::string& what) {
    if (what.empty()) return commandLine().refuse("--hover needs a widget or X,Y");
    if (const auto point = pointOf(what)) return moveTo(point->first, point->second, "--hover " + what);
    const auto at = widgetCentre("--hover", what);
    if (const int* code = std::get_if<int>(&at)) return *code;
    const auto [x, y] = std::get<std::pair<double, double>>(at);
    return moveTo(x, y, "--hover " + what);
  }

  // The game pixel where the camera shows the point X,Y of a layer of that scroll factor
  // (none: the battle map's): the scroll for the layer, then its place and zoom in the game (a
  // battle's camera stands centred in a window wider than the battle), as the pointer's
  // reading back undoes it.
  static std::pair<double, double> onCamera(const kite::KtCamera* camera,
                                            const kite::math::KtPoint* scrollFactor, double x,
                                            double y) {
    const gameDrive::CameraView v = gameDrive::CameraView::of(camera);
    return {v.gameX(x, scrollFactor), v.gameY(y, scrollFactor)};
  }
  static std::pair<double, double> onMainCamera(const kite::math::KtPoint* scrollFactor,
                                                double x, double y) {
    return onCamera(kite::KtG::camera.get(), scrollFactor, x, y);
  }

  // The open dialog (sub-state at any depth) of the class, or none.
  static Ref<kite::KtState> openDialog(const std::string& cls) {
    auto state = kite::KtG::get_state();
    for (Ref<kite::KtState> s = state ? state->subState : nullptr; s; s = s->subState)
      if (isClass(s, cls)) return s;
    return nullptr;
  }

  // "CLASS ID": a tutorial or dialog that may or may not come closes by its own button.
  int dismiss(const std::string& value) {
    const size_t space = value.find(' ');
    const std::string cls = value.substr(0, space);
    const std::string id = space == std::string::npos ? std::string() : value.substr(space + 1);
    if (cls.empty() || id.empty()) return commandLine().refuse("--dismiss needs CLASS and ID");
    for (int i = 0; !openDialog(cls); ++i) {
      if (i == kDismissWait) return -1;
      if (!frame()) return ended();
    }
    for (int n = 0; n < kDismissClicks && openDialog(cls); ++n) {
      const int code = click(id);
      if (code >= 0) return code;
      // The dialog closes in the frame after the click.
      if (!frame()) return ended();
    }
    if (auto still = openDialog(cls)) {
      std::fprintf(stderr, "--dismiss %s %s: after %d clicks the dialog %s is still open\n",
                   cls.c_str(), id.c_str(), kDismissClicks, className(still).c_str());
      return 1;
    }
    return -1;
  }

  // "CLASS ID": a dialog that must come is read as the player reads it, then closed. The dialog
  // read is the innermost one, once no damaged-file notice waits to open over it and its texts
  // show; only that one is closed.
  int read(const std::string& value) {
    const size_t space = value.find(' ');
    const std::string cls = value.substr(0, space);
    const std::string id = space == std::string::npos ? std::string() : value.substr(space + 1);
    if (cls.empty() || id.empty()) return commandLine().refuse("--read needs CLASS and ID");
    Ref<kite::KtState> dialog;
    for (int i = 0;; ++i) {
      Ref<kite::KtState> leaf = kite::KtG::get_state() ? kite::KtG::get_state()->subState : nullptr;
      while (leaf && leaf->subState) leaf = leaf->subState;
      if (leaf && isClass(leaf, cls) && !leaf->subStatePending() &&
          !com::corvanta::vexil::KeptFiles::hasNotice(
              com::corvanta::vexil::KeptFiles::Fault::ModFileDamaged)) {
        const std::vector<std::string> lines = gameDrive::shownTexts();
        const auto head =
            std::find(lines.rbegin(), lines.rend(), "texts " + className(leaf)).base();
        if (head != lines.begin() && head != lines.end() && head->rfind("text ", 0) == 0) {
          for (const auto& line : lines) std::printf("%s\n", line.c_str());
          std::fflush(stdout);
          dialog = leaf;
          break;
        }
      }
      if (i == kMaxWait) {
        std::fprintf(stderr, "--read %s: after %d frames no such dialog shows (state %s)\n",
                     value.c_str(), kMaxWait, className(kite::KtG::get_state()).c_str());
        return 1;
      }
      if (!frame()) return ended();
    }
    const auto open = [&] {
      for (Ref<kite::KtState> s = kite::KtG::get_state(); s; s = s->subState)
        if (s == dialog) return true;
      return false;
    };
    for (int n = 0; n < kDismissClicks && open(); ++n) {
      if (const int code = click(id); code >= 0) return code;
      if (!frame()) return ended();
    }
    if (open()) {
      std::fprintf(stderr, "--read %s: after %d clicks the dialog is still open\n", value.c_str(),
                   kDismissClicks);
      return 1;
    }
    return -1;
  }

  Ref<vellum::display::Application> _app;
  SDL_Joystick* _controller = nullptr;
  bool _recordPending = false;
  bool _digest = false;
  std::string _debuggerFilter;
  Ref<kite::system::debug::KtDebugger> _debugger;
  vellum::core::WeakRef<com::corvanta::vexil::BattleModel> _digested;
  std::vector<std::string> _heard;
  int32_t _saves = 0;
  double _ms = 0;
  int64_t _now = 0;
  std::weak_ptr<kite::KtState> _lastState;
  std::weak_ptr<kite::KtState> _lastSub;
  std::weak_ptr<com::corvanta::vexil::AchievementPopup> _lastBanner;
  gameDrive::FrameTimes _times;
};

}  // namespace

int main(int argc, char** argv) {
  vellum::core::ArgReader reader = commandLine();
  // "--dismiss CLASS ID" and "--read CLASS ID" take two words: they reach the reader as one value "CLASS ID".
  std::vector<std::string> words(argv, argv + argc);
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "--") break;
    if ((words[i] == "--dismiss" || words[i] == "--read") && i + 2 < words.size() && words[i + 2] != "--" &&
        words[i + 2].rfind("--", 0) != 0) {
      words[i + 1] += " " + words[i + 2];
      words.erase(words.begin() + static_cast<std::ptrdiff_t>(i + 2));
    }
  }
  const std::vector<std::string> args(words.begin() + 1, words.end());
  if (const int code = reader.read(args); code >= 0) return code;
  // The drive never shows its window: without a display it runs on SDL's dummy video driver
  // unless the caller chose another.
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::vector<Step> steps;
  std::optional<std::pair<double, double>> screen;
  uint64_t seed = 1;
  for (const auto& given : reader.given()) {
    if (given.name == "--record" || given.name == "--digest" || given.name == "--debugger-filter")
      continue;
    if (given.name == "--seed") {
      const int n = frameCount(given.value);
      if (n < 0) return reader.refuse("--seed: \"" + given.value + "\" is not a whole number");
      seed = static_cast<uint64_t>(n);
      continue;
    }
    if (given.name == "--screen") {
      if (!(screen = screenSize(given.value)))
        return reader.refuse("--screen: \"" + given.value + "\" is not WxH");
      continue;
    }
    // Refused before the game opens a window.
    if (given.name == "--frames" && frameCount(given.value) < 0)
      return reader.refuse("--frames: \"" + given.value + "\" is not a number of frames");
    if (given.name == "--time-scale" && !timeScale(given.value))
      return reader.refuse("--time-scale: \"" + given.value + "\" is not a scale from 1/60 to 600");
    if (given.name == "--pad" &&
        SDL_GameControllerGetButtonFromString(given.value.c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
      return reader.refuse("--pad: no controller button is named \"" + given.value + "\"");
    if (given.name == "--stick" && !Driver::stickOf(given.value))
      return reader.refuse("--stick: \"" + given.value + "\" is not X,Y from -1 to 1");
    if (given.name == "--frame-table" && frameCount(given.value) < 0)
      return reader.refuse("--frame-table: \"" + given.value + "\" is not a number of frames");
    steps.push_back({given.name, given.value});
  }
  const std::vector<std::string>& gameArgs = reader.rest();
  vellum::core::Sys::setArgs(gameArgs, argv[0]);
  if (screen)
    com::corvanta::vexil::Main::setScreenSource(
        [size = *screen] { return vellum::geom::Point{size.first, size.second}; });
  // Every draw of the platform's source comes from the seed: the battle's and the recording's
  // seeds too, so two drives of the same steps play alike.
  auto engine = std::make_shared<std::mt19937_64>(seed);
  vellum::core::Random::setSource(
      [engine] { return static_cast<double>((*engine)() >> 11) * 0x1.0p-53; });
  return vellum::core::Error::runGuarded([&] {
    int64_t clock = 0;
    Driver* driver = nullptr;
    // The game's clock is the drive's: 1/60 s a frame, whatever the machine's speed.
    vellum::Lib::setTimerSource([&clock, &driver] { return driver ? driver->now() : clock; });
    ApplicationMain::config = ApplicationMain::gameConfig();
    Driver d(ApplicationMain::open(), reader.has("--record"), reader.has("--digest"),
             reader.value("--debugger-filter") ? *reader.value("--debugger-filter") : std::string());
    driver = &d;
    d.report();
    // The drive ends without the loop's quit: the saves still being written land first.
    const vellum::core::BackgroundWriter::FlushAtEnd flush;
    for (const Step& step : steps) {
      const int code = d.run(step);
      if (code >= 0) return code;
    }
    return 0;
  });
}
