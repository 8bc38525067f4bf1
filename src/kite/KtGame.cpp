/*
 * Starts the engine on a stage and then drives it from the stage's frame event: it measures the
 * time, runs the steps that are due and draws. init only prepares the fields and the hub; the rest
 * of the start waits for create, because that part needs a stage. A step carries out a requested
 * reset, then a requested recording or replay, then update, which makes a pending state switch
 * before it updates the state. Requests are plain flags and references, such as _resetGame and
 * _requestedState, that stay set until a step gets to them.
 */
#include "kite/KtGame.h"

#include <algorithm>
#include <memory>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/effects/postprocess/PostProcess.h"
#include "kite/graphics/tile/KtTilesheet.h"
#include "kite/math/KtRandom.h"
#include "kite/system/KtSplash.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/system/replay/KtReplay.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/system/ui/KtFocusLostScreen.h"
#include "kite/util/KtArrayUtil.h"
#include "vellum/Assets.h"
#include "loom/app/Application.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Random.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/OpenGLView.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"
#include "vellum/events/FocusEvent.h"

namespace kite {

using kite::system::KtSplash;
using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::Event;
using Listener = Callable<void(Event&)>;

int32_t KtGame::systemTimer() {
  return vellum::Lib::getTimer();
}

void KtGame::init(int32_t gameWidth, int32_t gameHeight, StateClass initialState, double zoom,
                  int32_t updateFramerate, int32_t drawFramerate, bool skipSplash,
                  bool startFullscreen) {
  postProcesses.clear();
  postProcessLayer = make<vellum::display::Sprite>();
  _customFocusLostScreen = &kite::system::ui::KtFocusLostScreen::staticClass();
  getTimer = &KtGame::systemTimer;
  vellum::display::Sprite::init();
  _startFullscreen = startFullscreen;
  // The hub hands the input container to the mouse during init.
  _inputContainer = make<vellum::display::Sprite>();
  auto* stage = KtG::get_stage();
  // Filled in before the hub is initialised, so the hub gets the real size. The two are handled
  // apart: a width of 0 with a height of 480 takes only the width from the stage.
  if (gameWidth == 0) gameWidth = stage->get_stageWidth();
  if (gameHeight == 0) gameHeight = stage->get_stageHeight();
  KtG::init(this, gameWidth, gameHeight, zoom);
  KtG::set_updateFramerate(updateFramerate);
  KtG::set_drawFramerate(drawFramerate);
  // The first frame event runs a step at once.
  _accumulator = _stepMS;
  _skipSplash = skipSplash;
  _replay = make<kite::system::replay::KtReplay>();
  _initialState = initialState ? initialState : &KtState::staticClass();
  addEventListener(Event::ADDED_TO_STAGE, Listener::bind(this, &KtGame::create));
}

void KtGame::setFilters(const Ref<vellum::filters::FilterList>& filters) {
  _filters = filters;
}

void KtGame::create(Event& /*event*/) {
  auto* stage = get_stage();
  if (!stage) return;
  // Removing the listener keeps a later return to the stage from starting the game again. It comes
  // after the stage test, so a call without a stage leaves the game waiting.
  removeEventListener(Event::ADDED_TO_STAGE, Listener::bind(this, &KtGame::create));
  // The first frame event measures from this reading, so time spent waiting for the stage is not
  // counted. The time the first state's create takes below is.
  _total = getTimer();
  KtG::set_fullscreen(_startFullscreen);
  stage->set_scaleMode(vellum::display::StageScaleMode::NO_SCALE);
  stage->set_align(vellum::display::StageAlign::TOP_LEFT);
  stage->set_frameRate(KtG::drawFramerate);
  addChild(_inputContainer);
  if (vellum::display::OpenGLView::isSupported()) addChild(postProcessLayer);
  _focusLostScreen =
      vellum::core::cast<kite::system::ui::KtFocusLostScreen>(_customFocusLostScreen->create());
  // A wrong class is noticed only here, once an instance exists. The throw comes before any stage
  // listener is added, so no frame runs on a half-started game.
  if (!_focusLostScreen)
    throw vellum::core::Error("The focus-lost screen class " + _customFocusLostScreen->name() +
                              " does not make a KtFocusLostScreen");
  addChild(_focusLostScreen);
  stage->addEventListener(vellum::events::FocusEvent::FOCUS_OUT,
                          Listener::bind(this, &KtGame::onFocusLost));
  stage->addEventListener(vellum::events::FocusEvent::FOCUS_IN,
                          Listener::bind(this, &KtGame::onFocus));
  // The first state's create runs here, before any frame.
  resetGame();
  // Called directly because update returns at once while there is no current state, so a step
  // could never make the first switch.
  switchState();
  stage->addEventListener(Event::ENTER_FRAME, Listener::bind(this, &KtGame::onEnterFrame));
  stage->addEventListener(Event::RESIZE, Listener::bind(this, &KtGame::onResizeEvent));
  // Comes after the switch so that the first state is told the size too.
  resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
  vellum::Assets::addEventListener(
      Event::CHANGE,
      Listener::bind(KtG::bitmap, &kite::system::frontEnds::BitmapFrontEnd::onAssetsReload));
}

void KtGame::onFocus(Event& /*event*/) {
  _lostFocus = false;
  KtG::signals->focusGained->dispatch();
  if (_state) _state->onFocus();
  // The flag, the signal and the state's own handler work with or without auto-pause. What follows
  // undoes the matching half of onFocusLost and is needed only when that half pauses the game.
  if (!KtG::autoPause) return;
  if (_focusLostScreen) _focusLostScreen->set_visible(false);
  if (auto* stage = get_stage()) stage->set_frameRate(KtG::drawFramerate);
  KtG::sound->onFocus();
  KtG::inputs->onFocus();
}

void KtGame::onFocusLost(Event& /*event*/) {
  _lostFocus = true;
  KtG::signals->focusLost->dispatch();
  if (_state) _state->onFocusLost();
  if (!KtG::autoPause) return;
  if (_focusLostScreen) _focusLostScreen->set_visible(true);
  if (auto* stage = get_stage()) stage->set_frameRate(focusLostFramerate);
  KtG::sound->onFocusLost();
  KtG::inputs->onFocusLost();
}

void KtGame::onResize(Event* /*event*/) {
  auto* stage = KtG::get_stage();
  int32_t w = stage->get_stageWidth();
  int32_t h = stage->get_stageHeight();
  if (KtG::renderTile) KtG::bitmap->onContext();
  resizeGame(w, h);
}

void KtGame::resizeGame(int32_t width, int32_t height) {
  // The scale mode measures first, so the state, the signal's listeners and the cameras are told
  // of a size it has already taken in.
  KtG::scaleMode->onMeasure(width, height);
  if (_state) _state->onResize(width, height);
  KtG::signals->gameResized->dispatch(width, height);
  KtG::cameras->resize();
  if (_focusLostScreen) _focusLostScreen->draw();
  for (size_t i = 0; i < postProcesses.size(); ++i) postProcesses[i]->rebuild();
}

void KtGame::onEnterFrame(Event& /*event*/) {
  // With _total at 2147483640 and a wrapped reading of -2147483640, the unsigned subtraction below
  // gives 16 ms.
  ticks = getTimer();
  // The clock wraps at 32 bits; the difference of two readings does not.
  _elapsedMS = static_cast<double>(
      static_cast<int32_t>(static_cast<uint32_t>(ticks) - static_cast<uint32_t>(_total)));
  // Moved on before the early returns below, so time spent paused or without focus is not made up
  // for afterwards.
  _total = ticks;

  if (_lostFocus && KtG::autoPause) return;
  auto& vcr = *KtG::vcr;
  // A requested single step is used up by this frame, which then runs as usual; the next one is
  // held again.
  if (vcr.paused) {
    if (vcr.stepRequested)
      vcr.stepRequested = false;
    else if (_state == _requestedState)
      return;  // a pending switch is never held back by the pause
  }

  if (KtG::fixedTimestep) {
    _accumulator = std::min(_accumulator + _elapsedMS, _maxAccumulation);
    bool stepped = false;
    // What is left over waits for the next frame. With _stepMS at 16, 10 in the accumulator and 40
    // ms elapsed, the 50 gives three steps and leaves 2.
    while (_accumulator >= _stepMS) {
      step();
      stepped = true;
      _accumulator -= _stepMS;
    }
    // A tap pressed and released around a frame without a step still reaches a step.
    if (!stepped)
      if (auto* app = loom::app::Application::current()) app->keepTapsForTheNextStep();
  } else {
    // One step for each frame, of varying length: update then takes its time from _elapsedMS.
    step();
  }
  draw();
}

// The game keeps the class, not an instance, so each reset starts from a newly made state.
Ref<KtState> KtGame::makeInitialState() const {
  auto state = vellum::core::cast<KtState>(_initialState->create());
  if (!state)
    throw vellum::core::Error("The initial state class " + _initialState->name() +
                              " does not make a KtState");
  return state;
}

// Only chooses the requested state. The old one stays current until switchState, which update
// normally reaches later in the same step.
void KtGame::resetGame() {
  KtG::signals->preGameReset->dispatch();
  _finalAsked = nullptr;
  // The splash gets the initial state's class to go on to, and _skipSplash is set so that later
  // resets go straight to that state. While KtSplash::nextState is still set, a reset does not
  // mark the game as just started.
  if (!_skipSplash && !KtSplash::nextState) {
    KtSplash::nextState = _initialState;
    _requestedState = make<KtSplash>();
    _skipSplash = true;
  } else {
    _requestedState = makeInitialState();
    if (!KtSplash::nextState) _gameJustStarted = true;
  }
  KtG::reset();
  KtG::signals->postGameReset->dispatch();
}

// The shared subsystems are cleared while the old state still exists; then it is destroyed and the
// new one is made current before its create runs. If create requests yet another state, that
// switch waits for a later update.
void KtGame::switchState() {
  KtG::bitmap->clearCache();
  KtG::cameras->reset();
  KtG::inputs->onStateSwitch();
  KtG::sound->destroy();
  KtG::signals->stateSwitched->dispatch();
  kite::math::KtRandom::updateStateSeed();
  if (_state) {
    // The extra reference keeps the old state alive until its destroy returns, whatever happens to
    // _state meanwhile.
    Ref<KtState> old = _state;
    old->destroy();
  }
  _state = _requestedState;
  if (_finalAsked == _state) _finalAsked = nullptr;
  KtG::signals->preStateCreate->dispatch(_state);
  Ref<KtState> state = _state;
  state->create();
  vellum::Assets::screenOpened();
  // Announced after create, so listeners find the first state already built.
  if (_gameJustStarted) gameStart();
}

void KtGame::gameStart() {
  KtG::signals->gameStarted->dispatch();
  _gameJustStarted = false;
}

void KtGame::step() {
  // The flag is cleared after the reset, so asking again from one of the reset's signals does not
  // cause a second one.
  if (_resetGame) {
    resetGame();
    _resetGame = false;
  }
  handleReplayRequests();
  // Live, the window's press and release reach the stage before the step.
  if (replaying) _replay->dispatchMouseEdges();
  update();
}

bool KtGame::_sharedRandomSeeded = false;

namespace {
// A hub reset to its start ends any recording or replay, and with it the seeded stream.
const bool sharedRandomReset = KtG::addStartReset([] { KtGame::releaseSharedRandom(); });
}  // namespace

void KtGame::seedSharedRandom(int32_t seed) {
  // The general fraction drives screens' effects and choices outside KtG::random; a recording
  // and its playback draw the same fractions only when both start it from the same seed.
  _sharedRandomSeeded = true;
  // The cast through uint32_t keeps a negative seed from being sign-extended: -1 becomes
  // 4294967295. The counter is shared through a pointer, so copies of the callable continue one
  // stream instead of each repeating it.
  auto state = std::make_shared<uint64_t>(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
  vellum::core::Random::setSource([state] {
    // splitmix64: every seed, 0 included, gives a full-period stream.
    uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, so the result is at least 0 and always below 1; a
    // shifted value of 2 to the 52nd gives 0.5.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  });
}

void KtGame::releaseSharedRandom() {
  if (!_sharedRandomSeeded) return;
  _sharedRandomSeeded = false;
  vellum::core::Random::setSource(nullptr);
}

void KtGame::handleReplayRequests() {
  // When both are requested, the recording goes first and the replay request stays set for a later
  // step.
  if (_recordingRequested) {
    _recordingRequested = false;
    _replay->create(kite::math::KtRandom::getRecordingSeed());
    // A whole-game reset earlier in this step drew a new initial seed; the recording runs from
    // the seed it is saved with, as its playback will.
    seedSharedRandom(KtG::random->set_initialSeed(_replay->seed));
    recording = true;
  } else if (_replayRequested) {
    _replayRequested = false;
    _replay->rewind();
    seedSharedRandom(KtG::random->set_initialSeed(_replay->seed));
    replaying = true;
  }
}

void KtGame::update() {
  if (!_state || !_state->active || !_state->exists) return;
  if (_requestedState != _state) {
    switchState();
    // The new screen is first shown by the next frame: this one has built it.
    if (auto* app = loom::app::Application::current()) app->holdPicture();
  }
  KtG::signals->preUpdate->dispatch();
  if (KtG::fixedTimestep) {
    KtG::elapsed = KtG::timeScale * _stepSeconds;
  } else {
    // The cap is scaled like the time itself. With 500 ms elapsed, a timeScale of 0.5 and a
    // maxElapsed of 0.1, the 0.25 s is cut to 0.05 s.
    KtG::elapsed = KtG::timeScale * _elapsedMS / 1000.0;
    if (KtG::elapsed > KtG::maxElapsed * KtG::timeScale)
      KtG::elapsed = KtG::maxElapsed * KtG::timeScale;
  }
  // Input comes before the state's update, so the state acts on this step's input.
  updateInput();
  if (!postProcesses.empty()) postProcesses.front()->update(KtG::elapsed);
  KtG::sound->update(KtG::elapsed);
  KtG::plugins->update(KtG::elapsed);
  Ref<KtState> state = _state;
  state->tryUpdate(KtG::elapsed);
  KtG::cameras->update(KtG::elapsed);
  KtG::signals->postUpdate->dispatch();
  // Swipes last for one step: the state has seen them by now.
  kite::util::KtArrayUtil::clearArray(KtG::swipes);
  set_filters(filtersEnabled ? _filters : nullptr);
}

void KtGame::updateInput() {
  if (replaying) {
    _replay->playNextFrame();
    auto& vcr = *KtG::vcr;
    if (vcr.timeout > 0) {
      // Counted in steps, not in real time: a timeout of 100 with _stepMS at 16 runs out on the
      // seventh step.
      vcr.timeout -= _stepMS;
      if (vcr.timeout <= 0) {
        if (vcr.replayCallback) {
          // Taken out of the field before the call, so it runs once and may itself set a new
          // callback.
          auto callback = vcr.replayCallback;
          vcr.replayCallback = nullptr;
          callback();
        } else {
          vcr.stopReplay();
        }
      }
    }
    // Tested again because the timeout above may already have ended the replay.
    if (replaying && _replay->finished) {
      vcr.stopReplay();
      if (vcr.replayCallback) {
        auto callback = vcr.replayCallback;
        vcr.replayCallback = nullptr;
        callback();
      }
    }
  } else {
    KtG::inputs->update();
  }
  // Recorded after the input was updated, so the frame holds what this step's state is about to
  // see.
  if (recording) _replay->recordFrame();
}

void KtGame::draw() {
  if (!_state || !_state->visible || !_state->exists) return;
  KtG::signals->preDraw->dispatch();
  if (KtG::renderTile) kite::graphics::tile::KtTilesheet::_DRAWCALLS = 0;
  if (!postProcesses.empty()) postProcesses.front()->capture();
  KtG::cameras->lock();
  KtG::plugins->draw();
  // Holds the state until its draw returns, even if the current state is replaced meanwhile.
  Ref<KtState> state = _state;
  state->draw();
  // In tile mode the cameras render once the state has drawn, and still between lock and unlock.
  if (KtG::renderTile) KtG::cameras->render();
  KtG::cameras->unlock();
  KtG::signals->postDraw->dispatch();
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::KtGame, "kite.KtGame", vellum::display::Sprite) {
  using kite::KtGame;
  c.field("focusLostFramerate", &KtGame::focusLostFramerate)
      .field("replaying", &KtGame::replaying)
      .field("recording", &KtGame::recording)
      .field("ticks", &KtGame::ticks)
      .field("filtersEnabled", &KtGame::filtersEnabled);
}
