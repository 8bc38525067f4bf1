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

  // The steps of nearest samples along lines through a picture, made once for the many rows
  // of a draw: the picture is `stride` pixels a row from `base`, its pixels counted below 2³¹
  // (then eight are made a step in vectors), or else reached through `rows`, rows[r] pointing
  // at row r (a table of rows spares a multiply per pixel).
  struct NearestSteps {
    // The offsets of the samples of a group of eight from its first, in the order the
    // vector kernel keeps them.
    alignas(32) int64_t lanes[4][4] = {};
    int64_t dU = 0, dV = 0;
    const uint32_t* base = nullptr;
    const uint32_t* const* rows = nullptr;
    int32_t stride = 0;
    // Every sample's column is held to [x0, x1), its row to [y0, y1).
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool vector = false;  // eight a step
  };
  static NearestSteps nearestSteps(const uint32_t* base, int32_t stride, int64_t dU, int64_t dV,
                                   int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  static NearestSteps nearestSteps(const uint32_t* const* rows, int64_t dU, int64_t dV,
                                   int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  // One line of n samples: sample i is the pixel at column floor((U + i·dU) / 2³²) of row
  // floor((V + i·dV) / 2³²), each held inside the steps' box, so that a sample past an edge
  // (by the rounding of an edge's pixel centre) takes the edge pixel.
  struct NearestSpan {
    int64_t U, V;
    uint32_t* out;
    int32_t n;
  };
  // The samples of `count` lines, in one call that keeps its constants for all of them.
  static void nearestSpans(const NearestSteps& steps, const NearestSpan* spans, int32_t count);

  // One row of n nearest samples of an unturned scale: out[i] is row[col[i]], and columns
  // lo..hi (hi included) of the row hold every col[i].
  static void nearestRow(const uint32_t* row, const int32_t* col, int32_t lo, int32_t hi, int32_t n,
                         uint32_t* out);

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
  // points at that row, col[i] at sample i's left column, and columns lo..hi (hi included)
  // hold every tap; `scratch` has room for 2 · (hi − lo + 1) + 4 values. Interpolates each
  // column down once into `scratch`, then across per sample, and weighs by alpha only the
  // samples whose taps differ in alpha. Returns false, writing nothing, when no kernel is
  // available; the caller then takes bilinearRow.
  static bool bilinearScaledRow(const uint32_t* top, int32_t stride, uint32_t fy,
                                const int32_t* col, const uint32_t* fx, int32_t lo, int32_t hi,
                                int32_t n, uint32_t* scratch, uint32_t* out);
};

}  // namespace vellum::display
