#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loom::ui {

class Window;

// The system's mouse pointer.
class Mouse {
 public:
  // Moves the pointer to (x, y) inside `window`, or on the desktop when null. The application
  // hears of it as a pointer move at once (the system's own report of it follows later).
  // Without any window (a test, a tool) nothing moves: the warp is only recorded, so no run
  // moves the user's pointer.
  static void warp(int32_t x, int32_t y, Window* window = nullptr);
  // The latest recorded warps, oldest first (at most MAX_RECORDED); taking them empties it.
  static constexpr size_t MAX_RECORDED = 64;
  struct Warp {
    int32_t x;
    int32_t y;
  };
  static std::vector<Warp> takeRecordedWarps();
  static void show();
  static void hide();
  static bool get_visible();

 private:
  static bool _hidden;
  static std::vector<Warp> _recorded;
};

}  // namespace loom::ui
