#pragma once

#include <cstdint>

#include "vellum/display/PixelRect.h"

namespace vellum::display {
class BitmapData;
}

namespace vellum::render {

// The scaling fragment programs run on the CPU. The image is `area` of the source, of size
// T = (W, H); output pixel (i, j) has the texture coordinate t = ((i + ½) / W, (j + ½) / H)
// of its centre and samples at p = (t.x / scaleX, t.y / scaleY), so the first 1 / scale of
// the image fills the output. A sample takes the texel under it, the edge texels beyond the
// image; a far sample (below) past the texel under the last output pixel's centre takes that
// texel, so what lies beyond the part shown (the clear row and column past a magnified
// picture) is never mixed into the output's last row and column. Coordinates are 32-bit floats, as a GPU has them; colours mix premultiplied, so a
// transparent neighbour adds no colour (four opaque samples mix in 16-bit fixed point, within
// one step of the float mix and several times faster: a magnified window's every frame).
// The output, `area`-sized, goes to target at (dx, dy), clipped; source and target may be the
// same bitmap. With a blend clip it is drawn over the target with the normal blend, inside
// that clip, instead of replacing what lies there. Only the texels of `sampled` are read, so
// the source need hold no more of the area than those. The rows are spread over RowBands'
// workers; the result is the same as on one thread.
class ScaleShading {
 public:
  // One sample at p.
  static void nearest(const display::BitmapData& source, const display::PixelRect& area,
                      display::BitmapData& target, int32_t dx, int32_t dy, double scaleX,
                      double scaleY, const display::PixelRect* blendClip = nullptr);

  // With d = (strength / scaleX / W, strength / scaleY / H), samples s4 at p, s2 at
  // p + (d.x, 0), s1 at p + (0, d.y) and s3 at p + d, mixed as
  // mix(mix(s4, s2, fu), mix(s1, s3, fu), fv), the weights fu = fract(t.x · W) and
  // fv = fract(t.y · H) taken from the unscaled coordinate.
  static void bilinear(const display::BitmapData& source, const display::PixelRect& area,
                       display::BitmapData& target, int32_t dx, int32_t dy, double scaleX,
                       double scaleY, double strength,
                       const display::PixelRect* blendClip = nullptr);

  // Whether the passes run their loops in the widest vectors the core has (AVX-512 or AVX2
  // where it has them, the default; no wider than AVX2 without `avx512`) or in the baseline's:
  // the same pixels either way. Gives whether wide ones now run.
  static bool useWideLoops(bool on, bool avx512 = true);

  // The game's picture that a window of `width` x `height` shows magnified from `rows` rows
  // (one no taller shows it as it is): `rows` high and as many whole columns as the window's
  // width over the scale down holds, magnified across by the window's width over them, so its
  // last column ends at the window's last (a picture a fraction of a column wider, its last
  // column partly past the window's edge, left that edge dark on a screen whose picture ends
  // at a whole width). Across and down differ by less than one column in the width.
  struct Picture {
    int32_t width = 0, height = 0;
    double scaleX = 1, scaleY = 1;
  };
  static Picture pictureFor(int32_t width, int32_t height, int32_t rows);

  // The texels of `area` the bilinear pass with this strength reads (the nearest one's with
  // strength 0): a magnifying pass reads the first 1 / scale of its image.
  static display::PixelRect sampled(const display::PixelRect& area, double scaleX, double scaleY,
                                    double strength = 0);
};

}  // namespace vellum::render
