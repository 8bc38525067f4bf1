#pragma once

#include <cstddef>
#include <cstdint>

#include "vellum/display/BlendMode.h"
#include "vellum/geom/ColorTransform.h"

namespace vellum::display {

// The pixel arithmetic of the display layer, shared by bitmap draws, tile batches and the
// compositor so that every path gives the same pixels. Pixels are straight (not
// premultiplied) 32-bit ARGB. Each function works on one span of a row: callers validate and
// clip once, then call these per row; none allocates.
//
// Compositing is source-over with the separable blend function B of the mode, on straight
// alpha (all in 0..1):
//   Ra = Sa + Da·(1 − Sa)
//   Rc = (Sa·(1 − Da)·Sc + Sa·Da·B(Sc, Dc) + (1 − Sa)·Da·Dc) / Ra
// Alpha keeps the destination's colour and multiplies its alpha by Sa; Erase multiplies it by
// 1 − Sa. Every channel is the formula rounded to nearest.
//
// `dstOpaque` says every destination pixel has alpha 255 and must keep it (a bitmap made
// without transparency); then Alpha and Erase leave it unchanged.
class Blend {
 public:
  // A colour transform prepared for spans; lanes in the pixel's byte order (blue, green,
  // red, alpha). Results round to nearest and clamp to 0..255.
  struct Tint {
    float mul[4] = {1, 1, 1, 1};
    float off[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    bool identity = true;
    // Only the alpha lane changes (the colour multipliers are 1 and their offsets 0).
    bool alphaOnly = true;
    // Every pixel comes out with alpha 0 (alpha multiplier 0, offset at most 0).
    bool clear = false;
  };
  static Tint prepare(const geom::ColorTransform& ct);

  // dst[i] := src[i] drawn onto dst[i] with the mode. src may equal dst, not overlap it
  // otherwise.
  static void span(BlendMode mode, uint32_t* dst, const uint32_t* src, int32_t count,
                   bool dstOpaque);
  // One pixel with exactly the arithmetic of span.
  static uint32_t pixel(BlendMode mode, uint32_t dst, uint32_t src, bool dstOpaque);

  // dst[i] := src[i], alpha forced to 255 when dstOpaque. The spans may overlap.
  static void copy(uint32_t* dst, const uint32_t* src, int32_t count, bool dstOpaque);
  static void fill(uint32_t* dst, uint32_t argb, int32_t count);

  // out[i] := in[i] through the tint; in may equal out.
  static void tint(const Tint& t, uint32_t* out, const uint32_t* in, int32_t count);
  static uint32_t tintPixel(const Tint& t, uint32_t argb);
  // span() of the tinted source, without a buffer from the caller: exactly tint, then span.
  static void tintedSpan(BlendMode mode, const Tint& t, uint32_t* dst, const uint32_t* src,
                         int32_t count, bool dstOpaque);

  // A span of a draw: count source pixels onto count destination pixels.
  struct Run {
    uint32_t* dst;
    const uint32_t* src;
    int32_t count;
  };
  // tintedSpan with its choices made once, for the many spans of one draw; `runs` draws a
  // list of spans in order (and fetches their destinations ahead), as one call per span would.
  struct TintedSpan {
    void operator()(uint32_t* dst, const uint32_t* src, int32_t count) const {
      fn(*this, dst, src, count);
    }
    void runs(const Run* list, int32_t count) const { fnRuns(*this, list, count); }
    void (*fn)(const TintedSpan&, uint32_t*, const uint32_t*, int32_t) = nullptr;
    void (*fnRuns)(const TintedSpan&, const Run*, int32_t) = nullptr;
    // The rows of a rectangle (tintedRows) in one call, where a kernel takes them so.
    void (*fnRows)(const TintedSpan&, uint32_t*, size_t, const uint32_t*, size_t, int32_t,
                   int32_t) = nullptr;
    BlendMode mode = BlendMode::Normal;
    Tint tint;
    bool dstOpaque = false;
    int32_t scaleK = 0, scaleC = 0;  // an integer form of the tint's alpha, when it has one
  };
  static TintedSpan tintedSpanFor(BlendMode mode, const Tint& t, bool dstOpaque);

  // tintedSpan over `height` rows: row r of dst starts r · dstStride pixels on, of src
  // r · srcStride pixels on.
  static void tintedRows(BlendMode mode, const Tint& t, uint32_t* dst, size_t dstStride,
                         const uint32_t* src, size_t srcStride, int32_t width, int32_t height,
                         bool dstOpaque);

  // One colour drawn over `count` pixels: span() of a source that repeats argb.
  static void solid(BlendMode mode, uint32_t* dst, uint32_t argb, int32_t count, bool dstOpaque);

  // One colour drawn with a coverage (0..255) per pixel, as vector and glyph rasterisers
  // produce it: the colour's alpha is scaled by the coverage, then blended by the mode.
  static void coverage(BlendMode mode, uint32_t* dst, uint32_t argb, const uint8_t* cover,
                       int32_t count, bool dstOpaque);
  // Source pixels drawn with a coverage each (`covers`), or one coverage for all when
  // `covers` is null: each source alpha is scaled by its coverage, then blended by the mode.
  static void coverage(BlendMode mode, uint32_t* dst, const uint32_t* src, const uint8_t* covers,
                       uint8_t cover, int32_t count, bool dstOpaque);
  // Scales a straight alpha by a coverage (both 0..255), rounded to nearest.
  static uint32_t scaleAlpha(uint32_t alpha, uint32_t cover) { return (alpha * cover + 127) / 255; }
};

}  // namespace vellum::display
