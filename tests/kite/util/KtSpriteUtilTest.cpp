/*
 * Checks drawing, masking, placement and fading helpers for sprites by reading back pixels,
 * positions and alpha values. Shapes are drawn on one shared vector canvas and then copied into
 * the sprite's bitmap, so the canvas still holds the last shape afterwards. Style records are maps
 * that the drawing calls fill in with defaults, which the caller can see. Placement depends on the
 * static game size and fades on the static tween manager, so their fixtures install these before a
 * test and clear them after it.
 */
#include "kite/util/KtSpriteUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/math/KtPoint.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/BlendMode.h"
#include "vellum/display/CapsStyle.h"
#include "vellum/display/Graphics.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Rectangle.h"

namespace kite {
namespace {

using kite::math::KtPoint;
using kite::tweens::KtTween;
using kite::tweens::KtTweenManager;
using kite::util::DrawStyle;
using kite::util::KtSpriteUtil;
using kite::util::LineStyle;
using vellum::core::box;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::Graphics;

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t RED = 0xFFFF0000;

std::string hex(uint32_t v) {
  // Room for "0x", eight digits and the closing zero.
  char buf[11];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// Each channel within the tolerance.
bool near(uint32_t a, uint32_t b, int tolerance) {
  // Compared channel by channel, because a small difference in a high channel would be a huge one
  // between the packed numbers.
  for (int shift = 0; shift < 32; shift += 8) {
    int ca = static_cast<int>((a >> shift) & 0xFF);
    int cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

// Builds a style record as a fresh map, so that what one drawing call writes into it does not show
// up in another.
LineStyle record(std::initializer_list<std::pair<const char*, Dynamic>> entries) {
  auto r = Dynamic::map();
  for (const auto& [k, v] : entries) r->set(k, v);
  return r;
}

class KtSpriteUtilTest : public kite::test::CacheTest {
 protected:
  // A transparent sprite of its own bitmap.
  Ref<KtSprite> canvas(int32_t w = 20, int32_t h = 20) {
    auto s = make<KtSprite>();
    // The last argument asks for a bitmap that is not shared, so drawing on one canvas does not
    // appear on another of the same size.
    s->makeGraphic(w, h, 0x00000000, true);
    return s;
  }
  static uint32_t px(const Ref<KtSprite>& s, int32_t x, int32_t y) {
    return s->get_pixels()->getPixel32(x, y);
  }
  static bool hasFill() {
    // Looks at the commands left on the shared canvas, which are those of the latest shape, so it
    // answers for the last drawing call alone.
    for (const auto& c : KtSpriteUtil::flashGfx()->commands())
      if (std::holds_alternative<Graphics::BeginFill>(c)) return true;
    return false;
  }
};

// A pixel to read back and the colour expected there. The tolerance is for edges that cover a
// pixel in part; 0 asks for the exact value.
struct Probe {
  int32_t x, y;
  uint32_t argb;
  int tolerance = 0;
};

struct ShapeCase {
  const char* name;
  std::function<void(const Ref<KtSprite>&)> draw;
  std::vector<Probe> probes;
  int32_t width = 20, height = 20;
};

TEST_F(KtSpriteUtilTest, ShapesRasteriseIntoTheBitmap) {
  using U = KtSpriteUtil;
  // Makes a new record for each shape, since drawing writes defaults into it. The cast stores the
  // colour as the signed 32-bit number that records use.
  const auto red = [] { return record({{"thickness", 1}, {"color", static_cast<int32_t>(RED)}}); };
  // Outlined shapes sit on half coordinates because a stroke is centred on its path: one pixel
  // wide at x = 2.5 it covers 2 to 3, which is column 2 exactly. On whole coordinates it would
  // spread over two columns. The curve's top follows from its three points: (10 + 2 * -7 + 10) / 4
  // = 1.5, so the stroke lies in row 1 and misses (10, 0).
  const std::vector<ShapeCase> cases = {
      {"rect, defaults: white, no outline",
       [](auto s) { U::drawRect(s, 2, 2, 6, 4); },
       {{3, 3, WHITE}, {7, 5, WHITE}, {1, 1, 0}, {8, 3, 0}, {3, 6, 0}}},
      {"rect, line style without colour: black outline",
       [](auto s) { U::drawRect(s, 2.5, 2.5, 10, 10, 0xFFFFFFFF, record({})); },
       {{2, 6, BLACK}, {12, 6, BLACK}, {6, 2, BLACK}, {6, 6, WHITE}, {1, 6, 0}}},
      {"rect, fill 0: outline only",
       [=](auto s) { U::drawRect(s, 2.5, 2.5, 10, 10, 0, red()); },
       {{2, 6, RED}, {6, 6, 0}}},
      {"round rect: corners cut",
       [](auto s) { U::drawRoundRect(s, 0, 0, 20, 20, 10, 10, 0xFF00FF00); },
       {{0, 0, 0}, {19, 19, 0}, {10, 0, 0xFF00FF00}, {0, 10, 0xFF00FF00}, {10, 10, 0xFF00FF00}}},
      {"circle, defaults: centre (20, 10), radius 10 on a 40 by 20 frame",
       [](auto s) { U::drawCircle(s); },
       {{20, 10, WHITE}, {28, 10, WHITE}, {20, 2, WHITE}, {31, 10, 0}, {8, 10, 0}, {38, 1, 0}},
       40,
       20},
      {"circle, radius 0.5 takes the frame's",
       [](auto s) { U::drawCircle(s, -1, -1, 0.5); },
       {{28, 10, WHITE}, {12, 10, WHITE}},
       40,
       20},
      {"circle, radius 1 stays 1",
       [](auto s) { U::drawCircle(s, -1, -1, 1); },
       {{20, 10, 0xFFFFFFFF, 80}, {22, 10, 0}, {17, 10, 0}},
       40,
       20},
      {"circle, centre x given, y from the frame",
       [](auto s) { U::drawCircle(s, 5, -1); },
       {{5, 10, WHITE}, {13, 10, WHITE}, {5, 2, WHITE}, {16, 10, 0}, {25, 10, 0}},
       40,
       20},
      {"ellipse in its bounding box",
       [](auto s) { U::drawEllipse(s, 2, 4, 16, 8, 0xFF0000FF); },
       {{10, 8, 0xFF0000FF},
        {3, 7, 0xFF0000FF},
        {16, 8, 0xFF0000FF},
        {10, 3, 0},
        {1, 8, 0},
        {10, 12, 0}}},
      {"triangle: apex up, base as wide as the height",
       [](auto s) { U::drawTriangle(s, 0, 0, 10); },
       {{4, 8, WHITE},
        {5, 9, WHITE},
        {4, 2, WHITE, 1},
        {1, 1, 0},
        {8, 2, 0},
        {10, 9, 0},
        {5, 10, 0}}},
      {"polygon: stroked A-B-C, no segment back, filled",
       [=](auto s) {
         // Pixel (9, 10) touches the diagonal from the last vertex back to the first, just outside
         // the fill. A closing stroke would tint it, so finding it clear shows that there is none.
         U::drawPolygon(s,
                        {KtPoint::get(2.5, 2.5), KtPoint::get(17.5, 2.5), KtPoint::get(17.5, 17.5)},
                        0xFFFFFFFF, red());
       },
       {{10, 2, RED}, {17, 10, RED}, {14, 6, WHITE}, {9, 10, 0}, {8, 10, 0}}},
      {"line, defaults: one pixel of opaque white",
       [](auto s) { U::drawLine(s, 0, 5.5, 20, 5.5); },
       {{10, 5, WHITE}, {0, 5, WHITE}, {10, 4, 0}, {10, 6, 0}}},
      {"line, square caps by name",
       [](auto s) {
         // Square caps reach half the thickness past both ends: 4 / 2 = 2, so the line from 6 to
         // 14 covers columns 4 to 15, and column 3 stays clear.
         U::drawLine(s, 6, 10, 14, 10, record({{"thickness", 4}, {"capsStyle", "square"}}));
       },
       {{4, 8, WHITE}, {15, 11, WHITE}, {3, 10, 0}}},
      {"line, no caps by number",
       [](auto s) {
         // Without caps the stroke ends at its end points, so column 6 is the first one covered
         // and column 14 is already outside.
         U::drawLine(
             s, 6, 10, 14, 10,
             record({{"thickness", 4},
                     {"capsStyle", static_cast<int32_t>(vellum::display::CapsStyle::NONE)}}));
       },
       {{6, 10, WHITE}, {5, 10, 0}, {14, 10, 0}}},
      {"curve, default fill: the arc alone",
       [](auto s) { U::drawCurve(s, 0, 10, 10, -7, 20, 10); },
       {{10, 5, 0}, {10, 1, WHITE, 40}, {10, 0, 0}, {10, 15, 0}}},
      {"curve, filled",
       [](auto s) { U::drawCurve(s, 0, 10, 10, -7, 20, 10, 0xFF00FF00); },
       {{10, 5, 0xFF00FF00}, {10, 15, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = canvas(c.width, c.height);
    // Cleared so that the flag checked below can only come from the drawing call.
    s->dirty = false;
    c.draw(s);
    EXPECT_TRUE(s->dirty);
    for (const auto& p : c.probes) {
      const uint32_t got = px(s, p.x, p.y);
      EXPECT_TRUE(near(got, p.argb, p.tolerance))
          << "(" << p.x << ", " << p.y << "): " << hex(got) << " want " << hex(p.argb);
    }
  }
}

TEST_F(KtSpriteUtilTest, CircleCentreIsInBitmapSpaceWhereverTheSpriteStands) {
  auto s = canvas(40, 20);
  // The position must play no part: added to the centre, it would move the circle off the 40 by 20
  // bitmap.
  s->set_x(300);
  s->set_y(-50);
  KtSpriteUtil::drawCircle(s, -1, -1, 4);
  EXPECT_EQ(px(s, 20, 10), WHITE);
  EXPECT_EQ(px(s, 18, 8), WHITE);
  // A radius of 4 around x = 20 ends at 24, so column 25 is clear.
  EXPECT_EQ(px(s, 25, 10), 0u);
}

TEST_F(KtSpriteUtilTest, OnlyZeroMeansNoFill) {
  auto s = canvas();
  KtSpriteUtil::drawRect(s, 0, 0, 10, 10, 0);
  EXPECT_FALSE(hasFill());
  // The test for a fill looks at the whole number and not at its alpha, so this colour opens a
  // fill that leaves no visible mark.
  KtSpriteUtil::drawRect(s, 0, 0, 10, 10, 0x00FF0000);
  EXPECT_TRUE(hasFill()) << "alpha 0 with a colour still begins a fill";
  EXPECT_EQ(px(s, 5, 5), 0u);
  KtSpriteUtil::drawLine(s, 0, 0, 10, 10);
  EXPECT_FALSE(hasFill()) << "a line never fills";
}

TEST_F(KtSpriteUtilTest, LineDefaultsAreWrittenIntoTheRecord) {
  auto s = canvas();
  LineStyle thick = record({{"thickness", 3}});
  KtSpriteUtil::drawLine(s, 0, 10, 20, 10, thick);
  EXPECT_EQ(thick->get("thickness").asFloat(), 3);
  // A line stores the white it falls back to, unlike the outlines further down.
  EXPECT_EQ(static_cast<uint32_t>(thick->get("color").asInt()), WHITE);
  // Reading the flag as a bool could not tell a stored false from a missing entry, hence the null
  // check first.
  ASSERT_FALSE(thick->get("pixelHinting").isNull());
  EXPECT_FALSE(thick->get("pixelHinting").asBool());
  EXPECT_EQ(thick->get("miterLimit").asFloat(), 3);
  // Three pixels around y = 10 reach from 8.5 to 11.5, so rows 9 and 10 are fully covered.
  EXPECT_EQ(px(s, 10, 9), WHITE);
  EXPECT_EQ(px(s, 10, 10), WHITE);

  // Outlines of the other shapes: black when no colour, which is not stored.
  LineStyle empty = record({});
  KtSpriteUtil::drawRect(s, 2.5, 2.5, 10, 10, 0, empty);
  EXPECT_EQ(empty->get("thickness").asFloat(), 1);
  EXPECT_FALSE(empty->get("pixelHinting").asBool());
  EXPECT_FALSE(empty->get("pixelHinting").isNull());
  EXPECT_EQ(empty->get("miterLimit").asFloat(), 3);
  EXPECT_FALSE(empty->exists("color"));
  // Thickness, pixel hinting and miter limit were added, and the colour was not.
  EXPECT_EQ(empty->size(), 3u);

  // Given values stay; a null entry counts as missing.
  LineStyle given =
      record({{"thickness", 2.5}, {"pixelHinting", true}, {"miterLimit", 5}, {"color", nullptr}});
  KtSpriteUtil::drawCurve(s, 0, 0, 5, 5, 10, 0, 0, given);
  EXPECT_EQ(given->get("thickness").asFloat(), 2.5);
  EXPECT_TRUE(given->get("pixelHinting").asBool());
  EXPECT_EQ(given->get("miterLimit").asFloat(), 5);
  // The null colour counted as missing, and a curve stores white in its place just as a line does.
  EXPECT_EQ(static_cast<uint32_t>(given->get("color").asInt()), WHITE);

  LineStyle fresh = KtSpriteUtil::getDefaultLineStyle();
  // A fresh default record holds no hinting or miter entry; those come with the first drawing
  // call.
  EXPECT_EQ(fresh->size(), 2u);
  EXPECT_EQ(fresh->get("thickness").asFloat(), 1);
  // White with full alpha, 0xFFFFFFFF, is -1 as a signed 32-bit number.
  EXPECT_EQ(fresh->get("color").asInt(), -1);
}

// Names and numbers are both checked: an unknown joint name raises, and so does a scale mode
// number outside the known values.
TEST_F(KtSpriteUtilTest, UnknownEnumerationNameRaises) {
  auto s = canvas();
  EXPECT_THROW(KtSpriteUtil::drawLine(s, 0, 0, 5, 5, record({{"jointStyle", "wobbly"}})),
               vellum::core::Error);
  EXPECT_THROW(KtSpriteUtil::drawLine(s, 0, 0, 5, 5, record({{"scaleMode", 99}})),
               vellum::core::Error);
}

TEST_F(KtSpriteUtilTest, DrawStyleTransformsClipsAndBlends) {
  using vellum::geom::ColorTransform;
  using vellum::geom::Matrix;
  using vellum::geom::Rectangle;
  struct Case {
    const char* name;
    DrawStyle style;
    uint32_t before;
    std::vector<Probe> probes;
  };
  ColorTransform noRed;
  // White without its red channel is cyan, 0xFF00FFFF, which the colour transform row expects.
  noRed.redMultiplier = 0;
  // The shape is a 5 by 5 square at the origin. The matrix moves it to columns 10 to 14 and rows 2
  // to 6, and the clip keeps its columns 0 to 2. Erasing takes away the red under the square and
  // leaves (6, 6) as it was.
  const std::vector<Case> cases = {
      {"matrix",
       record({{"matrix", box(Matrix(1, 0, 0, 1, 10, 2))}}),
       0,
       {{10, 2, WHITE}, {14, 6, WHITE}, {9, 2, 0}, {4, 4, 0}}},
      {"clip rectangle",
       record({{"clipRect", box(Rectangle(0, 0, 3, 20))}}),
       0,
       {{2, 2, WHITE}, {3, 2, 0}}},
      {"colour transform", record({{"colorTransform", box(noRed)}}), 0, {{2, 2, 0xFF00FFFF}}},
      {"erase by name", record({{"blendMode", "erase"}}), RED, {{2, 2, 0}, {6, 6, RED}}},
      {"erase by number",
       record({{"blendMode", static_cast<int32_t>(vellum::display::BlendMode::Erase)}}),
       RED,
       {{2, 2, 0}, {6, 6, RED}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = canvas();
    // Erasing needs something to take away, so those rows start from red and the others from a
    // clear bitmap.
    KtSpriteUtil::fill(s, c.before);
    KtSpriteUtil::drawRect(s, 0, 0, 5, 5, WHITE, nullptr, c.style);
    for (const auto& p : c.probes) {
      const uint32_t got = px(s, p.x, p.y);
      EXPECT_TRUE(near(got, p.argb, p.tolerance))
          << "(" << p.x << ", " << p.y << "): " << hex(got) << " want " << hex(p.argb);
    }
    // The record is shared with the call, so the default it wrote for smoothing can be read here.
    EXPECT_FALSE(c.style->get("smoothing").isNull());
    EXPECT_FALSE(c.style->get("smoothing").asBool());
  }
  DrawStyle smooth = record({{"smoothing", true}});
  KtSpriteUtil::drawRect(canvas(), 0, 0, 1, 1, WHITE, nullptr, smooth);
  EXPECT_TRUE(smooth->get("smoothing").asBool());
  EXPECT_THROW(
      KtSpriteUtil::drawRect(canvas(), 0, 0, 1, 1, WHITE, nullptr, record({{"matrix", 3}})),
      vellum::core::Error)
      << "a matrix entry that is no matrix";
  // A box alone is not enough: its content has to be a matrix, and a rectangle is refused.
  EXPECT_THROW(KtSpriteUtil::drawRect(canvas(), 0, 0, 1, 1, WHITE, nullptr,
                                      record({{"matrix", box(Rectangle(0, 0, 1, 1))}})),
               vellum::core::Error)
      << "a box of something else";
}

TEST_F(KtSpriteUtilTest, CanvasKeepsTheLastShapeForTheNextSprite) {
  auto first = canvas();
  auto second = canvas();
  KtSpriteUtil::drawRect(first, 4, 4, 3, 3, RED);
  second->dirty = false;
  // Copies what the canvas still holds, so the second sprite gets the red square without a shape
  // being drawn for it.
  KtSpriteUtil::updateSpriteGraphic(second);
  EXPECT_TRUE(second->dirty);
  for (auto s : {first, second}) {
    EXPECT_EQ(px(s, 5, 5), RED);
    EXPECT_EQ(px(s, 3, 5), 0u);
  }
  // A shape composed by hand between beginDraw and endDraw.
  KtSpriteUtil::beginDraw(0xFF00FF00);
  // The canvas is used directly here, with the fill opened by beginDraw. endDraw then copies the
  // result into the sprite's bitmap.
  KtSpriteUtil::flashGfx()->drawRect(10, 10, 2, 2);
  KtSpriteUtil::endDraw(second);
  EXPECT_EQ(px(second, 11, 11), 0xFF00FF00u);
  EXPECT_EQ(px(second, 5, 5), RED) << "drawn over what was there";
}

TEST_F(KtSpriteUtilTest, FillOverwritesEveryPixel) {
  auto s = canvas(6, 4);
  // Starts from opaque white so that blending would show: half-transparent colour drawn over it
  // would stay opaque, whereas a fill has to store 0x80123456 as given.
  KtSpriteUtil::drawRect(s, 0, 0, 6, 4);
  s->dirty = false;
  EXPECT_EQ(KtSpriteUtil::fill(s, 0x80123456), s);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(px(s, x, y), 0x80123456u);
  // The flag is needed only when the frame shown is a separate bitmap. If the sprite shows its own
  // pixels, the fill is already visible and the flag stays false.
  EXPECT_EQ(s->dirty, s->get_pixels() != s->framePixels);
  KtSpriteUtil::fill(s, 0);
  EXPECT_EQ(px(s, 5, 3), 0u);
}

TEST_F(KtSpriteUtilTest, DrawingOnNothingRaisesTheNullReferenceError) {
  EXPECT_THROW(KtSpriteUtil::drawRect(nullptr, 0, 0, 1, 1), vellum::core::NullReferenceError);
  EXPECT_THROW(KtSpriteUtil::drawRect(make<KtSprite>(), 0, 0, 1, 1),
               vellum::core::NullReferenceError)
      << "a sprite without a bitmap";
  // One missing vertex among good ones raises as well.
  EXPECT_THROW(KtSpriteUtil::drawPolygon(canvas(), {KtPoint::get(), nullptr}),
               vellum::core::NullReferenceError);
  auto s = canvas();
  KtSpriteUtil::drawPolygon(s, {});
  EXPECT_EQ(px(s, 0, 0), 0u) << "no vertices draw nothing";
}

// ---------------------------------------------------------------------------------------------
// Masks

Ref<BitmapData> bitmap(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& f) {
  // Created with an alpha channel; without one the alpha that f returns would be lost.
  auto b = make<BitmapData>(w, h, true, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b->setPixel32(x, y, f(x, y));
  return b;
}

TEST_F(KtSpriteUtilTest, AlphaMaskTakesTheMaskAlphaOverTheSource) {
  // Red holds x and blue holds y, so a pixel that ends up in the wrong place gives itself away.
  auto source = bitmap(4, 3, [](int32_t x, int32_t y) { return 0xFF000000u | (x << 16) | y; });
  auto mask = bitmap(4, 3, [](int32_t x, int32_t y) {
    // Alpha differs for each pixel, up to 3 * 60 + 2 = 182. The fixed colour below it must not
    // turn up in the result.
    return static_cast<uint32_t>(x * 60 + y) << 24 | 0x00ABCDEFu;
  });
  auto out = make<KtSprite>();
  EXPECT_EQ(KtSpriteUtil::alphaMask(out, source, mask), out);
  auto result = out->get_pixels();
  ASSERT_TRUE(result);
  EXPECT_NE(result, source);
  EXPECT_EQ(out->frameWidth, 4);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      // Alpha from the mask, colour from the source.
      const uint32_t want = static_cast<uint32_t>(x * 60 + y) << 24 | (x << 16) | y;
      EXPECT_EQ(result->getPixel32(x, y), want) << x << "," << y;
      EXPECT_EQ(source->getPixel32(x, y) >> 24, 0xFFu) << "the source is left alone";
    }
}

TEST_F(KtSpriteUtilTest, AlphaMaskOfAnUnresolvedGraphicChangesNothing) {
  auto out = canvas(2, 2);
  auto before = out->get_pixels();
  auto real = bitmap(2, 2, [](int32_t, int32_t) { return WHITE; });
  using Source = kite::system::KtAssets::GraphicSource;
  // Two ways of having no graphic: a path that leads nowhere and an empty source. Each is tried as
  // the mask and as the picture.
  for (const Source& missing : {Source(std::string("assets/images/no-such-image.png")), Source()}) {
    EXPECT_EQ(KtSpriteUtil::alphaMask(out, real, missing), nullptr);
    EXPECT_EQ(KtSpriteUtil::alphaMask(out, missing, real), nullptr);
  }
  // The output sprite keeps the very bitmap it had, not an equal new one.
  EXPECT_EQ(out->get_pixels(), before);
}

TEST_F(KtSpriteUtilTest, AlphaMaskOfSpritesCoversTheObjectSize) {
  auto sprite = make<KtSprite>();
  sprite->loadGraphic(bitmap(4, 2, [](int32_t, int32_t) { return RED; }), false, 0, 0, true);
  auto mask = make<KtSprite>();
  mask->loadGraphic(bitmap(4, 2, [](int32_t x, int32_t) { return static_cast<uint32_t>(x) << 24; }),
                    false, 0, 0, true);
  // Narrows the object to 3 while its bitmap stays 4 wide, so that the two sizes can be told apart
  // in the result.
  sprite->set_width(3);
  auto out = make<KtSprite>();
  EXPECT_EQ(KtSpriteUtil::alphaMaskKtSprite(sprite, mask, out), out);
  auto result = out->get_pixels();
  ASSERT_TRUE(result);
  EXPECT_NE(result, sprite->get_pixels());
  for (int32_t x = 0; x < 4; ++x) {
    // Columns 0 to 2 take the mask's alpha of 0, 1 and 2. Column 3 lies beyond the object's width,
    // so it stays opaque instead of taking alpha 3.
    const uint32_t alpha = x < 3 ? static_cast<uint32_t>(x) : 0xFFu;
    EXPECT_EQ(result->getPixel32(x, 1), alpha << 24 | 0xFF0000u) << x;
  }
  EXPECT_EQ(sprite->get_pixels()->getPixel32(0, 0), RED);
}

// ---------------------------------------------------------------------------------------------
// Placement

class KtSpriteUtilPlacementTest : public KtSpriteUtilTest {
 protected:
  // Tests without a window have no game size, so the edges used by the placement helpers are set
  // here by hand and put back to 0 afterwards.
  void SetUp() override {
    KtSpriteUtilTest::SetUp();
    KtG::width = 800;
    KtG::height = 600;
  }
  void TearDown() override {
    KtG::width = KtG::height = 0;
    KtSpriteUtilTest::TearDown();
  }
};

// The left and top edges trigger once half the frame is outside: a width of 32 wraps at -16 but
// not at -15, and a height of 20 wraps at -10. The right and bottom edges trigger at the game size
// itself, giving 0. A sprite sent from the left edge to 800 must stay there, although 800 would
// meet the right edge's condition in the same call.
TEST_F(KtSpriteUtilPlacementTest, ScreenWrapMovesToTheOppositeEdge) {
  struct Case {
    double x, y;
    bool left, right, top, bottom;
    double wantX, wantY;
  };
  // A frame of 32 by 20.
  const Case cases[] = {
      {-16, 100, true, true, true, true, 800, 100},
      {-15, 100, true, true, true, true, -15, 100},
      {800, 100, true, true, true, true, 0, 100},
      {799, 100, true, true, true, true, 799, 100},
      {-100, 100, false, true, true, true, -100, 100},
      {900, 100, true, false, true, true, 900, 100},
      {10, -10, true, true, true, true, 10, 600},
      {10, -9, true, true, true, true, 10, -9},
      {10, 600, true, true, true, true, 10, 0},
      {10, 600, true, true, true, false, 10, 600},
      {10, -50, true, true, false, true, 10, -50},
      {-16, 650, true, true, true, true, 800, 0},
  };
  auto s = canvas(32, 20);
  for (const auto& c : cases) {
    s->set_x(c.x);
    s->set_y(c.y);
    EXPECT_EQ(KtSpriteUtil::screenWrap(s, c.left, c.right, c.top, c.bottom), s);
    EXPECT_EQ(s->x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(s->y, c.wantY) << c.x << "," << c.y;
  }
}

// An upper limit of 0 or less stands for the game size, so the sprite stops at 800 - 50 = 750 and
// 600 - 40 = 560. If the range is narrower than the frame, the upper limit wins: between 100 and
// 120 the sprite ends at 120 - 50 = 70, below the lower limit.
TEST_F(KtSpriteUtilPlacementTest, BoundKeepsTheWholeFrameInside) {
  struct Case {
    double x, y, minX, maxX, minY, maxY;
    double wantX, wantY;
  };
  // A frame of 50 by 40 in a game of 800 by 600.
  const Case cases[] = {
      {-5, -1, 0, 0, 0, 0, 0, 0},           {900, 700, 0, 0, 0, 0, 750, 560},
      {100, 200, 0, 0, 0, 0, 100, 200},     {750, 560, 0, 0, 0, 0, 750, 560},
      {0, 0, 100, 120, 0, 0, 70, 0},        {500, 0, 100, 120, 0, 0, 70, 0},
      {20, 30, 10, 100, 35, 300, 20, 35},   {80, 300, 10, 100, 35, 300, 50, 260},
      {900, 300, -10, -1, 5, -4, 750, 300},
  };
  auto s = canvas(50, 40);
  for (const auto& c : cases) {
    s->set_x(c.x);
    s->set_y(c.y);
    EXPECT_EQ(KtSpriteUtil::bound(s, c.minX, c.maxX, c.minY, c.maxY), s);
    EXPECT_EQ(s->x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(s->y, c.wantY) << c.x << "," << c.y;
  }
}

TEST(KtSpriteUtilSpaceTest, SpaceLaysObjectsOutInSteps) {
  // The second object starts away from the origin to show that old positions are overwritten, not
  // added to.
  std::vector<Ref<KtObject>> objects{make<KtObject>(), make<KtObject>(7, 7), make<KtObject>()};
  KtSpriteUtil::space(objects, 10, 20, 5);
  const double expected[][2] = {{10, 20}, {15, 20}, {20, 20}};
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i]->x, expected[i][0]);
    EXPECT_EQ(objects[i]->y, expected[i][1]);
  }
  KtSpriteUtil::space(objects, 0, 100, -3, -40, true);
  EXPECT_EQ(objects[2]->x, -6);
  // Two steps of -40 from 100, so steps may be negative and count from the given start.
  EXPECT_EQ(objects[2]->y, 20);
}

// ---------------------------------------------------------------------------------------------
// Fades and flicker

TEST(KtSpriteUtilAlphaTest, AlphaTweenGoesThroughTheSetter) {
  auto sprite = make<KtSprite>();
  KtSpriteUtil::alphaTween(sprite, 1.5);
  EXPECT_EQ(sprite->alpha, 1) << "the setter clamps";
  KtSpriteUtil::alphaTween(sprite, 0.25);
  EXPECT_EQ(sprite->alpha, 0.25);
  // Writing the field directly would leave the colour transform at its old value, so this tells a
  // call of the setter from a plain assignment.
  EXPECT_EQ(sprite->colorTransform.alphaMultiplier, 0.25);
}

class KtSpriteUtilFadeTest : public ::testing::Test {
 protected:
  void SetUp() override { KtTween::manager = manager; }
  void TearDown() override {
    // Destroyed before the static pointer is cleared, so that tweens left by a test that stopped
    // early do not live on.
    manager->destroy();
    KtTween::manager = nullptr;
  }
  // Advances time by hand; four default steps make one second, so no test depends on the clock.
  void step(int n = 1, double elapsed = 0.25) {
    for (int i = 0; i < n; ++i) manager->update(elapsed);
  }
  Ref<KtTweenManager> manager = make<KtTweenManager>();
};

TEST_F(KtSpriteUtilFadeTest, FadesRunOnTheTweenManager) {
  struct Case {
    const char* name;
    double startAlpha;
    std::function<void(const Ref<KtSprite>&, KtSpriteUtil::Callback)> fade;
    std::vector<double> alphas;  // after each step of 0.25 s
  };
  // The steps divide the distance evenly: from 0.3 to 1 in four steps is 0.175 each, and from 0.8
  // to 0 in eight is 0.1 each.
  const std::vector<Case> cases = {
      {"fade in from the current alpha",
       0.3,
       [](auto s, auto done) { KtSpriteUtil::fadeIn(s, 1, false, done); },
       {0.475, 0.65, 0.825, 1}},
      {"fade in from 0",
       0.3,
       [](auto s, auto done) { KtSpriteUtil::fadeIn(s, 1, true, done); },
       {0.25, 0.5, 0.75, 1}},
      {"fade out over two seconds",
       0.8,
       [](auto s, auto done) { KtSpriteUtil::fadeOut(s, 2, done); },
       {0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sprite = make<KtSprite>();
    sprite->set_alpha(c.startAlpha);
    int completed = 0;
    // Holds the tween beyond the callback, so that it can be checked after the manager has dropped
    // it.
    Ref<KtTween> completedTween;
    c.fade(sprite, [&](const Ref<KtTween>& t) {
      ++completed;
      completedTween = t;
    });
    ASSERT_EQ(manager->tweens().size(), 1u);
    for (size_t i = 0; i < c.alphas.size(); ++i) {
      // Checked before each step, so a callback that comes earlier than the last step is caught.
      EXPECT_EQ(completed, 0) << "step " << i;
      step();
      EXPECT_NEAR(sprite->alpha, c.alphas[i], 1e-12) << "step " << i;
    }
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(completedTween);
    EXPECT_TRUE(manager->tweens().empty());
    // More time after the end must not complete the fade again.
    step(2);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(KtSpriteUtilFadeTest, AFadeLeavesADestroyedSpriteAlone) {
  auto sprite = make<KtSprite>();
  KtSpriteUtil::fadeOut(sprite, 1, [&](const Ref<KtTween>&) {});
  step();
  sprite->destroy();
  // The remaining 0.75 seconds, so that the fade runs its full second although its sprite is gone.
  step(3);
  EXPECT_EQ(sprite->alpha, 0.75) << "not written after the destroy";
  EXPECT_TRUE(manager->tweens().empty()) << "the fade still ran out";
}

TEST_F(KtSpriteUtilFadeTest, FadeReturnsTheSpriteAndWorksWithoutACallback) {
  auto sprite = make<KtSprite>();
  EXPECT_EQ(KtSpriteUtil::fadeOut(sprite, 0.5), sprite);
  // Two steps of 0.25 cover the whole fade. After the single step further down the next fade is
  // halfway, exactly 0.5.
  step(2);
  EXPECT_EQ(sprite->alpha, 0);
  EXPECT_EQ(KtSpriteUtil::fadeIn(sprite, 0.5), sprite);
  step();
  EXPECT_EQ(sprite->alpha, 0.5);
  EXPECT_THROW(KtSpriteUtil::fadeIn(nullptr), vellum::core::NullReferenceError);
}

}  // namespace
}  // namespace kite
