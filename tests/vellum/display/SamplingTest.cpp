#include "vellum/display/Sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using vellum::display::Sampling;

namespace {

// The alphas a test picture's pixels are drawn from at random; 1 stands for any alpha.
struct AlphaMix {
  const char* name;
  uint32_t alphas[4];
};
constexpr AlphaMix ALPHA_MIXES[] = {
    {"opaque", {255, 255, 255, 255}},
    {"varied", {1, 1, 1, 1}},
    {"opaque with varied", {255, 255, 255, 1}},
    {"clear, opaque and one shared alpha", {0, 255, 128, 128}},
    {"one shared alpha", {77, 77, 77, 77}},
    {"clear with varied", {0, 0, 1, 1}},
};

// Two rows of random pixels of every mix of alphas, sampled at random columns with random
// weights, over column ranges that end inside and outside the kernels' steps and hold up to
// twice as many columns as samples, in random order or stepping through the range as a
// scaled row does (enlarged or mirrored, so eight samples' taps lie within a few columns):
// the column-first row gives exactly the pixels of the four-tap sample.
TEST(Sampling, ScaledRowsMatchTheFourTapSample) {
  uint32_t seed = 99;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  constexpr int32_t W = 61;
  std::vector<uint32_t> rows(2 * W);
  const struct { int32_t lo, hi; } spans[] = {{3, 23}, {0, 60}, {5, 12}, {9, 26}};
  for (const AlphaMix& mix : ALPHA_MIXES)
    for (const auto& span : spans)
      for (const char* order : {"random", "stepping", "mirrored"})
        for (int32_t n : {1, 2, 3, 7, 40, 81}) {
          for (auto& p : rows) {
            uint32_t a = mix.alphas[next() >> 30];
            if (a == 1) a = next() >> 24;
            p = a << 24 | (next() >> 8);
          }
          const int32_t lo = span.lo, hi = span.hi;
          std::vector<int32_t> col(static_cast<size_t>(n));
          std::vector<uint32_t> fx(static_cast<size_t>(n)), out(static_cast<size_t>(n));
          std::vector<uint32_t> scratch(2 * static_cast<size_t>(hi - lo + 1) + 4);
          for (int32_t i = 0; i < n; ++i) {
            // Random: the first and last pairs among them (given two samples), so the range is
            // met. Stepping: pair i of n spread over the range, held inside it.
            const int32_t step = lo + static_cast<int32_t>(int64_t{i} * (hi - lo) / n);
            col[i] = order[0] == 's'   ? step
                     : order[0] == 'm' ? hi - 1 - (step - lo)
                     : i == 0          ? lo
                     : i == 1          ? hi - 1
                              : lo + static_cast<int32_t>(next() % static_cast<uint32_t>(hi - lo));
            fx[i] = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : next() >> 24;
          }
          for (uint32_t fy : {0u, 1u, 128u, 254u, 255u}) {
            ASSERT_TRUE(Sampling::bilinearScaledRow(rows.data(), W, fy, col.data(), fx.data(), lo,
                                                    hi, n, scratch.data(), out.data()));
            for (int32_t i = 0; i < n; ++i) {
              const uint32_t* t = rows.data() + col[i];
              ASSERT_EQ(out[i], Sampling::bilinear(t[0], t[1], t[W], t[W + 1], fx[i], fy))
                  << mix.name << ", columns " << lo << ".." << hi << " " << order << ", n " << n
                  << ", sample " << i << ", fy " << fy;
            }
          }
        }
}

// Rows of samples over pictures whose alphas mix clear, opaque, shared and varied taps, so
// that every kernel path (opaque pairs, samples gathered eight at a time, shared alphas among
// them, the tails) meets every kind of sample: each gives the pixel of the four-tap sample.
TEST(Sampling, RowsMatchTheFourTapSampleForEveryMixOfAlphas) {
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  constexpr int32_t W = 24, H = 6;
  std::vector<uint32_t> px(static_cast<size_t>(W * H));
  for (const AlphaMix& pic : ALPHA_MIXES) {
    for (auto& p : px) {
      uint32_t a = pic.alphas[next() >> 30];
      if (a == 1) a = next() >> 24;
      p = a << 24 | (next() >> 8);
    }
    for (int32_t n : {1, 2, 3, 7, 8, 9, 15, 16, 17, 40, 81}) {
      std::vector<const uint32_t*> taps(static_cast<size_t>(n));
      std::vector<uint32_t> fx(static_cast<size_t>(n)), fy(static_cast<size_t>(n));
      std::vector<uint32_t> out(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) {
        const auto x = static_cast<int32_t>(next() % (W - 1)),
                   y = static_cast<int32_t>(next() % (H - 1));
        taps[i] = px.data() + y * W + x;
        fx[i] = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : next() >> 24;
        fy[i] = i % 7 == 0 ? 0 : i % 7 == 1 ? 255 : next() >> 24;
      }
      Sampling::bilinearRow(taps.data(), fx.data(), fy.data(), W, n, out.data());
      for (int32_t i = 0; i < n; ++i) {
        const uint32_t* t = taps[i];
        ASSERT_EQ(out[i], Sampling::bilinear(t[0], t[1], t[W], t[W + 1], fx[i], fy[i]))
            << pic.name << ", n " << n << ", sample " << i;
      }
    }
  }
}

// Nearest spans along lines of every direction, on lengths around the eight-sample step, by
// offsets from the picture's start (in vectors and one by one) and by a table of rows, in one
// call for all: sample i is the pixel at the i-th position, its column and row held inside the
// box, so lines that start or end outside it take its edge pixels.
TEST(Sampling, NearestSpansFollowTheirLineInsideTheBox) {
  constexpr int32_t W = 80, H = 80;
  std::vector<uint32_t> px(static_cast<size_t>(W * H));
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint32_t>(i * 2654435761u);
  std::vector<const uint32_t*> rows(H);
  for (int32_t y = 0; y < H; ++y) rows[y] = px.data() + y * W;
  const auto fixed = [](double v) { return static_cast<int64_t>(std::floor(v * 4294967296.0)); };
  const double steps[][2] = {{1, 0}, {0.999, 0.017}, {-0.7, 0.7}, {0.3, -1.1}, {-1.6, -0.4}};
  const int32_t lengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 11, 13, 16, 17, 23};
  // From the middle, wholly inside; from below the box's corner, crossing it; and from
  // outside its right edge, out again by its bottom.
  const double starts[][2] = {{40.3, 39.6}, {8.6, 9.2}, {61.5, 20.25}};
  const struct {
    const char* name;
    int32_t x0, y0, x1, y1;
  } boxes[] = {{"whole picture", 0, 0, W, H}, {"inner box", 10, 10, 60, 55}};
  for (const auto& box : boxes)
    for (const auto& step : steps)
      for (const auto& start : starts) {
        const int64_t dU = fixed(step[0]), dV = fixed(step[1]);
        for (const char* way : {"vector", "one by one", "by rows"}) {
          Sampling::NearestSteps s =
              way[0] == 'b'
                  ? Sampling::nearestSteps(rows.data(), dU, dV, box.x0, box.y0, box.x1, box.y1)
                  : Sampling::nearestSteps(px.data(), W, dU, dV, box.x0, box.y0, box.x1, box.y1);
          if (way[0] == 'o') s.vector = false;
          std::vector<std::vector<uint32_t>> outs;
          std::vector<Sampling::NearestSpan> spans;
          for (int32_t n : lengths) outs.emplace_back(static_cast<size_t>(n) + 1, 7u);
          for (size_t k = 0; k < outs.size(); ++k) {
            // Each span a row further down, as a tile's rows follow one another.
            const int64_t U = fixed(start[0]), V = fixed(start[1] + 0.5 * static_cast<double>(k));
            spans.push_back({U, V, outs[k].data(), lengths[k]});
          }
          Sampling::nearestSpans(s, spans.data(), static_cast<int32_t>(spans.size()));
          for (size_t k = 0; k < spans.size(); ++k) {
            const Sampling::NearestSpan& sp = spans[k];
            for (int32_t i = 0; i < sp.n; ++i) {
              const auto x = std::clamp(static_cast<int32_t>((sp.U + dU * i) >> 32), box.x0,
                                        box.x1 - 1);
              const auto y = std::clamp(static_cast<int32_t>((sp.V + dV * i) >> 32), box.y0,
                                        box.y1 - 1);
              ASSERT_EQ(outs[k][i], rows[y][x])
                  << box.name << ", step " << step[0] << ", " << step[1] << ", from " << start[0]
                  << ", " << start[1] << ", n " << sp.n << ", sample " << i << ", " << way;
            }
            EXPECT_EQ(outs[k][sp.n], 7u);  // nothing past the span
          }
        }
      }
}

// A scaled row's gather goes unchecked access by access under the sanitizers, its spans checked
// whole before it: a row, a column list or an output one pixel short is still reported, and an
// output off its alignment, at lengths inside and past a vector's.
TEST(Sampling, ANearestRowPastItsBuffersIsReportedUnderTheAddressSanitizer) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the address sanitizer's build checks the spans";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int32_t n : {2, 7, 16, 33}) {
    SCOPED_TRACE(n);
    // Enlarged about twice, the last sample on the row's last column.
    const int32_t w = n / 2 + 1;
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int32_t x = 0; x < w; ++x) row[x] = 0xFF000000u | static_cast<uint32_t>(x);
    std::vector<int32_t> col(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) col[i] = i * (w - 1) / std::max(1, n - 1);
    std::vector<uint32_t> out(static_cast<size_t>(n));
    Sampling::nearestRow(row.data(), col.data(), 0, w - 1, n, out.data());
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(out[i], row[col[i]]) << i;
    std::vector<uint32_t> shortRow(row.begin(), row.end() - 1);
    std::vector<int32_t> shortCol(col.begin(), col.end() - 1);
    std::vector<uint32_t> shortOut(out.begin(), out.end() - 1);
    if (!shortRow.empty()) {
      EXPECT_DEATH(Sampling::nearestRow(shortRow.data(), col.data(), 0, w - 1, n, out.data()),
                   "heap-buffer-overflow");
    }
    if (!shortCol.empty()) {
      EXPECT_DEATH(Sampling::nearestRow(row.data(), shortCol.data(), 0, w - 1, n, out.data()),
                   "heap-buffer-overflow");
    }
    // An output a byte off its pixels' alignment, as each store of the loop would be told.
    std::vector<uint32_t> wide(static_cast<size_t>(n) + 1);
    auto* skewed = reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(wide.data()) + 1);
    EXPECT_DEATH(Sampling::nearestRow(row.data(), col.data(), 0, w - 1, n, skewed),
                 "misaligned address");
    if (!shortOut.empty()) {
      EXPECT_DEATH(Sampling::nearestRow(row.data(), col.data(), 0, w - 1, n, shortOut.data()),
                   "heap-buffer-overflow");
    }
  }
#endif
}

}  // namespace
