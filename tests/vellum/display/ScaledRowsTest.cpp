// Kept rows of a scaled draw: a replay gives the pixels a fresh draw gives, and anything that
// changes the picture (the source's pixels, another source in its place, the matrix, the
// target's size) samples afresh rather than showing the old rows.
#include "vellum/display/ScaledRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "vellum/display/BitmapData.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"

namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::BlendMode;
using vellum::display::ScaledRows;
using vellum::geom::ColorTransform;
using vellum::geom::Matrix;

// A picture with a clear corner and soft alpha, so smoothing and blending both show.
Ref<BitmapData> picture(uint32_t seed) {
  auto b = make<BitmapData>(23, 17, true, 0u);
  for (int32_t y = 0; y < b->height(); ++y)
    for (int32_t x = 0; x < b->width(); ++x) {
      const uint32_t v = (x * 37u + y * 91u + seed * 53u) & 0xFFu;
      const uint32_t a = x + y < 6 ? 0u : (0x40u + v) & 0xFFu;
      b->setPixel32(x, y, a << 24 | v << 16 | (255 - v) << 8 | ((v * 3) & 0xFF));
    }
  return b;
}

// A target with something under the draw to blend with.
Ref<BitmapData> target(int32_t w = 64, int32_t h = 48) {
  auto t = make<BitmapData>(w, h, false, 0xFF000000u);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) t->setPixel32(x, y, 0xFF000000u | (x * 4u) << 16 | (y * 5u) << 8 | 0x30u);
  return t;
}

bool samePixels(const BitmapData& a, const BitmapData& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), static_cast<size_t>(a.width()) * a.height() * 4) == 0;
}

struct Draw {
  const char* name;
  Matrix matrix;
  bool smoothing;
  BlendMode mode;
  bool tinted;
};

const Draw DRAWS[] = {
    {"enlarged, smoothed", Matrix(2.37, 0, 0, 2.37, 3.25, 1.5), true, BlendMode::Normal, false},
    {"shrunk, smoothed", Matrix(0.61, 0, 0, 0.61, 10.4, 7.9), true, BlendMode::Normal, false},
    {"nearest", Matrix(1.8, 0, 0, 1.3, -2.6, 4.1), false, BlendMode::Normal, false},
    {"mirrored", Matrix(-1.5, 0, 0, 1.5, 40.2, 2), true, BlendMode::Normal, false},
    {"multiplied", Matrix(2.37, 0, 0, 2.37, 3.25, 1.5), true, BlendMode::Multiply, false},
    {"tinted", Matrix(1.9, 0, 0, 2.1, 0.5, 0.5), true, BlendMode::Normal, true},
    {"cut by the edge", Matrix(3, 0, 0, 3, 30.3, 20.7), true, BlendMode::Normal, false},
};

ColorTransform tint() {
  ColorTransform ct;
  ct.alphaMultiplier = 0.6;
  ct.redMultiplier = 0.8;
  return ct;
}

// The reference: the same draw without kept rows.
Ref<BitmapData> fresh(const BitmapData& source, const Draw& d, int32_t w = 64, int32_t h = 48) {
  auto t = target(w, h);
  const ColorTransform ct = tint();
  t->draw(source, &d.matrix, d.tinted ? &ct : nullptr, d.mode, nullptr, d.smoothing);
  return t;
}

Ref<BitmapData> kept(const BitmapData& source, const Draw& d, ScaledRows& rows, int32_t w = 64,
                     int32_t h = 48) {
  auto t = target(w, h);
  const ColorTransform ct = tint();
  ScaledRows::Keeping keeping(rows);
  t->draw(source, &d.matrix, d.tinted ? &ct : nullptr, d.mode, nullptr, d.smoothing);
  return t;
}

TEST(ScaledRows, AReplayGivesTheFreshDrawsPixels) {
  for (const Draw& d : DRAWS) {
    SCOPED_TRACE(d.name);
    auto source = picture(1);
    ScaledRows rows;
    EXPECT_TRUE(samePixels(*kept(*source, d, rows), *fresh(*source, d))) << "the first, sampled";
    EXPECT_FALSE(rows.empty()) << "its rows are kept";
    EXPECT_TRUE(samePixels(*kept(*source, d, rows), *fresh(*source, d))) << "the replay";
  }
}

// After a kept draw, each change is drawn as it now is, never as the rows held it.
TEST(ScaledRows, AChangedPictureIsSampledAfresh) {
  const Draw& d = DRAWS[0];
  struct Change {
    const char* name;
    std::function<void(Ref<BitmapData>& source, Draw& draw, int32_t& width)> apply;
  };
  const Change changes[] = {
      {"a pixel of the source", [](Ref<BitmapData>& s, Draw&, int32_t&) { s->setPixel32(12, 9, 0xFF00FF00u); }},
      {"the source filled anew", [](Ref<BitmapData>& s, Draw&, int32_t&) { s->fillRect(s->rect(), 0x80FFFFFFu); }},
      {"another bitmap of the same size in its place",
       [](Ref<BitmapData>& s, Draw&, int32_t&) {
         // Freed first, so the new one may well stand where the old one stood.
         s = nullptr;
         s = picture(2);
       }},
      {"moved by a pixel", [](Ref<BitmapData>&, Draw& draw, int32_t&) { draw.matrix.tx += 1; }},
      {"moved by a part of a pixel", [](Ref<BitmapData>&, Draw& draw, int32_t&) { draw.matrix.ty += 0.25; }},
      {"scaled otherwise", [](Ref<BitmapData>&, Draw& draw, int32_t&) { draw.matrix.a = 2.5; }},
      {"smoothing turned off", [](Ref<BitmapData>&, Draw& draw, int32_t&) { draw.smoothing = false; }},
      {"a narrower target", [](Ref<BitmapData>&, Draw&, int32_t& w) { w = 40; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    auto source = picture(1);
    Draw draw = d;
    int32_t width = 64;
    ScaledRows rows;
    kept(*source, draw, rows);
    const auto before = fresh(*source, draw);
    c.apply(source, draw, width);
    const auto now = fresh(*source, draw, width);
    ASSERT_FALSE(samePixels(*now, *before)) << "the change shows";
    EXPECT_TRUE(samePixels(*kept(*source, draw, rows, width), *now));
  }
}

// Two draws under one Keeping: the first keeps its rows, the second is drawn as ever.
TEST(ScaledRows, TwoDrawsUnderOneKeepingAreBothDrawnAsEver) {
  auto source = picture(1), other = picture(3);
  const Draw& d = DRAWS[0];
  ScaledRows rows;
  auto t = target();
  {
    ScaledRows::Keeping keeping(rows);
    t->draw(*source, &d.matrix, nullptr, d.mode, nullptr, d.smoothing);
    t->draw(*other, &d.matrix, nullptr, d.mode, nullptr, d.smoothing);
  }
  auto expected = target();
  expected->draw(*source, &d.matrix, nullptr, d.mode, nullptr, d.smoothing);
  expected->draw(*other, &d.matrix, nullptr, d.mode, nullptr, d.smoothing);
  EXPECT_TRUE(samePixels(*t, *expected));
  EXPECT_FALSE(rows.empty());
  EXPECT_TRUE(samePixels(*kept(*source, d, rows), *fresh(*source, d)));
}

// A turned draw keeps nothing and draws as draw does.
TEST(ScaledRows, ATurnedDrawIsDrawnAsEver) {
  auto source = picture(1);
  Draw d = DRAWS[0];
  d.matrix = Matrix(1.2, 0.7, -0.7, 1.2, 20, 3);
  ScaledRows rows;
  EXPECT_TRUE(samePixels(*kept(*source, d, rows), *fresh(*source, d)));
  EXPECT_TRUE(rows.empty());
}

// A layer mostly clear, as a map's upper layers are: soft runs, lone pixels, a run at the
// ragged right edge, rows with nothing.
Ref<BitmapData> sparse() {
  auto b = make<BitmapData>(120, 30, true, 0u);
  for (int32_t y = 0; y < b->height(); ++y) {
    if (y % 7 == 5) continue;
    for (int32_t x = 20 + y % 3; x < 27 + y; ++x)
      b->setPixel32(x, y, ((0x30u + x * 9u) & 0xFFu) << 24 | (0x00C08040u ^ (x * y * 0x10307u & 0xFFFFFFu)));
    b->setPixel32(70 + y % 5, y, 0xFF2060A0u);
    for (int32_t x = 111; x < 120; ++x) b->setPixel32(x, y, (x * 20u & 0xFFu) << 24 | 0x00FFEE11u);
  }
  return b;
}

// A whole-pixel shift of a sparse layer through a Keeping: the first draw, its replay, the
// same runs at another place, over opaque and clear targets, and the modes and tints that
// change what clear pixels do, each as a fresh draw gives it.
TEST(ScaledRows, ASparseLayerShiftedByWholePixelsGivesTheFreshDrawsPixels) {
  struct Shift {
    const char* name;
    BlendMode mode;
    bool tinted;
    bool clearTarget;
  };
  const Shift shifts[] = {
      {"source over an opaque target", BlendMode::Normal, false, false},
      {"source over a clear target", BlendMode::Normal, false, true},
      {"as a layer", BlendMode::Layer, false, false},
      {"alpha, where a clear pixel clears", BlendMode::Alpha, false, true},
      {"tinted, a clear pixel given alpha", BlendMode::Normal, true, false},
  };
  const double places[][2] = {{3, 4}, {3, 4}, {-9, 11}, {40, -6}, {0, 0}};
  for (const Shift& s : shifts) {
    SCOPED_TRACE(s.name);
    auto source = sparse();
    ColorTransform ct;
    ct.alphaOffset = 40;
    ScaledRows rows;
    for (const auto& at : places) {
      SCOPED_TRACE(std::to_string(at[0]) + "," + std::to_string(at[1]));
      const Matrix m(1, 0, 0, 1, at[0], at[1]);
      auto draw = [&](ScaledRows* keep) {
        auto t = s.clearTarget ? make<BitmapData>(128, 40, true, 0u) : target(128, 40);
        if (s.clearTarget) t->setPixel32(50, 10, 0x80FF0000u);
        std::optional<ScaledRows::Keeping> keeping;
        if (keep) keeping.emplace(*keep);
        t->draw(*source, &m, s.tinted ? &ct : nullptr, s.mode, nullptr, false);
        return t;
      };
      EXPECT_TRUE(samePixels(*draw(&rows), *draw(nullptr)));
    }
    // A pixel put where a row held nothing: the runs are measured afresh.
    source->setPixel32(2, 5, 0xFF00FF00u);
    source->setPixel32(60, 12, 0xFF0000FFu);
    const Matrix m(1, 0, 0, 1, 3, 4);
    auto keptTarget = target(128, 40), freshTarget = target(128, 40);
    {
      ScaledRows::Keeping keeping(rows);
      keptTarget->draw(*source, &m, s.tinted ? &ct : nullptr, s.mode, nullptr, false);
    }
    freshTarget->draw(*source, &m, s.tinted ? &ct : nullptr, s.mode, nullptr, false);
    EXPECT_TRUE(samePixels(*keptTarget, *freshTarget)) << "after a change in a clear part";
  }
}

}  // namespace
