#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

union SDL_Event;

namespace loom::app {

// Keeps a tap from falling inside one frame. A key, mouse button or finger released in the
// same frame as it was pressed has its release held back to the next frame, so the frame
// sees it pressed and the next one released; what follows a held event of the same input
// (for the mouse any mouse event, for the keyboard any key or text event, so each keeps
// its order) waits behind it.
// Events that are no press or release pass straight through.
class TapHold {
 public:
  TapHold();
  ~TapHold();
  TapHold(const TapHold&) = delete;
  TapHold& operator=(const TapHold&) = delete;

  // True when the event is to be handled now; false when it was kept for the next frame.
  bool admit(const SDL_Event& event);
  // Ends the frame: its presses are forgotten and the events kept fall due.
  void endFrame();
  // Takes the oldest event due into `out`; false when none is left. Each is to be offered
  // to admit again, so a press among them makes its own release wait once more.
  bool nextDue(SDL_Event& out);
  void clear();

 private:
  // An input (kind, which) as the frame's presses and holds name it.
  using Input = std::pair<int32_t, int64_t>;

  std::vector<SDL_Event> _held;
  std::vector<SDL_Event> _due;
  size_t _dueNext = 0;
  std::vector<Input> _pressed;  // pressed in this frame
  std::vector<Input> _holding;  // inputs whose events wait for the next frame
};

}  // namespace loom::app
