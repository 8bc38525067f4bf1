#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace kite::system::frontEnds {

// The replay controls as the game object reads and writes them: pausing, single steps, the
// replay's timeout and its end callback, and starting a recording. Replays loaded from the
// debugger come with the full controls.
class VCRFrontEnd : public vellum::core::Object {
 public:
  bool paused = false;
  // One frame may run while paused; the game object clears it.
  bool stepRequested = false;
  // Milliseconds left of a replay with a time limit; 0 for none.
  double timeout = 0;
  // Called once, and cleared, when a replay ends or times out.
  vellum::core::Callable<void()> replayCallback;
  // Keys that cancel a running replay; none in this game.
  std::vector<int32_t> cancelKeys;

  // Ends the replay: the game stops replaying, the inputs are reset and enabled again.
  void stopReplay();
  // A cancel key or click during a replay: the replay's callback when it has one (which then
  // decides what happens), else stopReplay.
  void cancelReplay();
  void pause();
  void resume();
  // Records the input from the next step on, from a fixed seed: with `wholeGame` the game
  // restarts (the generator's initial seed), otherwise only the current state does (the seed
  // it started with). The input devices stay enabled.
  virtual void startRecording(bool wholeGame = true);
};

}  // namespace kite::system::frontEnds
