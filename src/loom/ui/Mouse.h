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
  // Without any window (a test, a tool) nothing moves, so no run moves the user's pointer.
  // Every warp is recorded, as the point asked for.
  static void warp(int32_t x, int32_t y, Window* window = nullptr);
  // The latest recorded warps, oldest first (at most MAX_RECORDED); taking them empties it.
  static constexpr size_t MAX_RECORDED = 64;
  struct Warp {
    int32_t x;
    int32_t y;
  };
  static std::vector<Warp> takeRecordedWarps();
  // Whether a pointer move the system reports at (x, y) in `window` is its late report of a
  // warp made here in the last second (dropped then, with every older one): a move the game
  // made itself is no player's, and a stale one would take the pointer back.
  static bool takeWarpEcho(const Window* window, int32_t x, int32_t y);
  // A warp to (x, y) in `window` whose report is to come (warp notes its own into a window the
  // system reports to); at most MAX_ECHOES wait, the oldest going first.
  static void expectWarpEcho(const Window* window, int32_t x, int32_t y);
  static constexpr size_t MAX_ECHOES = 16;
  static void show();
  static void hide();
  static bool get_visible();

 private:
  static void moveTo(int32_t x, int32_t y, Window* window);
  static bool _hidden;
  static std::vector<Warp> _recorded;
  // Warps into a window whose report has not come yet, oldest first.
  struct Echo {
    const Window* window;
    int32_t x;
    int32_t y;
    uint32_t at;
  };
  static std::vector<Echo> _echoes;
};

}  // namespace loom::ui
