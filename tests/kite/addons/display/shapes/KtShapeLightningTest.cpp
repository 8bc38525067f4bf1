// The lightning bolt: its subdivision, defaults, refusals, placement and halos.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/display/shapes/KtShapeLightning.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::display::shapes {
namespace {

using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

Ref<KtPoint> at(double x, double y) { return make<KtPoint>(x, y); }

// Leaves out displacement, detail and halo colours, so the constructor fills them in unless a test
// sets them first. The colour is stored as a signed 32-bit value, here -1.
KtShapeLightning::Style style(double thickness = 2) {
  auto s = Dynamic::map();
  s->set("thickness", thickness);
  s->set("color", static_cast<int32_t>(0xFFFFFFFFu));
  return s;
}

class KtShapeLightningTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    // The bolt's points come from this shared generator, so a fixed seed makes each test
    // independent of those that ran before it.
    kite::KtG::random->set_initialSeed(7);
  }
};

TEST_F(KtShapeLightningTest, DefaultsAreWrittenIntoTheSharedStyle) {
  auto s = style();
  auto bolt = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 0), s);
  // The bolt keeps the caller's map itself and adds the missing fields to it, so a second bolt
  // given the same map would find them already present.
  EXPECT_EQ(bolt->lightningStyle, s);
  EXPECT_EQ(s->get("displacement").asInt(), 25);
  EXPECT_EQ(s->get("detail").asInt(), 1);
  const auto halo = s->get("halo_colors").asArray();
  ASSERT_EQ(halo->size(), 3u);
  EXPECT_EQ(static_cast<uint32_t>((*halo)[0].asInt()), 0xFF88AAEEu);
  EXPECT_EQ(bolt->shape_id, KtShapeType::LIGHTNING);
  // The drawn line takes only thickness and colour from the style.
  EXPECT_EQ(bolt->lineThickness(), 2);
  EXPECT_TRUE(bolt->lineStyle->get("displacement").isNull());
  // A present 0 stays.
  auto flat = style();
  flat->set("displacement", 0);
  auto straight = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 0), flat);
  EXPECT_EQ(flat->get("displacement").asInt(), 0);
  // A displacement of 0 is below the default detail of 1 from the start, so the line is not split.
  // Only an absent field is given a default.
  EXPECT_EQ(straight->list_segs.size(), 1u);
}

TEST_F(KtShapeLightningTest, TheBoltHalvesUntilTheDisplacementDropsBelowTheDetail) {
  struct Case {
    double displacement, detail;
    size_t segments;
  };
  // A segment is halved, and the displacement with it, as long as the displacement is not below
  // the detail. 25 is split at 25, 12.5, 6.25, 3.125 and 1.5625, five times, which gives 32
  // segments. Equal values still split once, so 1 and 1 give 2, as do 3 and 2, where 1.5 ends it.
  for (const Case c : {Case{25, 1, 32}, Case{100, 1, 128}, Case{0.5, 1, 1}, Case{1, 1, 2},
                       Case{3, 2, 2}}) {
    auto s = style();
    s->set("displacement", c.displacement);
    s->set("detail", c.detail);
    auto bolt = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 40), s);
    EXPECT_EQ(bolt->list_segs.size(), c.segments) << c.displacement << " / " << c.detail;
  }
}

TEST_F(KtShapeLightningTest, TheSecondHalfRunsFromTheFarEndAndNoSegmentEndsAtAnEnd) {
  for (const double displacement : {25.0, 100.0, 2.0}) {
    auto s = style();
    s->set("displacement", displacement);
    auto bolt = make<KtShapeLightning>(0.0, 0.0, at(10, 20), at(110, 60), s);
    const auto& segs = bolt->list_segs;
    ASSERT_GE(segs.size(), 2u);
    // Each half of the list starts at its own end of the bolt and runs inward. Both end points
    // therefore appear as the a point of a segment and not as a b point, and the list must not be
    // read as one path from start to end.
    const size_t half = segs.size() / 2;
    EXPECT_EQ(segs[0].ax, 10);
    EXPECT_EQ(segs[0].ay, 20);
    EXPECT_EQ(segs[half].ax, 110);
    EXPECT_EQ(segs[half].ay, 60);
    for (const LineSegment& seg : segs) {
      EXPECT_FALSE(seg.bx == 10 && seg.by == 20);
      EXPECT_FALSE(seg.bx == 110 && seg.by == 60);
    }
  }
  // One segment chains as it is.
  auto s = style();
  // Below the default detail of 1, so the single segment runs straight from start to end and its b
  // point is the far end.
  s->set("displacement", 0.5);
  auto one = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(50, 5), s);
  ASSERT_EQ(one->list_segs.size(), 1u);
  EXPECT_EQ(one->list_segs[0].bx, 50);
}

TEST_F(KtShapeLightningTest, ASeededGeneratorGivesTheSameBolt) {
  auto build = [] {
    // Seeding inside the lambda restarts the random sequence for each build; seeding once outside
    // would give the second bolt different numbers.
    kite::KtG::random->set_initialSeed(1234);
    return make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(200, 30), style())->list_segs;
  };
  const auto a = build(), b = build();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].ax, b[i].ax);
    EXPECT_EQ(a[i].ay, b[i].ay);
    EXPECT_EQ(a[i].bx, b[i].bx);
    EXPECT_EQ(a[i].by, b[i].by);
  }
  // Another seed has to move the first point, or the equality above might only mean that nothing
  // is random.
  kite::KtG::random->set_initialSeed(99);
  const auto c = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(200, 30), style())->list_segs;
  EXPECT_NE(c[0].bx, a[0].bx);
}

TEST_F(KtShapeLightningTest, AStyleThatWouldNeverStopIsRefusedNamingTheField) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* key;
    Dynamic value;
    // Passed on to the constructor. With false, an absent detail is not filled in and must be
    // refused like a bad one.
    bool defaults;
    const char* named;
  };
  // Halving cannot bring a displacement below a detail of 0, a negative one or NaN, and an
  // infinite displacement stays infinite when halved. An infinite detail and a text are refused as
  // well.
  const Case cases[] = {
      {"detail", Dynamic(0), true, "detail"},
      {"detail", Dynamic(-1.5), true, "detail"},
      {"detail", Dynamic(std::nan("")), true, "detail"},
      {"detail", Dynamic(inf), true, "detail"},
      {"detail", Dynamic("fine"), true, "detail"},
      {"detail", Dynamic(), false, "detail"},
      {"displacement", Dynamic(inf), true, "displacement"},
      {"displacement", Dynamic(std::nan("")), true, "displacement"},
  };
  for (const Case& c : cases) {
    auto s = style();
    // Both fields start out valid and one is then overwritten, so the message has just one field
    // to name.
    s->set("detail", 1);
    s->set("displacement", 25);
    s->set(c.key, c.value);
    try {
      make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 0), s, c.defaults);
      ADD_FAILURE() << c.key << " was taken";
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(e.message().find(std::string("\"") + c.named + "\""), std::string::npos)
          << e.message();
    }
  }
}

TEST_F(KtShapeLightningTest, AHugeDisplacementStopsAtTheSegmentCapWithOneLine) {
  int lines = 0;
  // Counts the lines that mention the cap. Two bolts are built while this hook is set, and only
  // the first may write one.
  vellum::core::Trace::set([&](const Dynamic& v, const vellum::core::Trace::PosInfos*) {
    if (v.asString().find("4096 segments") != std::string::npos) ++lines;
  });
  auto s = style();
  // Uncapped, this would take thirty halvings, more than a billion segments.
  s->set("displacement", 1e9);
  auto bolt = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 0), s);
  auto below = style();
  // Needs eleven halvings, since 2000 / 1024 is still above 1, and so gives 2048 segments without
  // reaching the cap.
  below->set("displacement", 2000);
  auto fits = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 0), below);
  // The hook captures a local by reference, so it must be removed before the test returns.
  vellum::core::Trace::set({});
  EXPECT_EQ(bolt->list_segs.size(), size_t(1) << KtShapeLightning::MAX_LEVELS);
  EXPECT_EQ(fits->list_segs.size(), 2048u);
  EXPECT_EQ(lines, 1);
}

TEST_F(KtShapeLightningTest, ARedrawSizesTheCanvasToTheBoltAndPlacesTheOrigin) {
  auto bolt = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 0), style(2));
  // Replaces the random segments with a known shape. Its peak at y -12 lies 12 above the start,
  // and nothing reaches left of 0, hence the expand values below.
  bolt->list_segs = {{0, 0, 50, -12}, {50, -12, 100, 0}};
  bolt->draw();
  EXPECT_EQ(bolt->expandUp, 12);
  EXPECT_EQ(bolt->expandLeft, 0);
  // Twice the style's thickness of 2, added once to each dimension, so the canvas is 104 by 16
  // with a margin of 2 on each side.
  const double buffer = 4;
  EXPECT_EQ(bolt->get_pixels()->height(), int(12 + buffer));
  EXPECT_EQ(bolt->get_pixels()->width(), int(100 + buffer));
  // With halos the hit box is the end-to-end size and the origin sits at the position.
  EXPECT_EQ(bolt->width, 100);
  // The two ends are level, but the hit box still gets a height of 1 rather than 0.
  EXPECT_EQ(bolt->height, 1);
  EXPECT_EQ(bolt->offset->x, 0 + buffer * 0.5);
  EXPECT_EQ(bolt->offset->y, 12 + buffer * 0.5);
  // The peak is drawn at canvas (50 + 2, 0 + 2).
  EXPECT_GT(bolt->get_pixels()->getPixel32(52, 2) >> 24, 0u);
}

TEST_F(KtShapeLightningTest, WithoutHaloColoursTheCanvasKeepsItsOwnBox) {
  // The last constructor argument turns the defaults off, so detail and displacement must be given
  // here and the halo colours stay absent.
  auto s = style(2);
  s->set("detail", 1);
  s->set("displacement", 10);
  auto bolt = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(80, 30), s, false);
  bolt->draw();
  EXPECT_EQ(bolt->offset->x, 0);
  EXPECT_EQ(bolt->offset->y, 0);
  // A bolt that reaches past its end points needs a new canvas, which sets the hit box.
  bolt->list_segs = {{0, 0, 40, -20}, {40, -20, 80, 30}};
  // list_segs is a plain field, so assigning it signals nothing. Going through a setter makes the
  // next draw() redraw the shape.
  bolt->set_fillColor(0);
  bolt->draw();
  EXPECT_EQ(bolt->offset->x, 0);
  EXPECT_EQ(bolt->offset->y, 0);
  // From -20 to 30 is 50, plus the buffer of 4.
  EXPECT_EQ(bolt->get_pixels()->height(), 54);
  EXPECT_EQ(bolt->width, bolt->get_pixels()->width());
  EXPECT_EQ(bolt->height, 54);
}

TEST_F(KtShapeLightningTest, HalosGlowInTheirColoursFadingOutward) {
  auto s = style(2);
  const auto filters = KtShapeLightning::haloFilters(s->get("halo_colors"));
  // The colours enter the style only when a bolt is constructed with it, so the same call yields
  // three filters further down.
  EXPECT_TRUE(filters.empty()) << "no defaults yet";
  auto bolt = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 0), s);
  const auto glows = KtShapeLightning::haloFilters(s->get("halo_colors"));
  ASSERT_EQ(glows.size(), 3u);
  // Each halo is 0.15 fainter than the one before. The filter colour is the style's value without
  // its alpha byte, so 0xFF88AAEE becomes 0x88AAEE.
  const double alphas[] = {1, 0.85, 0.7};
  const uint32_t colours[] = {0x88AAEE, 0x5555CC, 0x334488};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(glows[i]->alpha, alphas[i], 1e-12);
    EXPECT_EQ(glows[i]->color, colours[i]);
    EXPECT_EQ(glows[i]->blurX, 3);
    EXPECT_EQ(glows[i]->blurY, 3);
    EXPECT_EQ(glows[i]->strength, 2);
    EXPECT_FALSE(glows[i]->inner);
    EXPECT_FALSE(glows[i]->knockout);
  }
  // The glow reaches past the bare line: a plain bolt leaves that pixel clear.
  auto bare = style(2);
  // A displacement of 0 makes both bolts the same straight line, so the glow is the only
  // difference between them.
  bare->set("displacement", 0);
  bare->set("detail", 1);
  auto plain = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 0), bare, false);
  auto lit = style(2);
  lit->set("displacement", 0);
  auto glowing = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 0), lit);
  plain->draw();
  glowing->draw();
  // Equal heights mean that pixel (50, 0) lies at the same distance from the line in both
  // canvases. The line is centred on y 2 and is 2 thick, so row 0 is beyond its edge.
  ASSERT_EQ(plain->get_pixels()->height(), glowing->get_pixels()->height());
  EXPECT_EQ(plain->get_pixels()->getPixel32(50, 0) >> 24, 0u);
  EXPECT_GT(glowing->get_pixels()->getPixel32(50, 0) >> 24, 0u);
  EXPECT_EQ(glowing->width, 100);
}

TEST_F(KtShapeLightningTest, AThickerStyleGrowsTheCanvasButKeepsTheBolt) {
  auto bolt = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(100, 20), style(2));
  bolt->draw();
  // A copy, so that the segments can be compared after the second draw().
  const auto segs = bolt->list_segs;
  const int before = bolt->get_pixels()->width();
  auto thick = style(6);
  thick->set("halo_colors", Dynamic());
  EXPECT_EQ(bolt->set_lightningStyle(thick), thick);
  EXPECT_TRUE(bolt->shapeDirty);
  bolt->draw();
  // The buffer is twice the style's thickness and goes from 4 to 12. The segments are not
  // generated again, so the bolt itself keeps its shape.
  EXPECT_EQ(bolt->get_pixels()->width(), before + 8) << "2 x (6 - 2)";
  EXPECT_EQ(bolt->lineThickness(), 2) << "the drawn line keeps its thickness";
  ASSERT_EQ(bolt->list_segs.size(), segs.size());
  for (size_t i = 0; i < segs.size(); ++i) EXPECT_EQ(bolt->list_segs[i].bx, segs[i].bx);
}

TEST_F(KtShapeLightningTest, CopyLineStyleTakesTheSevenFields) {
  auto bolt = make<KtShapeLightning>(0.0, 0.0, at(0, 0), at(10, 0), style());
  auto from = KtShape::makeLineStyle(3, 0xFF112233u);
  from->set("miterLimit", 5);
  // A key outside the copied fields, which must be missing from the new map.
  from->set("other", 1);
  auto copy = bolt->copyLineStyle(from);
  EXPECT_NE(copy, from);
  EXPECT_EQ(copy->get("thickness").asFloat(), 3);
  EXPECT_EQ(copy->get("miterLimit").asFloat(), 5);
  EXPECT_TRUE(copy->get("other").isNull());
}

}  // namespace
}  // namespace kite::addons::display::shapes
