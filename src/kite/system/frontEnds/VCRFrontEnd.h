#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace vellum::events {
class Event;
}

namespace kite {
class KtState;
}

namespace kite::system::frontEnds {

// The replay controls: requests for recordings and replays, which the game object carries out
// at the start of its next step, pausing, and the settings of a running replay that the game
// object and the input devices read (cancel keys, time limit, end callback).
class VCRFrontEnd : public vellum::core::Object {
 public:
  // Called once, and cleared, when a replay is cancelled, times out or runs out of records.
  vellum::core::Callable<void()> replayCallback;
  // Keys that cancel a running replay; empty for none.
  std::vector<int32_t> cancelKeys;
  // Milliseconds left of a replay with a time limit; 0 for none.
  double timeout = 0;
  bool paused = false;
  // One frame may run while paused; the game object clears it.
  bool stepRequested = false;

  // Shows the system cursor while paused when the engine draws its own.
  virtual void pause();
  virtual void resume();
  // Plays the current replay again: the current state only, unless `wholeGame`.
  virtual void restartReplay(bool wholeGame = false);
  // Loads `text` (KtReplay::load: a text past its caps raises Error naming `source`, and then
  // nothing is reset or requested), resets the game (or switches to `state`), stores the
  // settings, requests the replay and disables the real input.
  virtual void loadReplay(std::string_view text, const vellum::core::Ref<KtState>& state = nullptr,
                          std::vector<int32_t> cancelKeys = {},
                          double timeLimitSeconds = 0,
                          vellum::core::Callable<void()> callback = nullptr,
                          std::string_view source = "replay text");
  // Resets the game (or restarts the state) and requests the held replay again when it has
  // records; the settings and the devices' enabled flags stay.
  virtual void reloadReplay(bool wholeGame = true);
  // Ends the replay: the game stops replaying, the inputs are reset and enabled again. The
  // callback, the cancel keys and the time limit stay.
  virtual void stopReplay();
  // A cancel key or click during a replay: the replay's callback when it has one (which then
  // decides what happens), else stopReplay.
  virtual void cancelReplay();
  // Records the input from the next step on, from a fixed seed: with `wholeGame` the game
  // restarts (the generator's initial seed), otherwise only the current state does (the seed
  // it started with). The input devices stay enabled.
  virtual void startRecording(bool wholeGame = true);
  // Ends the recording and returns its text; none when no step had input. The argument has no
  // effect. The recording stays held, so reloadReplay can play it.
  virtual std::optional<std::string> stopRecording(bool unused = false);
  // File dialog hooks: no dialog is ever opened, so they do nothing.
  virtual void onOpen();
  virtual void destroy();
  virtual void onOpenSelect(vellum::events::Event* event);
  virtual void onOpenComplete(vellum::events::Event* event);
  virtual void onOpenCancel(vellum::events::Event* event);
  virtual void onOpenError(vellum::events::Event* event);
  virtual void onSaveComplete(vellum::events::Event* event);
  virtual void onSaveCancel(vellum::events::Event* event);
  virtual void onSaveError(vellum::events::Event* event);
};

}  // namespace kite::system::frontEnds
