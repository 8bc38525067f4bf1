#pragma once

#include <cstdint>

namespace loom::ui {

class Window;

// The system's mouse pointer.
class Mouse {
 public:
  // Moves the pointer to (x, y) inside `window`, or on the desktop when null. The application
  // hears of it as a pointer move; headless, the move is delivered at once.
  static void warp(int32_t x, int32_t y, Window* window = nullptr);
  static void show();
  static void hide();
  static bool get_visible();

 private:
  static bool _hidden;
};

}  // namespace loom::ui
