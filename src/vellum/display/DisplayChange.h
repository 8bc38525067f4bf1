#pragma once

namespace vellum::display {

// Whether anything drawn may have changed since the loop last composed the windows. Every
// setter that changes what a display object, its bitmap data, graphics or text draws marks it;
// the loop reads it once a frame, composes and presents only when it is set, and clears it
// after. A mark too many costs one compose; a mark missed shows a stale picture, so code in
// doubt marks. Process-wide, not per stage: an object off the stage may be drawn into a bitmap
// that is on one.
class DisplayChange {
 public:
  static void mark() { _marked = true; }
  static bool marked() { return _marked; }
  // After a compose: clears the mark, but for what the compose asked to see again.
  static void clear() {
    _marked = _again;
    _again = false;
  }
  // From inside a compose: what it drew may change unseen (a filter list or a filter's values
  // are plain data), so the next frame composes too.
  static void markNextFrame() { _again = true; }
  // For a new loop: its first frame composes, and what was asked of a frame before it (a
  // filtered object drawn into a bitmap outside any loop asks too) does not carry over.
  static void reset() {
    _marked = true;
    _again = false;
  }

 private:
  static inline bool _marked = true;
  static inline bool _again = false;
};

}  // namespace vellum::display
