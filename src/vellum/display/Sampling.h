#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vellum::display {

// Texel sampling shared by the bitmap draw and the tile batches, so that a tile and a bitmap
// drawn through the same matrix sample the same pixels: positions in 32.32 fixed point,
// bilinear weights in 0..255, and rows of bilinear samples from folded taps.
class Sampling {
 public:
  // floor(v · 2³²), for positions inside a bitmap and steps of spans longer than one pixel.
  static int64_t toFixed(double v) {
    constexpr double LIMIT = 9.0e18;
    // The floor by conversion and compare: std::floor is a library call on plain x86-64.
    const double f = std::clamp(v * 4294967296.0, -LIMIT, LIMIT);
    if (!(f == f)) return 0;
    const auto i = static_cast<int64_t>(f);
    return i - (f < static_cast<double>(i) ? 1 : 0);
  }

  // The weight of the second tap, 0..255, for a fraction in [0, 1).
  static uint32_t weight(double frac) { return static_cast<uint32_t>(frac * 255.0 + 0.5); }

  // The weight of the fraction of a 32.32 fixed-point position, as weight() rounds it.
  static uint32_t fixedWeight(int64_t v) {
    return static_cast<uint32_t>(((static_cast<uint64_t>(v) & 0xFFFFFFFFu) * 255 + 0x80000000u) >>
                                 32);
  }

  // The bilinear taps i and i + 1 of a region [lo, hi) at least two wide: a tap beyond an
  // edge repeats the edge pixel, which is the pair moved inside with all weight on that pixel.
  static void foldTaps(int32_t& i, uint32_t& f, int32_t lo, int32_t hi) {
    if (i < lo) {
      i = lo;
      f = 0;
    } else if (i > hi - 2) {
      i = hi - 2;
      f = 255;
    }
  }

  // n nearest samples along a line: sample i is the pixel at column floor((U + i·dU) / 2³²)
  // of row floor((V + i·dV) / 2³²), rows[r] pointing at row r. Every sample must lie inside
  // the picture. A table of rows spares a multiply per pixel.
  static void nearestRow(const uint32_t* const* rows, int64_t U, int64_t V, int64_t dU, int64_t dV,
                         int32_t n, uint32_t* out) {
    // Four samples a step, each from the step's start: four independent chains of loads.
    const int64_t dU2 = 2 * dU, dV2 = 2 * dV, dU3 = 3 * dU, dV3 = 3 * dV;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4, U += 2 * dU2, V += 2 * dV2) {
      out[i] = rows[V >> 32][U >> 32];
      out[i + 1] = rows[(V + dV) >> 32][(U + dU) >> 32];
      out[i + 2] = rows[(V + dV2) >> 32][(U + dU2) >> 32];
      out[i + 3] = rows[(V + dV3) >> 32][(U + dU3) >> 32];
    }
    for (; i < n; ++i, U += dU, V += dV) out[i] = rows[V >> 32][U >> 32];
  }
  // The steps of nearest rows from a picture of `stride` pixels a row starting at `base`, its
  // pixels counted below 2³¹, made once for the many rows of a draw.
  struct NearestSteps {
    // The offsets of the samples of a group of eight from its first, in the order the
    // vector kernel keeps them.
    alignas(32) int64_t lanes[4][4] = {};
    int64_t dU = 0, dV = 0;
    const uint32_t* base = nullptr;
    int32_t stride = 0;
    bool vector = false;  // eight gathered a step
  };
  static NearestSteps nearestSteps(const uint32_t* base, int32_t stride, int64_t dU, int64_t dV);
  // The samples of nearestRow above, from the picture of the steps.
  static void nearestRow(const NearestSteps& steps, int64_t U, int64_t V, int32_t n,
                         uint32_t* out) {
    if (steps.vector && n >= 4) return nearestRowVector(steps, U, V, n, out);
    for (int32_t i = 0; i < n; ++i, U += steps.dU, V += steps.dV)
      out[i] = steps.base[static_cast<ptrdiff_t>(V >> 32) * steps.stride +
                          static_cast<ptrdiff_t>(U >> 32)];
  }

  // Bilinear sample of four straight pixels; fx, fy in 0..255 weigh the right and bottom
  // taps. Taps of one alpha interpolate directly, vertically then horizontally; otherwise
  // colours are weighted by alpha, so that the colour of transparent pixels does not bleed
  // into the edge.
  static uint32_t bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx,
                           uint32_t fy);

  // One row of n bilinear samples: taps[i] points at sample i's top-left pixel, whose right
  // neighbour follows it and whose lower neighbours are `stride` pixels on; fx and fy weigh
  // them. Every kernel gives the pixels of bilinear().
  static void bilinearRow(const uint32_t* const* taps, const uint32_t* fx, const uint32_t* fy,
                          int32_t stride, int32_t n, uint32_t* out);

  // The same row when all samples share one row of taps and one fy (an unturned scale): top
  // points at that row, col[i] at sample i's left column, and columns lo..hi (hi included,
  // at most lo + `scratch` size − 1) hold every tap. Interpolates each column down once into
  // `scratch`, then across per sample. Returns false, writing nothing, when a tap is not
  // opaque or no kernel is available; the caller then takes bilinearRow.
  static void nearestRowVector(const NearestSteps& steps, int64_t U, int64_t V, int32_t n,
                               uint32_t* out);
  static bool bilinearScaledRow(const uint32_t* top, int32_t stride, uint32_t fy,
                                const int32_t* col, const uint32_t* fx, int32_t lo, int32_t hi,
                                int32_t n, uint32_t* scratch, uint32_t* out);
};

}  // namespace vellum::display
