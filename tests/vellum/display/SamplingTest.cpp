#include "vellum/display/Sampling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using vellum::display::Sampling;

namespace {

// Two rows of random opaque pixels, sampled at random columns with random weights: the
// column-first row gives exactly the pixels of the four-tap sample.
TEST(Sampling, ScaledRowsMatchTheFourTapSample) {
  uint32_t seed = 99;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  constexpr int32_t W = 37;
  std::vector<uint32_t> rows(2 * W);
  for (int32_t n : {1, 2, 3, 7, 40, 81}) {
    for (auto& p : rows) p = 0xFF000000u | (next() >> 8);
    const int32_t lo = 3, hi = 3 + 20;  // columns 3..23, pairs 3..22
    std::vector<int32_t> col(static_cast<size_t>(n));
    std::vector<uint32_t> fx(static_cast<size_t>(n)), out(static_cast<size_t>(n));
    std::vector<uint32_t> scratch(static_cast<size_t>(hi - lo + 1) + 4);
    for (int32_t i = 0; i < n; ++i) {
      col[i] = lo + static_cast<int32_t>(next() % static_cast<uint32_t>(hi - lo));
      fx[i] = i == 0 ? 0 : i == 1 ? 255 : next() >> 24;
    }
    for (uint32_t fy : {0u, 1u, 128u, 254u, 255u}) {
      ASSERT_TRUE(Sampling::bilinearScaledRow(rows.data(), W, fy, col.data(), fx.data(), lo, hi, n,
                                              scratch.data(), out.data()));
      for (int32_t i = 0; i < n; ++i) {
        const uint32_t* t = rows.data() + col[i];
        ASSERT_EQ(out[i], Sampling::bilinear(t[0], t[1], t[W], t[W + 1], fx[i], fy))
            << "n " << n << " sample " << i << " fy " << fy;
      }
    }
  }
}

TEST(Sampling, ScaledRowsRefuseTapsThatAreNotOpaque) {
  constexpr int32_t W = 16;
  for (int32_t clear : {0, 5, 9, W + 9, W + 10}) {  // in the SIMD part, in the tail, below
    std::vector<uint32_t> rows(2 * W, 0xFF336699u);
    rows[clear] = 0x80336699u;
    const int32_t col[] = {0, 4, 8};
    const uint32_t fx[] = {10, 20, 30};
    uint32_t out[3] = {1, 2, 3};
    std::vector<uint32_t> scratch(16);
    EXPECT_FALSE(
        Sampling::bilinearScaledRow(rows.data(), W, 100, col, fx, 0, 10, 3, scratch.data(), out))
        << clear;
    EXPECT_EQ(out[0], 1u);  // nothing written
  }
}

}  // namespace
