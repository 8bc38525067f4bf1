#pragma once

#include <cstdint>
#include <vector>

#include "loom/graphics/RendererType.h"
#include "vellum/core/Object.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace vellum::display {
class BitmapData;
}

namespace loom::graphics {

// Shows a window's frame buffer: the CPU-composed ARGB picture goes to the screen through a
// streaming texture. A window without a screen (headless) has a renderer that presents
// nothing.
//
// The type tells the engine how to feed the display list. A window that asks for hardware
// rendering reports CONSOLE: the compositor consumes tile and triangle command lists
// natively, so the engine's batched tile path is the fast one. Otherwise CAIRO, a software
// type, for which the engine blits into per-camera bitmaps. Headless windows report the same
// as they would on screen, so both paths run in tests.
class Renderer : public vellum::core::Object {
  VELLUM_CLASS(Renderer)
 public:
  ~Renderer() override;
  // `window` may be null (headless). With `vsync`, presenting waits for the display's
  // refresh where the driver offers it.
  void init(SDL_Window* window, bool vsync, bool hardware = false);

  RendererType get_type() const { return _type; }
  // Whether presenting waits for the display's refresh.
  bool get_vsync() const { return _vsync; }

  // Shows the frame. A frame equal to the one on screen is not sent again: uploading and
  // presenting is most of an idle frame's cost, the whole of it where GL is itself software.
  void present(const vellum::display::BitmapData& frame);
  // The window's picture was lost (uncovered, restored): the next frame is sent in any case.
  void invalidate() { _shownValid = false; }
  // How many frames were sent to the screen.
  uint64_t presented() const { return _presented; }
  // Releases the screen resources; safe twice.
  void destroy();

 private:
  RendererType _type = RendererType::CAIRO;
  bool _vsync = false;
  SDL_Renderer* _sdlRenderer = nullptr;
  SDL_Texture* _texture = nullptr;
  int32_t _textureWidth = 0;
  int32_t _textureHeight = 0;
  std::vector<uint32_t> _shown;  // the pixels on screen
  bool _shownValid = false;
  uint64_t _presented = 0;
};

}  // namespace loom::graphics
