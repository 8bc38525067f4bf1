/*
 * Holds the state the engine shares and passes requests on to the game object. Static
 * initialisation makes what needs no game; init then fills in the game, its size, the render mode
 * and the input managers, and until then calls that go through theGame throw. State switches and
 * game resets are not carried out here: they leave a mark on the game object. The framerate
 * setters keep its step length and accumulation cap in agreement. resetToStart undoes init, using
 * reset as its first stage, and overlap queries run one at a time through a quad tree.
 */
#include "kite/KtG.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/KtCamera.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/effects/postprocess/PostProcess.h"
#include "kite/input/KtSwipe.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/touch/KtTouchManager.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtQuadTree.h"
#include "kite/system/KtSplash.h"
#include "kite/system/KtVersion.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/BitmapLogFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/ConsoleFrontEnd.h"
#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/system/frontEnds/WatchFrontEnd.h"
#include "kite/system/scaleModes/RatioScaleMode.h"
#include "kite/tweens/KtTween.h"
#include "kite/util/KtCollision.h"
#include "kite/util/KtSave.h"
#include "kite/util/KtTimer.h"
#include "loom/Assets.h"
#include "loom/graphics/GL.h"
#include "loom/graphics/Renderer.h"
#include "loom/ui/Window.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/display/Application.h"
#include "vellum/display/OpenGLView.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/net/SharedObject.h"
#include "vellum/net/URLRequest.h"

namespace kite {

using namespace kite::system::frontEnds;
using kite::effects::postprocess::PostProcess;
using kite::input::mouse::KtMouse;
using kite::system::scaleModes::BaseScaleMode;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

// Definition order is initialisation order: the front ends first, the signals last.
bool KtG::autoPause = true;
bool KtG::fixedTimestep = true;
double KtG::timeScale = 1.0;
// A constinit reference is null before any dynamic initialiser runs, so code running earlier in
// start-up reads null here and not an unbuilt object.
constinit Ref<KtCamera> KtG::camera;
Ref<kite::system::KtVersion> KtG::VERSION = make<kite::system::KtVersion>(4, 1, 0);
constinit Ref<KtGame> KtG::game;
int32_t KtG::updateFramerate = 0;
int32_t KtG::drawFramerate = 0;
std::optional<KtRenderMethod> KtG::renderMethod;
bool KtG::renderBlit = false;
bool KtG::renderTile = false;
double KtG::elapsed = 0;
double KtG::maxElapsed = 0.1;
int32_t KtG::width = 0;
int32_t KtG::height = 0;
Ref<BaseScaleMode> KtG::scaleMode = make<kite::system::scaleModes::RatioScaleMode>(false);
// Has no area until reset() sizes it from width and height; init leaves it alone.
Ref<kite::math::KtRect> KtG::worldBounds = kite::math::KtRect::get(0, 0, 0, 0);
Ref<kite::util::KtSave> KtG::save = make<kite::util::KtSave>();
Ref<kite::math::KtRandom> KtG::random = make<kite::math::KtRandom>();
constinit Ref<KtMouse> KtG::mouse;
constinit Ref<kite::input::touch::KtTouchManager> KtG::touches;
std::vector<Ref<kite::input::KtSwipe>> KtG::swipes;
constinit Ref<kite::input::keyboard::KtKeyboard> KtG::keys;
constinit Ref<kite::input::gamepad::KtGamepadManager> KtG::gamepads;
Ref<InputFrontEnd> KtG::inputs = make<InputFrontEnd>();
Ref<ConsoleFrontEnd> KtG::console = make<ConsoleFrontEnd>();
Ref<LogFrontEnd> KtG::log = make<LogFrontEnd>();
Ref<BitmapLogFrontEnd> KtG::bitmapLog = make<BitmapLogFrontEnd>();
Ref<WatchFrontEnd> KtG::watch = make<WatchFrontEnd>();
Ref<DebuggerFrontEnd> KtG::debugger = make<DebuggerFrontEnd>();
constinit Ref<VCRFrontEnd> KtG::vcr;
Ref<BitmapFrontEnd> KtG::bitmap = make<BitmapFrontEnd>();
Ref<CameraFrontEnd> KtG::cameras = make<CameraFrontEnd>();
constinit Ref<PluginFrontEnd> KtG::plugins;
int32_t KtG::initialWidth = 0;
int32_t KtG::initialHeight = 0;
double KtG::initialZoom = 0;
constinit Ref<SoundFrontEnd> KtG::sound;
Ref<SignalFrontEnd> KtG::signals = make<SignalFrontEnd>();

namespace {

// Makes sizes and rates non-negative: -640 gives 640. The minimum is caught first because std::abs
// on it overflows, which is undefined.
int32_t absTruncated(int32_t v) {
  // |INT32_MIN| does not fit: it stays the largest size.
  return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                  : std::abs(v);
}

// Gives the requests below one common failure: the operation's name goes into the message, so a
// call made too early tells which one it was.
KtGame& theGame(const char* operation) {
  if (!KtG::game)
    throw Error(std::string("KtG.") + operation + " needs the game object: KtG.init has not run");
  return *KtG::game;
}

// The first window record's hardware flag and the stage window's renderer decide the render
// mode; a missing application or window counts as software rendering.
bool hardwareRequested() {
  auto app = vellum::Lib::get_application();
  if (!app) return false;
  const auto& windows = app->get_config().windows;
  // The empty test has to come first, since front() on an empty vector is undefined. An unset flag
  // counts as false.
  return !windows.empty() && windows.front().hardware.value_or(false);
}

// No value means there is no window or renderer to ask. An empty optional equals no renderer type,
// so initRenderMethod then stays with blitting.
std::optional<loom::graphics::RendererType> stageRendererType() {
  auto* stage = KtG::get_stage();
  auto window = stage ? stage->get_window() : nullptr;
  if (!window || !window->get_renderer()) return std::nullopt;
  return window->get_renderer()->get_type();
}

}  // namespace

// A null game is refused before any static changes. The stage must already exist, because its size
// is read here, and so must the game's input container, which the mouse is built on.
void KtG::init(KtGame* game_, int32_t width_, int32_t height_, double zoom) {
  if (!game_) throw Error("KtG.init needs a game object");
  game = game_->self<KtGame>();
  width = absTruncated(width_);
  height = absTruncated(height_);
  initRenderMethod();
  // Recorded before resizeGame below, because measuring in the scale mode starts from the initial
  // size and zoom.
  initialWidth = width;
  initialHeight = height;
  KtCamera::defaultZoom = zoom;
  initialZoom = zoom;
  auto* stage = get_stage();
  resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
  keys = inputs->add(make<kite::input::keyboard::KtKeyboard>());
  set_mouse(inputs->add(make<KtMouse>(game->_inputContainer.get())));
  touches = inputs->add(make<kite::input::touch::KtTouchManager>());
  gamepads = inputs->add(make<kite::input::gamepad::KtGamepadManager>());
  save->bind("kite");
  // These three stay null until this point, which is why reset() tests sound before using it.
  plugins = make<PluginFrontEnd>();
  vcr = make<VCRFrontEnd>();
  sound = make<SoundFrontEnd>();
}

// Blitting is the default; tiles need both the hardware flag and an OPENGL or CONSOLE renderer.
// With the flag set but no renderer present, the result is still BLITTING.
void KtG::initRenderMethod() {
  renderMethod = KtRenderMethod::BLITTING;
  if (hardwareRequested()) {
    auto type = stageRendererType();
    if (type == loom::graphics::RendererType::OPENGL ||
        type == loom::graphics::RendererType::CONSOLE)
      renderMethod = KtRenderMethod::DRAW_TILES;
  }
  // Both flags are derived from renderMethod, so a change of mode has to pass through here or the
  // three disagree. Objects take their pixel-perfect default from the same choice.
  renderBlit = renderMethod == KtRenderMethod::BLITTING;
  renderTile = renderMethod == KtRenderMethod::DRAW_TILES;
  KtObject::defaultPixelPerfectPosition = renderBlit;
}

// Leaves the game, its size, the framerates and the cameras as they are; resetToStart deals with
// those. The plain values repeat the definitions at the top, so a changed default must be changed
// in both places.
void KtG::reset() {
  random->resetInitialSeed();
  bitmap->clearCache();
  inputs->reset();
  if (sound) sound->destroy(true);
  autoPause = true;
  fixedTimestep = true;
  timeScale = 1.0;
  elapsed = 0;
  maxElapsed = 0.1;
  // Leaves a margin of 10 on each side: a width of 640 gives x from -10 to 650. Adding 20.0 makes
  // the sum a double, so a width near the int32_t maximum cannot overflow.
  worldBounds->set(-10, -10, width + 20.0, height + 20.0);
  worldDivisions = 6;
}

namespace {

// Built on first use: the registrations run from static initialisers in any order.
std::vector<void (*)()>& startResets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

// Hooks run in the order they were registered, and one registered twice runs twice. The list is
// not emptied afterwards, so it serves later resets too.
bool KtG::addStartReset(void (*reset)()) {
  startResets().push_back(reset);
  return true;
}

// reset() must come first: it still needs the sound object to destroy it, and the world bounds it
// computes from the old size are set back to zero further down.
void KtG::resetToStart() {
  reset();
  game = nullptr;
  keys = nullptr;
  mouse = nullptr;
  touches = nullptr;
  gamepads = nullptr;
  plugins = nullptr;
  vcr = nullptr;
  sound = nullptr;
  camera = nullptr;
  // With the list empty and mouse null, the next init registers its input managers afresh and
  // set_mouse takes its first-mouse branch.
  inputs->list.clear();
  inputs->resetOnStateSwitch = true;
  // Destroyed, not only dropped, while the render mode is still the one they were made in: a
  // tile-mode camera's batches otherwise outlive it, holding their graphics.
  for (const auto& c : *cameras->list)
    if (c) c->destroy();
  cameras->list->clear();
  // The default cameras are again the front end's own list, which has just been emptied.
  KtCamera::defaultCameras = cameras->list;
  KtCamera::defaultZoom = 1;
  swipes.clear();
  width = height = 0;
  initialWidth = initialHeight = 0;
  initialZoom = 0;
  updateFramerate = drawFramerate = 0;
  renderMethod.reset();
  renderBlit = renderTile = false;
  KtObject::defaultPixelPerfectPosition = false;
  worldBounds->set(0, 0, 0, 0);
  scaleMode = make<kite::system::scaleModes::RatioScaleMode>(false);
  // The bound store is dropped unwritten, as a new run would find it.
  save->destroy();
  // The new save is unbound; init binds it again.
  save = make<kite::util::KtSave>();
  vellum::net::SharedObject::resetRegistry();
  loom::Assets::reset();
  vellum::Assets::cache.clear();
  loom::graphics::GL::set_current(nullptr);
  kite::util::KtTimer::manager = nullptr;
  kite::tweens::KtTween::manager = nullptr;
  kite::system::KtSplash::nextState = nullptr;
  kite::system::KtSplash::mute = false;
  kite::addons::transition::KtTransitionableState::defaultTransIn = nullptr;
  kite::addons::transition::KtTransitionableState::defaultTransOut = nullptr;
  kite::addons::transition::KtTransitionableState::skipNextTransIn = false;
  kite::addons::transition::KtTransitionableState::skipNextTransOut = false;
  // The signal objects stay, as they are made once at static initialisation; their listeners are
  // removed. The braced list needs a single pointer type, so a signal of another type gets a line
  // of its own. A new signal must be added here by hand, or its listeners carry over into the next
  // run.
  auto& s = *signals;
  for (auto* sig : {s.stateSwitched.get(), s.preGameReset.get(), s.postGameReset.get(),
                    s.gameStarted.get(), s.preUpdate.get(), s.postUpdate.get(), s.preDraw.get(),
                    s.postDraw.get(), s.focusGained.get(), s.focusLost.get()})
    sig->removeAll();
  s.preStateCreate->removeAll();
  s.gameResized->removeAll();
  // Run last, so the hooks find the hub already back at its start values, with no game object.
  for (auto* put : startResets()) put();
}

// Takes the window's size, not the game's; what becomes of width and height is up to the scale
// mode.
void KtG::resizeGame(int32_t w, int32_t h) {
  scaleMode->onMeasure(w, h);
}

// Does nothing when there is no application or no window.
void KtG::resizeWindow(int32_t w, int32_t h) {
  auto app = vellum::Lib::get_application();
  auto window = app ? app->get_window() : nullptr;
  if (window) window->resize(w, h);
}

void KtG::resetGame() {
  theGame("resetGame")._resetGame = true;
}

// A refused request is dropped unless its state is final, in which case it is kept in _finalAsked
// and takes over the next request. Say A is current and refuses the final state F: F is
// remembered. A later request for B then asks A about F instead, and B is dropped. If A refuses
// once more, F is remembered again.
void KtG::switchState(const Ref<KtState>& nextState) {
  KtGame& g = theGame("switchState");
  // A final state the current one could not take at once (asked while it answered another
  // switch, its fade-out under way) is where the switch that fade-out ends in leads.
  Ref<KtState> next = g._finalAsked && g._finalAsked != g._state ? g._finalAsked : nextState;
  // Cleared before switchTo is asked, so the mark is used once. A mark equal to the current state
  // has already been reached, and it is cleared here without being followed.
  g._finalAsked = nullptr;
  // Without a current state (before the start) there is no one to ask.
  if (!g._state || g._state->switchTo(next))
    g._requestedState = next;
  else if (next && next->isFinal())
    g._finalAsked = next;
}

// The new instance is made from the class record without arguments, so nothing passed to the old
// one's constructor carries over. It goes through switchState, so the current state can still
// refuse. Without a current state the call does nothing.
void KtG::resetState() {
  KtGame& g = theGame("resetState");
  if (!g._state) return;
  auto fresh = vellum::core::cast<KtState>(g._state->getClass().create());
  if (!fresh)
    throw Error("KtG.resetState: " + g._state->getClass().name() + " cannot be made by name");
  switchState(fresh);
}

int32_t KtG::set_updateFramerate(int32_t framerate) {
  if (framerate == 0) throw Error("KtG.updateFramerate must not be 0: a step would last for ever");
  KtGame& g = theGame("updateFramerate");
  updateFramerate = framerate;
  // 60 steps per second give 16.67 ms, or 0.01667 s. The 1000.0 matters: integer division would
  // cut the step to 16 ms.
  g._stepMS = std::fabs(1000.0 / framerate);
  g._stepSeconds = g._stepMS / 1000.0;
  // The cap must hold at least one whole step: at 10 steps per second a cap of 32.3 ms is raised
  // to 100 ms. It is not lowered here, so after a return to a faster rate it stays high until
  // set_drawFramerate works it out again.
  if (g._maxAccumulation < g._stepMS) g._maxAccumulation = g._stepMS;
  return framerate;
}

int32_t KtG::set_drawFramerate(int32_t framerate) {
  if (framerate == 0) throw Error("KtG.drawFramerate must not be 0: no frame would ever be drawn");
  KtGame& g = theGame("drawFramerate");
  drawFramerate = absTruncated(framerate);
  if (auto* stage = g.get_stage()) stage->set_frameRate(drawFramerate);
  // Two frames' time less 1 ms: 60 frames per second give 32.3 ms. At high rates this falls below
  // a step, so the next line lifts it: 144 frames give 12.9 ms, raised to 16.67 ms when the engine
  // steps 60 times per second.
  g._maxAccumulation = 2000.0 / drawFramerate - 1;
  if (g._maxAccumulation < g._stepMS) g._maxAccumulation = g._stepMS;
  return framerate;
}

Ref<BaseScaleMode> KtG::set_scaleMode(const Ref<BaseScaleMode>& mode) {
  // Stored before onResize, so that any resizeGame it leads to measures with the new mode.
  scaleMode = mode;
  theGame("scaleMode").onResize(nullptr);
  return mode;
}

// The result is the mouse in use, which need not be the one passed in: if the replacement fails,
// the old mouse stays and is returned.
Ref<KtMouse> KtG::set_mouse(const Ref<KtMouse>& newMouse) {
  if (!mouse) {
    mouse = inputs->add(newMouse);
    return mouse;
  }
  if (inputs->replace(mouse, newMouse)) {
    // Holds on to the old mouse while the static moves to the new one, so that it is still there
    // to be destroyed.
    Ref<KtMouse> old = mouse;
    mouse = newMouse;
    old->destroy();
  }
  return mouse;
}

// Counts both full-screen states, although set_fullscreen asks for FULL_SCREEN alone.
bool KtG::get_fullscreen() {
  auto state = get_stage()->get_displayState();
  return state == vellum::display::StageDisplayState::FULL_SCREEN ||
         state == vellum::display::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

bool KtG::set_fullscreen(bool value) {
  get_stage()->set_displayState(value ? vellum::display::StageDisplayState::FULL_SCREEN
                                      : vellum::display::StageDisplayState::NORMAL);
  // Returns the value asked for, not the state the stage ended up in; get_fullscreen reads that.
  return value;
}

// Looked up at each call and not stored, so resetToStart has no stage to clear.
vellum::display::Stage* KtG::get_stage() {
  return vellum::Lib::get_current()->get_stage();
}

// Gives null before init where the requests above throw; overlap depends on this when it looks for
// a default first argument.
Ref<KtState> KtG::get_state() {
  return game ? game->_state : nullptr;
}

// The pattern is anchored, so a scheme further inside the text does not count. It is compiled
// once, on first use. An empty target means the same as the default, "_blank".
void KtG::openURL(const std::string& url, const std::string& target) {
  static const std::regex scheme("^https?://");
  std::string address = std::regex_search(url, scheme) ? url : "http://" + url;
  vellum::Lib::getURL(make<vellum::net::URLRequest>(address), target.empty() ? "_blank" : target);
}

Ref<PostProcess> KtG::addPostProcess(const Ref<PostProcess>& postProcess) {
  // Tested before theGame, so without shader support the pass comes back even when there is no
  // game object.
  if (vellum::display::OpenGLView::isSupported()) {
    KtGame& g = theGame("addPostProcess");
    // The pass that was last now feeds the new one. This must happen before push_back, while
    // back() is still the old last pass.
    if (!g.postProcesses.empty()) g.postProcesses.back()->set_to(postProcess.get());
    g.postProcessLayer->addChild(postProcess);
    g.postProcesses.push_back(postProcess);
  }
  return postProcess;
}

// A pass that is not in the list is left untouched. Removing B from A, B, C makes A feed C, and
// B's own target is then cleared so that it no longer points into the chain.
void KtG::removePostProcess(const Ref<PostProcess>& postProcess) {
  KtGame& g = theGame("removePostProcess");
  auto& list = g.postProcesses;
  auto it = std::find(list.begin(), list.end(), postProcess);
  if (it == list.end()) return;
  list.erase(it);
  chainPostProcesses();
  postProcess->set_to(nullptr);
  // The parent is checked because the pass may have been moved out of the layer since it was
  // added.
  if (postProcess->get_parent() == g.postProcessLayer.get())
    g.postProcessLayer->removeChild(postProcess);
}

// Rebuilds each link from the list order; the last pass gets a null target, as it has no
// successor.
void KtG::chainPostProcesses() {
  auto& list = theGame("chainPostProcesses").postProcesses;
  if (list.empty()) return;
  for (size_t i = 0; i + 1 < list.size(); ++i) list[i]->set_to(list[i + 1].get());
  list.back()->set_to(nullptr);
}

// ---- Overlap queries ---------------------------------------------------------------------

int32_t KtG::worldDivisions = 6;

namespace {

// True while a query runs. The quad tree keeps its settings in statics, so a second query started
// from a callback would disturb the first.
bool overlapRunning = false;

// What stands in for a missing first argument: the game object's current state; without a
// game object there is nothing to test.
Ref<KtBasic> currentState() {
  return KtG::get_state();
}

}  // namespace

bool KtG::overlap(const Ref<KtBasic>& objectOrGroup1, const Ref<KtBasic>& objectOrGroup2,
                  const OverlapNotify& notifyCallback, const OverlapProcess& processCallback) {
  using kite::system::KtQuadTree;
  if (overlapRunning) {
    throw vellum::core::Error("KtG.overlap: an overlap query cannot start inside another");
  }
  if (worldDivisions < 1) {
    throw vellum::core::Error("KtG.worldDivisions must be at least 1, not " +
                              std::to_string(worldDivisions));
  }
  Ref<KtBasic> first = objectOrGroup1 ? objectOrGroup1 : currentState();
  // Compared with the resolved first argument, so passing the current state as second with no
  // first also becomes a test of that state against itself. A null second is how the tree is told
  // so.
  Ref<KtBasic> second = objectOrGroup2 == first ? nullptr : objectOrGroup2;
  // A static of the tree class, written at each query so that a changed worldDivisions takes
  // effect at the next one.
  KtQuadTree::divisions = worldDivisions;
  const kite::math::KtRect& bounds = *worldBounds;
  Ref<KtQuadTree> tree = KtQuadTree::recycle(bounds.x, bounds.y, bounds.width, bounds.height);
  // The tree goes back to its cache also when a callback throws.
  struct Release {
    Ref<KtQuadTree>& tree;
    ~Release() {
      tree->destroy();
      overlapRunning = false;
    }
  } release{tree};
  // Set once the guard above exists: if a check or recycle throws earlier, the flag is still false
  // and later queries are not locked out.
  overlapRunning = true;
  tree->load(first, second, notifyCallback, processCallback);
  // The result is worked out before the guard's destructor gives the tree back.
  return tree->execute();
}

// Defaults, the nesting rule and the worldDivisions check are those of overlap, since the call
// goes straight there.
bool KtG::collide(const Ref<KtBasic>& objectOrGroup1, const Ref<KtBasic>& objectOrGroup2,
                  const OverlapNotify& notifyCallback) {
  return overlap(objectOrGroup1, objectOrGroup2, notifyCallback, &KtObject::separate);
}

// Goes to KtCollision without the quad tree set-up of overlap, and neither reads nor sets
// overlapRunning here.
bool KtG::pixelPerfectOverlap(const Ref<KtSprite>& sprite1, const Ref<KtSprite>& sprite2,
                              int32_t alphaTolerance, const Ref<KtCamera>& camera) {
  return kite::util::KtCollision::pixelPerfectCheck(sprite1, sprite2, alphaTolerance, camera);
}

}  // namespace kite
