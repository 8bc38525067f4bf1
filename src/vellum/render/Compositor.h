#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/BlendMode.h"
#include "vellum/display/IBitmapDrawable.h"
#include "vellum/display/PixelRect.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/render/GraphicsRenderer.h"

namespace vellum::text {
class TextField;
}

namespace vellum::display {
class Bitmap;
class DisplayObject;
class Stage;
}  // namespace vellum::display

namespace vellum::filters {
class BitmapFilter;
}

namespace vellum::render {

// Makes a display tree appear in a bitmap: the stage's frame buffer, or the target of
// BitmapData.draw. Objects are drawn depth first, children in index order over their
// parent's own drawing, each through its matrix (position, scale, rotation), colour
// transform (alpha included, concatenated down the tree), visibility and blend mode, clipped
// and shifted by its scroll rectangle. Graphics replay through the canvas and the tile
// rasteriser, bitmaps through the bitmap draw (nearest or bilinear, with pixel snapping),
// text fields through the text renderer; every pixel is combined by the Blend spans.
//
// An object is drawn into an offscreen layer first, and the layer blended back with its
// colour transform and blend mode, when it has filters (applied to the layer), when a
// container has a blend mode other than normal (its children blend with each other normally,
// then the group with the mode), for the layer mode, and when a turned scroll rectangle cuts
// it. A lone magnifying filter of a plain object draws its output straight over the target
// from a layer of only what it samples. Layers and every other buffer are kept between frames:
// a steady frame allocates nothing.
class Compositor {
 public:
  Compositor() = default;
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // The stage's colour (opaque) over the whole target, then the stage's tree.
  void renderStage(const display::Stage& stage, display::BitmapData& target);
  // Draws `object` and its tree as BitmapData.draw does: the draw's matrix, colour transform
  // and blend mode stand for the object's own (its own position, scale, rotation, alpha, colour
  // transform, blend mode and visibility are not used); its scroll rectangle and filters
  // apply. Only pixels in `params.clip` change; `params.smoothing` smooths every bitmap.
  void render(const display::DisplayObject& object, display::BitmapData& target,
              const display::DrawParams& params);

  // The compositor of this thread, which BitmapData.draw of a display object uses.
  static Compositor& shared();

 private:
  struct State {
    display::BitmapData* target = nullptr;
    geom::Matrix matrix;  // the object's content space to target pixels
    geom::ColorTransform colorTransform;
    bool tinted = false;
    display::PixelRect clip;  // where the object's content may land
    bool smoothing = false;
  };

  void drawObject(const display::DisplayObject& o, const State& parent);
  // The object's state is ready; decides between drawing in place and through a layer.
  void drawPrepared(const display::DisplayObject& o, State& s, display::BlendMode mode,
                    const display::PixelRect& outClip);
  void drawContent(const display::DisplayObject& o, const State& s, display::BlendMode mode);
  void drawBitmap(const display::Bitmap& b, const State& s, display::BlendMode mode);
  void drawText(const text::TextField& t, const State& s, display::BlendMode mode);
  void drawLayer(const display::DisplayObject& o, const State& s, display::BlendMode mode,
                 const display::PixelRect& outClip, bool turnedScroll);
  // A lone stretching filter drawn straight over the target from a layer of only what it
  // samples; false when the filter cannot, having changed nothing the caller keeps.
  bool drawOver(const display::DisplayObject& o, const State& s, const filters::BitmapFilter& f,
                const display::PixelRect& area, const display::PixelRect& content,
                const display::PixelRect& outClip);
  display::BitmapData& layer(int32_t width, int32_t height);
  // The whole frame in the stage's colour.
  static void fillFrame(display::BitmapData& target, uint32_t colour);

  GraphicsRenderer _graphics;
  std::vector<core::Ref<display::BitmapData>> _layers;
  size_t _depth = 0;
  bool _busy = false;
};

}  // namespace vellum::render
