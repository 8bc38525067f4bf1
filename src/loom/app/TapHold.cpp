/*
 * Sorts events by the input they belong to and delays those that would end a press within its own
 * frame. They enter through admit, which passes or queues them; endFrame moves the queue to the
 * due list, and nextDue hands that out, oldest first, for another round through admit. The pressed
 * and holding lists describe the current frame alone.
 */
#include "loom/app/TapHold.h"

#include <SDL.h>

#include <algorithm>

namespace loom::app {

namespace {

enum Kind : int32_t { NONE, KEY, MOUSE, MOUSE_BUTTON, FINGER };

// What the event does to which input, and the input its order is kept with.
struct Meaning {
  std::pair<int32_t, int64_t> input{NONE, 0};
  // A group of kind NONE, the default, means no order has to be kept, and admit lets the event
  // through at once.
  std::pair<int32_t, int64_t> group{NONE, 0};
  bool press = false;
  bool release = false;
};

Meaning meaningOf(const SDL_Event& e) {
  Meaning m;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Injected events may carry the key symbol alone.
      const int64_t code = e.key.keysym.scancode != SDL_SCANCODE_UNKNOWN
                               ? int64_t{e.key.keysym.scancode}
                               : (int64_t{1} << 32) | static_cast<uint32_t>(e.key.keysym.sym);
      // Keys keep their order among each other, so typed letters never swap.
      m.input = {KEY, code};
      m.group = {KEY, 0};
      m.press = e.type == SDL_KEYDOWN;
      m.release = !m.press;
      return m;
    }
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      m.group = {KEY, 0};
      return m;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return m;
      m.input = {MOUSE_BUTTON, e.button.button};
      m.group = {MOUSE, 0};
      m.press = e.type == SDL_MOUSEBUTTONDOWN;
      m.release = !m.press;
      return m;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) m.group = {MOUSE, 0};
      return m;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) m.group = {MOUSE, 0};
      return m;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return m;
      m.input = m.group = {FINGER, static_cast<int64_t>(e.tfinger.fingerId)};
      m.press = e.type == SDL_FINGERDOWN;
      m.release = e.type == SDL_FINGERUP;
      return m;
    default:
      return m;
  }
}

template <typename List, typename T>
bool contains(const List& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

TapHold::TapHold() = default;
TapHold::~TapHold() = default;

bool TapHold::admit(const SDL_Event& event) {
  const Meaning m = meaningOf(event);
  if (m.group.first == NONE) return true;
  // With A down, A up, B down in one frame, A up is held and marks the keyboard group, so B down
  // waits behind it although B itself was free.
  if (contains(_holding, m.group) || (m.release && contains(_pressed, m.input))) {
    _held.push_back(event);
    if (!contains(_holding, m.group)) _holding.push_back(m.group);
    return false;
  }
  // A press that was held is not recorded until the frame that admits it.
  if (m.press) _pressed.push_back(m.input);
  return true;
}

void TapHold::endFrame() {
  _pressed.clear();
  _holding.clear();
  _due.insert(_due.end(), _held.begin(), _held.end());
  _held.clear();
}

bool TapHold::nextDue(SDL_Event& out) {
  // Offering a due event to admit can only add to _held, so draining this list comes to an end
  // within the frame.
  if (_dueNext >= _due.size()) {
    _due.clear();
    _dueNext = 0;
    return false;
  }
  out = _due[_dueNext++];
  return true;
}

void TapHold::clear() {
  _held.clear();
  _due.clear();
  _dueNext = 0;
  _pressed.clear();
  _holding.clear();
}

}  // namespace loom::app
