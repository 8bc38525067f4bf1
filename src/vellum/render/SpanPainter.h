#pragma once

#include <cstdint>

#include "vellum/geom/Matrix.h"
#include "vellum/render/Paint.h"

namespace vellum::render {

// Produces the colours of a paint for runs of target pixels, sampled at pixel centres.
// Prepared once per draw (inverse matrices, ramp and texel pointers), then asked for
// spans; no allocation and no virtual call per pixel.
class SpanPainter {
 public:
  // Prepares `paint` drawn through `toDevice` (drawing space to target pixels). False when
  // it would paint nothing: no stops, an empty or disposed bitmap, a bitmap fill whose
  // matrix cannot be inverted, or a non-finite matrix.
  bool prepare(const Paint& paint, const geom::Matrix& toDevice);
  // Prepares a bitmap paint with `deviceToTexel` mapping target pixels straight to texels,
  // as a textured triangle does; the paint's own matrix is not used.
  bool prepareTexels(const Paint& paint, const geom::Matrix& deviceToTexel);

  // When true, every pixel has solidColor() and paint() need not be called.
  bool solid() const { return _mode == Mode::SOLID; }
  uint32_t solidColor() const { return _color; }
  // Straight ARGB colours of pixels x .. x + len − 1 of row y.
  void paint(int32_t x, int32_t y, int32_t len, uint32_t* out) const;

 private:
  enum class Mode { SOLID, GRADIENT, NEAREST, BILINEAR };

  void paintGradient(int32_t x, int32_t y, int32_t len, uint32_t* out) const;
  void paintNearest(int32_t x, int32_t y, int32_t len, uint32_t* out) const;
  void paintBilinear(int32_t x, int32_t y, int32_t len, uint32_t* out) const;

  Mode _mode = Mode::SOLID;
  uint32_t _color = 0;
  // Gradient: position t (0 at ratio 0, 1 at ratio 255) = _ta·x + _tc·y + _tt.
  double _ta = 0, _tc = 0, _tt = 0;
  const uint32_t* _ramp = nullptr;
  SpreadMethod _spread = SpreadMethod::PAD;
  // Bitmap: target pixel to texel.
  geom::Matrix _toTexel;
  const uint32_t* _texels = nullptr;
  int32_t _tw = 0, _th = 0;
  bool _repeat = true;
};

}  // namespace vellum::render
