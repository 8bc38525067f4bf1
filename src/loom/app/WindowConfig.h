#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace loom::app {

// One window the application opens: a record of the values the platform reads at start.
// The defaults are the platform's; a program states the values it wants.
struct WindowConfig {
  int32_t antialiasing = 0;
  // 0xRRGGBB; none leaves the stage's own colour (white).
  std::optional<uint32_t> background;
  bool borderless = false;
  bool depthBuffer = false;
  // Index of the display that holds the window.
  int32_t display = 0;
  bool fullscreen = false;
  // Absent counts as false: no hardware rendering was asked for.
  std::optional<bool> hardware;
  int32_t width = 800;
  int32_t height = 600;
  // Extra window parameters as text; unread.
  std::string parameters = "{}";
  bool resizable = false;
  bool stencilBuffer = false;
  std::string title;
  bool vsync = false;
  // The desktop position; none lets the system place the window.
  std::optional<int32_t> x;
  std::optional<int32_t> y;
};

}  // namespace loom::app
