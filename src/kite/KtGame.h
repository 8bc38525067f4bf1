#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/display/Sprite.h"
#include "vellum/filters/BitmapFilter.h"

namespace vellum::core {
class ClassInfo;
}
namespace vellum::events {
class Event;
}
namespace kite::effects::postprocess {
class PostProcess;
}
namespace kite::system::replay {
class KtReplay;
}
namespace kite::system::ui {
class KtFocusLostScreen;
}

namespace kite {

class KtState;

// The engine's game object: the display object that holds everything the engine shows, owns
// the current state and runs the frame loop. On every frame event it adds the time since the
// last one to an accumulator (capped, so a late frame slows the game instead of making it
// catch up), runs fixed steps of one update period while the accumulator holds one, and draws
// once. State switches and game resets are requests carried out at the start of a later step.
//
// Its fields are the engine's: the hub, the splash screen and the replay controls read and
// write them, so they are public.
class KtGame : public vellum::display::Sprite {
  VELLUM_CLASS(KtGame)
 public:
  // A class whose instances are states made with no arguments.
  using StateClass = const vellum::core::ClassInfo*;

  // A width or height of 0 is the stage's. Without an initial state the game starts a plain
  // KtState. The game waits for "addedToStage" to start.
  void init(int32_t gameWidth = 0, int32_t gameHeight = 0, StateClass initialState = nullptr,
            double zoom = 1, int32_t updateFramerate = 60, int32_t drawFramerate = 60,
            bool skipSplash = false, bool startFullscreen = false);

  // The stage frame rate while the focus is lost with auto-pause on.
  int32_t focusLostFramerate = 10;
  bool replaying = false;
  bool recording = false;
  // Clock reading of the current frame event.
  int32_t ticks = 0;
  bool filtersEnabled = true;
  // Whether a resting pointer lights the button it stands on (KtTypedButtonBase). The game turns
  // it off while a hand other than the pointer shows what a press would press (the keys' or a
  // pad's) and the pointer stands on none of it: two widgets lit at once told two answers. A
  // press is never held back. Each game object starts with it on.
  bool pointerLights = true;
  // The next state switch is the first of a (re)started game and ends with gameStart.
  bool _gameJustStarted = false;
  StateClass _initialState = nullptr;
  vellum::core::Ref<KtState> _state;
  // Clock reading of the previous frame event.
  int32_t _total = 0;
  double _accumulator = 0;
  double _elapsedMS = 0;
  double _stepMS = 0;
  double _stepSeconds = 0;
  double _maxAccumulation = 0;
  bool _lostFocus = false;
  vellum::core::Ref<vellum::filters::FilterList> _filters;
  vellum::core::Ref<kite::system::ui::KtFocusLostScreen> _focusLostScreen;
  // Receives the mouse's cursor; the cameras' display objects go below it.
  vellum::core::Ref<vellum::display::Sprite> _inputContainer;
  // A class whose instances are focus-lost screens (KtFocusLostScreen or derived).
  const vellum::core::ClassInfo* _customFocusLostScreen = nullptr;
  // When false, the first game reset shows the splash screen.
  bool _skipSplash = false;
  bool _startFullscreen = false;
  // Differs from _state while a switch is pending.
  vellum::core::Ref<KtState> _requestedState;
  // A final state the current one refused at once, for its next switch (KtState::isFinal).
  vellum::core::Ref<KtState> _finalAsked;
  bool _resetGame = false;
  vellum::core::Ref<kite::system::replay::KtReplay> _replay;
  bool _replayRequested = false;
  bool _recordingRequested = false;
  vellum::core::Ref<vellum::display::Sprite> postProcessLayer;
  std::vector<vellum::core::Ref<kite::effects::postprocess::PostProcess>> postProcesses;
  // The frame loop's clock in milliseconds; the platform's timer unless replaced.
  vellum::core::Callable<int32_t()> getTimer;

  // Applied to the game object at the end of the next update.
  virtual void setFilters(const vellum::core::Ref<vellum::filters::FilterList>& filters);
  // "addedToStage": starts the game, once.
  virtual void create(vellum::events::Event& event);
  virtual void onFocus(vellum::events::Event& event);
  virtual void onFocusLost(vellum::events::Event& event);
  // The stage was resized; none when a new scale mode asks for a new measure.
  virtual void onResize(vellum::events::Event* event);
  virtual void resizeGame(int32_t width, int32_t height);
  virtual void onEnterFrame(vellum::events::Event& event);
  virtual void resetGame();
  // Makes the requested state the current one.
  virtual void switchState();
  virtual void gameStart();
  virtual void step();
  virtual void handleReplayRequests();
  // Gives the general random fraction a stream fixed by `seed`, for recordings and replays.
  static void seedSharedRandom(int32_t seed);
  // Puts the system's stream back after a recording or replay; a source set by anyone else
  // stays.
  static void releaseSharedRandom();
  static bool _sharedRandomSeeded;
  virtual void update();
  virtual void updateInput();
  virtual void draw();

  // The platform's millisecond timer, the default of getTimer.
  static int32_t systemTimer();

 private:
  void onResizeEvent(vellum::events::Event& event) { onResize(&event); }
  vellum::core::Ref<KtState> makeInitialState() const;
};

}  // namespace kite
