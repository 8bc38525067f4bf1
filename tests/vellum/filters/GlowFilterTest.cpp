#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "vellum/display/BitmapData.h"
#include "vellum/filters/GlowFilter.h"

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::filters::GlowFilter;
using vellum::geom::Point;

namespace {

// A white 3 × 3 square in the middle of a clear 9 × 9 canvas, glowed in place.
Ref<BitmapData> glowed(const GlowFilter& glow) {
  auto b = make<BitmapData>(9, 9, true, 0);
  for (int32_t y = 3; y < 6; ++y)
    for (int32_t x = 3; x < 6; ++x) b->setPixel32(x, y, 0xFFFFFFFF);
  b->applyFilter(*b, b->rect(), Point(), glow);
  return b;
}

}  // namespace

TEST(GlowFilter, OuterGlowSurroundsThePicture) {
  auto b = glowed(*make<GlowFilter>(0xFF0000, 1, 3, 3, 2, 1));
  // Next to the left edge the 3 × 3 box holds three opaque pixels: 85, doubled by strength.
  EXPECT_EQ(b->getPixel32(2, 4), 0xAAFF0000u);
  EXPECT_EQ(b->getPixel32(2, 2), 0x39FF0000u);  // one pixel of nine, doubled
  EXPECT_EQ(b->getPixel32(4, 4), 0xFFFFFFFFu);  // the picture lies over its glow
  EXPECT_EQ(b->getPixel32(0, 0), 0u);
  // The alpha argument scales the halo.
  auto faint = glowed(*make<GlowFilter>(0x0000FF, 0.5, 3, 3, 2, 1));
  EXPECT_EQ(faint->getPixel32(2, 4), 0x550000FFu);
  // Settings that are not numbers give no halo (and reach no byte cast).
  for (auto [alpha, strength] : {std::pair{std::nan(""), 2.0}, std::pair{1.0, std::nan("")}}) {
    auto none = glowed(*make<GlowFilter>(0xFF0000, alpha, 3, 3, strength, 1));
    EXPECT_EQ(none->getPixel32(2, 4), 0u);
    EXPECT_EQ(none->getPixel32(4, 4), 0xFFFFFFFFu);
  }
}

TEST(GlowFilter, KnockoutAndInner) {
  auto knock = glowed(*make<GlowFilter>(0xFF0000, 1, 3, 3, 2, 1, false, true));
  EXPECT_EQ(knock->getPixel32(4, 4), 0u);  // the picture is cut out
  EXPECT_EQ(knock->getPixel32(2, 4), 0xAAFF0000u);

  auto inner = glowed(*make<GlowFilter>(0xFF0000, 1, 3, 3, 2, 1, true));
  EXPECT_EQ(inner->getPixel32(3, 4), 0xFFFF5555u);  // inside the edge, toward red
  EXPECT_EQ(inner->getPixel32(4, 4), 0xFFFFFFFFu);  // the middle is out of reach
  EXPECT_EQ(inner->getPixel32(2, 4), 0u);           // nothing outside

  auto innerKnock = glowed(*make<GlowFilter>(0xFF0000, 1, 3, 3, 2, 1, true, true));
  EXPECT_EQ(innerKnock->getPixel32(3, 4), 0xAAFF0000u);
  EXPECT_EQ(innerKnock->getPixel32(4, 4), 0u);
}

TEST(GlowFilter, CloneCopiesTheSettings) {
  auto g = make<GlowFilter>(0x88AAEE, 0.85, 3, 4, 2, 1, true, false);
  auto c = g->clone();
  auto* copy = dynamic_cast<GlowFilter*>(c.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, g.get());
  EXPECT_EQ(copy->color, 0x88AAEEu);
  EXPECT_EQ(copy->alpha, 0.85);
  EXPECT_EQ(copy->blurY, 4);
  EXPECT_TRUE(copy->inner);
  EXPECT_FALSE(copy->knockout);
}
