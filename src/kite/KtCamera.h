#pragma once

#include <cstdint>

#include "kite/KtBasic.h"

namespace kite::math {
class KtPoint;
}
namespace vellum::display {
class Bitmap;
class BitmapData;
class Graphics;
class Sprite;
}  // namespace vellum::display
namespace vellum::geom {
struct ColorTransform;
class Matrix;
}  // namespace vellum::geom

namespace kite {

// The view onto the game world. So far it carries what positioned objects read (the view
// size, the scroll position, whole-pixel drawing, the background colour) and the least of what
// the camera front end drives each frame: its display object, the blit buffer or the tile
// canvas, and the background fill. Follow, effects and the draw stack come with the full camera.
class KtCamera : public KtBasic {
  VELLUM_CLASS(KtCamera)

 public:
  // What every object without cameras of its own draws to. The camera front end publishes
  // its own list here. Constant-initialised (null until then), so it is safe to assign from
  // any static initialiser.
  static vellum::core::Ref<KtCameraList> defaultCameras;
  // The zoom of cameras made without one.
  static double defaultZoom;

  // A width or height below 1 means the game's size; a zoom of 0 the default zoom.
  void init(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);

  double x = 0;
  double y = 0;
  // The view's size in game pixels.
  int32_t width = 0;
  int32_t height = 0;
  double zoom = 0;
  // The zoom the camera was made with; pointers measure zoom changes from it.
  double initialZoom = 0;
  // The world position shown at the view's top-left corner.
  vellum::core::Ref<kite::math::KtPoint> scroll;
  // Objects that leave their own choice unset are drawn at whole pixels when true.
  bool pixelPerfectRender = false;
  // ARGB.
  uint32_t bgColor = 0xFF000000;

  // Tile mode: fills with alpha blending below the draw stack; blit mode: blends the fill.
  bool useBgAlphaBlending = false;

  // What the game object shows: the camera's display object, placed at (x, y). In blit mode it
  // holds `screen`, which shows `buffer`; in tile mode it holds `canvas`.
  vellum::core::Ref<vellum::display::Sprite> flashSprite;
  vellum::core::Ref<vellum::display::BitmapData> buffer;
  vellum::core::Ref<vellum::display::Bitmap> screen;
  // Set when the buffer changed since the compositor last looked.
  bool screenDirty = false;
  vellum::core::Ref<vellum::display::Sprite> canvas;

  void destroy() override;
  void update(double elapsed) override;

  // The game was resized.
  virtual void onResize();
  // Blit mode: makes the buffer match the view size again.
  virtual void checkResize();
  virtual void clearDrawStack();
  virtual void render();
  virtual void drawFX();
  // Blit mode: fills the view with the colour, blended by its alpha when `blendAlpha` is set,
  // else outright. Tile mode: draws a rectangle of the colour at `fxAlpha` one pixel beyond
  // the view on every side into `graphics` (the canvas's when none); nothing for fxAlpha 0.
  virtual void fill(uint32_t color, bool blendAlpha = true, double fxAlpha = 1.0,
                    vellum::display::Graphics* graphics = nullptr);
  // Draws a bitmap through a matrix with a colour transform. The least camera counts the
  // calls only; the full camera paints them.
  virtual void drawPixels(const vellum::core::Ref<vellum::display::BitmapData>& pixels,
                          const vellum::geom::Matrix& matrix,
                          const vellum::geom::ColorTransform* transform = nullptr);
  int32_t drawPixelsCalls = 0;
};

}  // namespace kite
