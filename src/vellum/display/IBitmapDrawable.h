#pragma once

#include "vellum/display/BlendMode.h"
#include "vellum/display/PixelRect.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"

namespace vellum::display {

class BitmapData;

// What BitmapData::draw hands a source once it has checked and clipped the call.
struct DrawParams {
  // Maps the source's own coordinates to the target's pixels.
  geom::Matrix matrix;
  // None when the draw has no colour transform.
  const geom::ColorTransform* colorTransform = nullptr;
  BlendMode blendMode = BlendMode::Normal;
  // The target pixels that may change: inside the target and the caller's clip, never empty.
  PixelRect clip;
  bool smoothing = false;
};

// Anything BitmapData::draw can rasterise: a bitmap, and display objects (sprites, shapes,
// text fields, the stage), which implement drawInto by rendering their tree with the
// compositor (vellum::render::Compositor) into the target.
class IBitmapDrawable {
 public:
  virtual ~IBitmapDrawable() = default;
  virtual void drawInto(BitmapData& target, const DrawParams& params) const = 0;
};

}  // namespace vellum::display
