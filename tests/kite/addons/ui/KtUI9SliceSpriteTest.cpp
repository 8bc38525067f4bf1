/*
 * Checks nine-slice panels against a source whose pixels each tell their section and place, so a
 * painted pixel proves where it was copied from. Painting leaves state in two static stores that
 * outlive a panel: cut sections by key, and a record per paint id with a use count and its section
 * keys. The fixture resets these statics around each test, and many tests follow the count as
 * panels share, resize and are destroyed. Others check sizes, keys, painted geometry, drawn
 * pictures in two render modes, and the tile maps that sub-sprite panels use.
 */
#include "kite/addons/ui/KtUI9SliceSprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kite/CameraDrawTest.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/tile/KtTilemap.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui {
namespace {

using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;
using Panel = KtUI9SliceSprite;

constexpr const char* NINE = "test/nine.png";
// The cuts are x1, y1, x2, y2. On the 18-pixel source they give columns and rows of 6, 5 and 7
// pixels, all different, so a mix-up of left, middle and right shows in the result.
const std::vector<int32_t> SLICE = {6, 6, 11, 11};

// Column or row of a source coordinate cut at 6 and 11, and the place inside it.
int32_t band(int32_t v) { return v < 6 ? 0 : v < 11 ? 1 : 2; }
int32_t local(int32_t v) { return v - (v < 6 ? 0 : v < 11 ? 6 : 11); }

// An 18 × 18 source whose nine sections each have their own red, and whose green and blue
// tell the place inside the section.
uint32_t ninePixel(int32_t x, int32_t y) {
  // Sections count row by row from 0 to 8, and the factors keep each channel within a byte. Pixel
  // (17, 17) lies in section 8 at place (6, 6): red 8 * 25 + 20 = 220, green and blue 6 * 36 =
  // 216.
  const uint32_t section = uint32_t(band(y) * 3 + band(x));
  return 0xFF000000u | (section * 25 + 20) << 16 | uint32_t(local(x) * 36) << 8 |
         uint32_t(local(y) * 36);
}
Ref<BitmapData> nineSource() {
  auto b = make<BitmapData>(18, 18, true, 0u);
  for (int32_t y = 0; y < 18; ++y)
    for (int32_t x = 0; x < 18; ++x) b->setPixel32(x, y, ninePixel(x, y));
  return b;
}

// Where a painted pixel at (p) of a side of `size` comes from in the 18-pixel source along one
// axis: corners copied, the middle band repeated (tiled) or sampled at pixel centres.
int32_t sourceOf(int32_t p, int32_t size, bool tiled) {
  // The last 7 pixels are the far corner. For size 40 it starts at 33 and the middle span is 27,
  // so p = 20 comes from 6 + 14 % 5 = 10 when tiled and from 6 + int(14.5 * 5 / 27) = 8 when
  // stretched.
  const int32_t far = size - 7;
  if (p < 6) return p;
  if (p >= far) return 11 + (p - far);
  if (tiled) return 6 + (p - 6) % 5;
  const int32_t span = far - 6;
  return 6 + static_cast<int32_t>((p - 6 + 0.5) * 5 / span);
}

class NineSliceTest : public kite::test::CameraDrawTest<> {
 protected:
  void SetUp() override {
    CameraDrawTest::SetUp();
    // The section cache and counters are static, so what another test left there would change the
    // counts expected here.
    Panel::resetStatics();
    _trace = vellum::core::Trace::get();
    // The handler holds this fixture's pointer, which is why the earlier one is kept and put back
    // in TearDown before the fixture goes away.
    vellum::core::Trace::set([this](const vellum::core::Dynamic& v,
                                    const vellum::core::Trace::PosInfos*) {
      traces.push_back(v.as<std::string>());
    });
    source = nineSource();
    // Registers the source under NINE, which is what lets the panels and static paints below name
    // it by text alone.
    kite::graphics::KtGraphic::fromBitmapData(source, false, std::string(NINE))->persist = true;
  }
  void TearDown() override {
    vellum::core::Trace::set(_trace);
    Panel::resetStatics();
    CameraDrawTest::TearDown();
  }
  // The fixed arguments mean no id of its own, no ratio (-1), no resize point, and painting at
  // once rather than only taking the size.
  static Ref<Panel> panel(double w, double h, int32_t tile = Panel::TILE_NONE, bool smooth = false,
                          bool sub = false, double x = 0, double y = 0) {
    return make<Panel>(x, y, kite::system::KtGraphicAsset(NINE), Rectangle(0, 0, w, h), SLICE,
                       tile, smooth, std::string(), -1.0, nullptr, 1, false, sub);
  }
  // Null stands both for no counter map yet and for an id that is not recorded. The pointer looks
  // into the map, so fetch it again after anything that may purge the record.
  static const Panel::CounterRecord* record(const std::string& id) {
    if (!Panel::cacheCounter) return nullptr;
    auto it = Panel::cacheCounter->find(id);
    return it == Panel::cacheCounter->end() ? nullptr : &it->second;
  }
  // An absent cache and an empty one both give 0; tests that must tell them apart look at
  // sectionCache itself.
  static size_t sections() { return Panel::sectionCache ? Panel::sectionCache->size() : 0; }

  Ref<BitmapData> source;
  std::vector<std::string> traces;
  vellum::core::Trace::Function _trace;
};

// ---- keys and ids

TEST_F(NineSliceTest, SectionKeysFollowTheSliceInSectionOrder) {
  auto p = panel(40, 30);
  const auto* r = record(p->paintScale9_id);
  ASSERT_TRUE(r);
  // Each key ends in x, y, width and height of the cut, row by row. The middle of the top row
  // starts at 6 and runs to 11, hence _6_0_5_6_.
  const std::vector<std::string> expected = {
      "_0_0_6_6_", "_6_0_5_6_", "_11_0_7_6_", "_0_6_6_5_", "_6_6_5_5_",
      "_11_6_7_5_", "_0_11_6_7_", "_6_11_5_7_", "_11_11_7_7_"};
  ASSERT_EQ(r->subKeys.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(r->subKeys[i], std::string(NINE) + expected[i]);
  EXPECT_EQ(r->useCount, 1);
  EXPECT_EQ(p->paintScale9_id, std::string(NINE) + "_6,6,11,11_(x: 0 | y: 0 | w: 40 | h: 30)");
  EXPECT_EQ(sections(), 9u);
}

TEST_F(NineSliceTest, PaintIdsKeepTheCallersRectangleAndTruncateItAfterwards) {
  auto canvas = make<BitmapData>(100, 40, true, 0xFFFFFFFFu);
  // The id is built from the rectangle as passed, fractions included, and only then is the
  // caller's own rectangle cut down to 100 x 40. Reusing the same rectangle for a second paint
  // would therefore give another id.
  auto rect = KtRect::get(0, 0, 100.7, 40.25);
  const std::string id = Panel::paintScale9(canvas, NINE, SLICE, rect);
  EXPECT_EQ(id, std::string(NINE) + "_6,6,11,11_(x: 0 | y: 0 | w: 100.7 | h: 40.25)");
  EXPECT_EQ(rect->width, 100);
  EXPECT_EQ(rect->height, 40);
  // The painting covers the 100 × 40 canvas: the bottom-right corner is the source's.
  EXPECT_EQ(canvas->getPixel32(99, 39), ninePixel(17, 17));
  // With no slice there is nothing to paint by, and the returned id is empty.
  EXPECT_EQ(Panel::paintScale9(canvas, NINE, std::nullopt, rect), "");
}

TEST_F(NineSliceTest, GraphicKeysNameSourceSliceSizeTilingAndSmoothing) {
  // With no asset given the panel falls back to the chrome image and takes that image's slice,
  // 4,4,7,7, along with it.
  auto chrome = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(), Rectangle(0, 0, 100, 50));
  EXPECT_EQ(chrome->_asset_id, KtUIAssets::IMG_CHROME);
  ASSERT_TRUE(chrome->_slice9);
  EXPECT_EQ(*chrome->_slice9, (std::vector<int32_t>{4, 4, 7, 7}));
  EXPECT_EQ(chrome->graphicKey(100, 50), "kite/kite-ui/img/chrome.png_4,4,7,7_100x50_0_false");
  auto tiled = panel(20, 20, Panel::TILE_BOTH, true);
  // The 17 is TILE_BOTH written as a number; tiling and smoothing are part of the key because both
  // change the finished bitmap.
  EXPECT_EQ(tiled->graphicKey(20, 20), std::string(NINE) + "_6,6,11,11_20x20_17_true");
  ASSERT_TRUE(tiled->graphic);
  EXPECT_EQ(tiled->graphic->key, std::string(NINE) + "_6,6,11,11_20x20_17_true");
}

TEST_F(NineSliceTest, SliceTextsReadFourIntegers) {
  struct Case {
    std::string text;
    std::optional<std::vector<int32_t>> ints;
  };
  // There must be exactly four parts. Text that is no number reads as 0 and trailing letters are
  // dropped, so 9z is 9. Hex counts only without a space before it: " 0x10" gives 0, while "0x10"
  // gives 16.
  const Case cases[] = {{"4,5,6,7", std::vector<int32_t>{4, 5, 6, 7}},
                        {"1,2,3", std::nullopt},
                        {"1,2,3,4,5", std::nullopt},
                        {"x, 0x10,-3, 9z", std::vector<int32_t>{0, 0, -3, 9}},
                        {"0x10,2,3,4", std::vector<int32_t>{16, 2, 3, 4}},
                        {"", std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(Panel::getRectIntsFromString(c.text), c.ints) << c.text;
    auto r = Panel::getRectFromString(c.text);
    // Stops here on a mismatch, since the comparison below reads the integers without asking
    // whether they exist.
    ASSERT_EQ(r.has_value(), c.ints.has_value()) << c.text;
    if (r) {
      EXPECT_EQ(*r, Rectangle((*c.ints)[0], (*c.ints)[1], (*c.ints)[2], (*c.ints)[3]));
    }
  }
}

// ---- resizing

TEST_F(NineSliceTest, RequestedSizesClampRatioAndTruncate) {
  struct Case {
    double w, h, ratio;
    int32_t axis;
    double expectW, expectH;
  };
  // Sizes come out whole and at least 1, so 10.9 becomes 10 and -5 becomes 1. With ratio 2 and
  // axis 1 the height follows the width: 100 x 100 turns into 100 x 50, and 100 x 50 already fits.
  const Case cases[] = {{0, 0, -1, 1, 1, 1},         {-5, -3, -1, 1, 1, 1},
                        {0.5, 0.5, -1, 1, 1, 1},     {10.9, 20.2, -1, 1, 10, 20},
                        {100, 100, 2, 1, 100, 50},   {100, 50, 2, 1, 100, 50},
                        {1.7, 1.7, -1, 1, 1, 1}};
  for (const auto& c : cases) {
    auto p = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(NINE), Rectangle(0, 0, 30, 30),
                         SLICE, 0, false, std::string(), c.ratio, nullptr, c.axis);
    p->resize(c.w, c.h);
    EXPECT_EQ(p->get_width(), c.expectW) << c.w << " x " << c.h;
    EXPECT_EQ(p->get_height(), c.expectH) << c.w << " x " << c.h;
    ASSERT_TRUE(p->graphic);
    EXPECT_EQ(p->graphic->width, c.expectW);
    p->destroy();
  }
}

TEST_F(NineSliceTest, AResizePointStaysInPlace) {
  auto half = KtPoint::get(0.5, 0.5);
  auto p = make<Panel>(100.0, 100.0, kite::system::KtGraphicAsset(NINE), Rectangle(0, 0, 40, 20),
                       SLICE, 0, false, std::string(), -1.0, half);
  EXPECT_NE(p->resize_point, half);  // a copy
  // Its first painting grew it from nothing about the point as well.
  EXPECT_EQ(p->x, 80);
  // Growing from nothing to 40 x 20 about the centre moves the panel back by half of each side:
  // 100 - 20 = 80 and 100 - 10 = 90.
  EXPECT_EQ(p->y, 90);
  p->setPosition(100, 100);
  p->resize(60, 30);
  // Only the growth counts: 20 wider and 10 higher, halved, takes 10 off x and 5 off y.
  EXPECT_EQ(p->x, 90);
  EXPECT_EQ(p->y, 95);
}

TEST_F(NineSliceTest, ResizingToTheSameSizePaintsNothingAndKeepsTheCount) {
  auto p = panel(40, 30);
  const std::string id = p->paintScale9_id;
  auto shown = p->graphic;
  // Emptied on purpose: a repaint would have to cut the sections again and so would fill the
  // cache.
  Panel::sectionCache->clear();
  p->resize(40, 30);
  EXPECT_EQ(p->graphic, shown);
  EXPECT_EQ(sections(), 0u);  // nothing cut again
  EXPECT_EQ(record(id)->useCount, 1);
}

TEST_F(NineSliceTest, LikePanelsShareOneBitmapAndTheSecondHoldsNoCount) {
  auto a = panel(40, 30);
  auto b = panel(40, 30);
  EXPECT_EQ(a->graphic, b->graphic);
  // The second panel found the finished bitmap under the same graphic key and did not paint, so it
  // took no paint id. If its destroy lowered the count, the first panel's record would be purged
  // while still in use.
  EXPECT_EQ(b->paintScale9_id, "");
  EXPECT_EQ(record(a->paintScale9_id)->useCount, 1);
  b->destroy();  // holds nothing: changes no count
  EXPECT_EQ(record(a->paintScale9_id)->useCount, 1);
}

TEST_F(NineSliceTest, SmoothingMakesAnotherBitmapButSharesThePaintId) {
  auto a = panel(40, 30, Panel::TILE_NONE, false);
  auto b = panel(40, 30, Panel::TILE_NONE, true);
  // The graphic key names smoothing but the paint id does not, so both panels paint and both are
  // counted on one record.
  EXPECT_NE(a->graphic, b->graphic);
  ASSERT_EQ(a->paintScale9_id, b->paintScale9_id);
  // Copied, because the record has to be looked up after the panels that held the id are
  // destroyed.
  const std::string id = a->paintScale9_id;
  EXPECT_EQ(record(id)->useCount, 2);
  a->destroy();
  a->destroy();  // a second destroy gives nothing back again
  EXPECT_EQ(record(id)->useCount, 1);
  EXPECT_EQ(sections(), 9u);
  b->destroy();
  // The last release brings the count to 0, which removes the record and, through its key list,
  // the nine sections.
  EXPECT_EQ(record(id), nullptr);
  EXPECT_EQ(sections(), 0u);
}

TEST_F(NineSliceTest, MovingToANewPaintIdPurgesTheOldOnesSharedSections) {
  auto p = panel(100, 50);
  const std::string old = p->paintScale9_id;
  // The new size is painted from the cached sections before the old id is released. That release
  // finds a count of 0 and purges by key, and section keys do not contain the panel's size, so the
  // new record's sections go as well.
  p->resize(120, 50);
  EXPECT_EQ(record(old), nullptr);
  const auto* now = record(p->paintScale9_id);
  ASSERT_TRUE(now);
  EXPECT_EQ(now->useCount, 1);
  EXPECT_EQ(now->subKeys.size(), 9u);
  // The new record lists the same keys, but purging the old id took them out.
  EXPECT_EQ(sections(), 0u);
  auto other = panel(60, 60);
  EXPECT_EQ(sections(), 9u);  // cut again
}

TEST_F(NineSliceTest, BitmapSourcesUnderOneIdShareSections) {
  auto red = make<BitmapData>(18, 18, true, 0xFFFF0000u);
  auto blue = make<BitmapData>(18, 18, true, 0xFF0000FFu);
  // The id given here replaces one taken from the image, and graphic and section keys are built
  // from it. Two images under one id are therefore one image to the cache, and the first to be
  // painted wins.
  auto a = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(red), Rectangle(0, 0, 30, 30), SLICE,
                       0, false, std::string("same"));
  auto b = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(blue), Rectangle(0, 0, 30, 30), SLICE,
                       0, false, std::string("same"));
  EXPECT_EQ(a->graphic, b->graphic);
  EXPECT_EQ(b->get_pixels()->getPixel32(15, 15), 0xFFFF0000u);
  // At another size the blue panel paints, from the red sections still cached.
  b->resize(31, 30);
  EXPECT_EQ(b->get_pixels()->getPixel32(15, 15), 0xFFFF0000u);
}

TEST_F(NineSliceTest, PurgingOneIdDropsSectionsItsSourcesOtherIdsShare) {
  auto a = panel(40, 30);
  auto b = panel(50, 30);
  EXPECT_EQ(Panel::cacheCounter->size(), 2u);
  EXPECT_EQ(sections(), 9u);
  // The purge follows the key list of the one record and does not ask who else lists those keys.
  // The other panel's record stays, with none of its nine sections cached.
  a->purgeSections(a->paintScale9_id);
  EXPECT_EQ(Panel::cacheCounter->size(), 1u);
  EXPECT_EQ(sections(), 0u);
  EXPECT_TRUE(record(b->paintScale9_id));
  // Releasing ids nobody recorded changes nothing.
  b->purgeSections("nothing");
  b->noLongerUsingCachedID("");
  EXPECT_EQ(record(b->paintScale9_id)->useCount, 1);
}

TEST_F(NineSliceTest, ReleasingBeforeAnyPaintChangesNothing) {
  auto p = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(NINE), Rectangle(0, 0, 40, 30),
                       SLICE, 0, false, std::string(), -1.0, nullptr, 1, true);
  // A size-only panel has not painted, so the stores have not even been created, and destroying it
  // must neither need them nor make them.
  EXPECT_FALSE(Panel::cacheCounter);
  p->destroy();
  EXPECT_FALSE(Panel::cacheCounter);
  EXPECT_FALSE(Panel::sectionCache);
}

TEST_F(NineSliceTest, ASecondPaintAtAnotherSizeCutsNothingAndARepeatAddsNothing) {
  auto canvas = make<BitmapData>(60, 60, true, 0xFFFFFFFFu);
  Panel::paintScale9(canvas, NINE, SLICE, KtRect::get(0, 0, 40, 30));
  // A copy of the map, so the loop below can show that the second size used the very same bitmaps
  // and not equal ones cut anew.
  auto cached = *Panel::sectionCache;
  Panel::paintScale9(canvas, NINE, SLICE, KtRect::get(0, 0, 50, 60));
  EXPECT_EQ(Panel::cacheCounter->size(), 2u);
  ASSERT_EQ(Panel::sectionCache->size(), 9u);
  for (const auto& [key, bitmap] : cached) EXPECT_EQ(Panel::sectionCache->at(key), bitmap) << key;
  Panel::paintScale9(canvas, NINE, SLICE, KtRect::get(0, 0, 50, 60));
  EXPECT_EQ(Panel::cacheCounter->size(), 2u);
  // The static painter makes the record but counts no user; the count is raised by panels that
  // keep the id.
  EXPECT_EQ(record(std::string(NINE) + "_6,6,11,11_(x: 0 | y: 0 | w: 50 | h: 60)")->useCount, 0);
}

TEST_F(NineSliceTest, WithoutTheSectionCacheEveryPaintCutsAgain) {
  Panel::useSectionCache = false;
  auto canvas = make<BitmapData>(40, 30, true, 0xFFFFFFFFu);
  Panel::paintScale9(canvas, NINE, SLICE, KtRect::get(0, 0, 40, 30));
  EXPECT_FALSE(Panel::sectionCache);
  // The painting itself is the same without the cache; only the keeping of the cut sections is
  // left out.
  EXPECT_EQ(canvas->getPixel32(0, 0), ninePixel(0, 0));
  // An empty id is never cached either.
  Panel::useSectionCache = true;
  Panel::paintScale9(canvas, "", SLICE, KtRect::get(0, 0, 40, 30), 0, false, source);
  EXPECT_EQ(sections(), 0u);
  EXPECT_EQ(canvas->getPixel32(39, 29), ninePixel(17, 17));
}

TEST_F(NineSliceTest, ASizeOnlyPanelHasItsSizeAndShowsNothingUntilResized) {
  mode(false);
  auto camera = addCamera(0xFF000000, 48, 36);
  auto p = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(NINE), Rectangle(0, 0, 100.5, 30),
                       SLICE, 0, false, std::string(), 2.0, nullptr, 1, true);
  // Unlike a resize, the size-only path keeps fractions: the width stays 100.5, and ratio 2 gives
  // 50.25 for the height.
  EXPECT_EQ(p->get_width(), 100.5);
  EXPECT_EQ(p->get_height(), 50.25);
  EXPECT_FALSE(p->graphic);
  onCameras(p);
  lock(camera);
  p->draw();
  EXPECT_EQ(kite::test::pixelsOtherThan(*picture(camera), 0xFF000000u), 0);
  // The first resize does the painting that was left out at construction, so the panel shows from
  // here on.
  p->resize(40, 20);
  lock(camera);
  p->draw();
  EXPECT_EQ(picture(camera)->getPixel32(0, 0), ninePixel(0, 0));

  auto sub = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(NINE), Rectangle(0, 0, 40, 30),
                         SLICE, 0, false, std::string(), -1.0, nullptr, 1, true, true);
  ASSERT_TRUE(sub->_subSprites);
  // The members exist already, so they can be counted and placed, but none has a graphic before
  // the first paint.
  for (const auto& m : *sub->_subSprites->group->members) EXPECT_FALSE(m->graphic);
}

// ---- the settled edge cases

TEST_F(NineSliceTest, EmptyOrNegativeSectionsPaintNothingAndTheCanvasStartsOpaqueWhite) {
  // x1 = x2: the top, middle and bottom columns have no pixels; a tiled or stretched fill of
  // them must end and leave the canvas's white.
  for (int32_t tile : {Panel::TILE_NONE, Panel::TILE_H, Panel::TILE_BOTH}) {
    auto p = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(NINE), Rectangle(0, 0, 40, 30),
                         std::vector<int32_t>{6, 6, 6, 11}, tile);
    auto pixels = p->get_pixels();
    // The middle span of a 40-pixel side starts at 6, and with x2 = 6 the right column is 12 wide
    // and starts at 28. Column 20 is therefore inside the span that no section fills.
    EXPECT_EQ(pixels->getPixel32(20, 2), 0xFFFFFFFFu) << tile;
    EXPECT_EQ(pixels->getPixel32(20, 15), 0xFFFFFFFFu) << tile;
    EXPECT_EQ(pixels->getPixel32(2, 2), ninePixel(2, 2)) << tile;
    p->destroy();
  }
  // A slice beyond the image: the right column and bottom row are of negative size.
  auto beyond = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(NINE), Rectangle(0, 0, 40, 30),
                            std::vector<int32_t>{6, 6, 30, 30}, Panel::TILE_BOTH);
  // Reaching this line is the main point: tiling with sections of negative size has to end, and
  // the bitmap keeps the panel's size.
  EXPECT_EQ(beyond->get_pixels()->width(), 40);
  // A source pixel that is clear replaces the white: painting does not blend.
  auto clear = make<BitmapData>(18, 18, true, 0x00000000u);
  auto seeThrough = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(clear),
                                Rectangle(0, 0, 40, 30), SLICE, 0, false, std::string("clear"));
  EXPECT_EQ(seeThrough->get_pixels()->getPixel32(0, 0) >> 24, 0u);
}

TEST_F(NineSliceTest, AnIdWithoutAnImagePaintsNothingAndIsReportedOnce) {
  auto a = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset("no/such.png"),
                       Rectangle(0, 0, 40, 30), SLICE);
  // Another size, so this panel cannot share the first one's bitmap and really tries to paint; the
  // single trace then shows one report per missing id.
  auto b = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset("no/such.png"),
                       Rectangle(0, 0, 50, 30), SLICE);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("no/such.png"), std::string::npos);
  EXPECT_EQ(b->get_pixels()->getPixel32(10, 10), 0xFFFFFFFFu);
}

TEST_F(NineSliceTest, MisusedTargetsAreTheSystemsErrorNamingThePainter) {
  auto canvas = make<BitmapData>(40, 30, true, 0u);
  auto nine = make<kite::group::KtSpriteGroup>();
  for (int i = 0; i < 9; ++i) nine->add(make<KtSprite>());
  auto eight = make<kite::group::KtSpriteGroup>();
  for (int i = 0; i < 8; ++i) eight->add(make<KtSprite>());
  // A function rather than one shared rectangle, because painting truncates the rectangle it is
  // given.
  auto rect = [] { return KtRect::get(0, 0, 40, 30); };
  // True only for the system's own error with the painter's name in its message. A call that
  // returns normally gives false, and an exception of another type passes through and fails the
  // test.
  auto fails = [](auto&& call) {
    try {
      call();
    } catch (const vellum::core::Error& e) {
      return e.message().find("KtUI9SliceSprite") != std::string::npos;
    }
    return false;
  };
  // A paint needs exactly one target. The calls pass both a canvas and a group, then neither, then
  // a group of eight; the last two pass a member index just outside 0 to 8 on either side.
  EXPECT_TRUE(fails([&] { Panel::paintScale9(canvas, NINE, SLICE, rect(), 0, false, nullptr, nine); }));
  EXPECT_TRUE(fails([&] { Panel::paintScale9(nullptr, NINE, SLICE, rect()); }));
  EXPECT_TRUE(fails([&] { Panel::paintScale9(nullptr, NINE, SLICE, rect(), 0, false, nullptr, eight); }));
  EXPECT_TRUE(fails([&] {
    Panel::_paintBitmapSection(nullptr, NINE, rect(), rect(), source, 0, false, nullptr, nine, -1);
  }));
  EXPECT_TRUE(fails([&] {
    Panel::bitmapFillRect(nullptr, Rectangle(0, 0, 5, 5), source, 0, false, nine, 9);
  }));
}

// ---- the painter's geometry

TEST_F(NineSliceTest, ANarrowPaintDropsTheMiddleAndOverlapsTheRightColumn) {
  // 10 pixels cannot hold the corners' 6 + 7 = 13, so the right column starts at 10 - 7 = 3 and
  // covers the left one's last three pixels. The height of 30 is ample, so only x is affected.
  auto canvas = make<BitmapData>(10, 30, true, 0xFFFFFFFFu);
  Panel::paintScale9(canvas, NINE, SLICE, KtRect::get(0, 0, 10, 30));
  for (int32_t x = 0; x < 10; ++x) {
    // Columns 0..2 left, 3..9 right (painted later over the left's 3..5).
    const int32_t sx = x < 3 ? x : 11 + (x - 3);
    EXPECT_EQ(canvas->getPixel32(x, 0), ninePixel(sx, 0)) << x;
    EXPECT_EQ(canvas->getPixel32(x, 29), ninePixel(sx, 17)) << x;
  }
}

TEST_F(NineSliceTest, CornersAreCopiedEvenWhenSmoothing) {
  auto p = panel(40, 30, Panel::TILE_NONE, true);
  auto px = p->get_pixels();
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      EXPECT_EQ(px->getPixel32(x, y), ninePixel(x, y));
      // The bottom-right corner of a 40 x 30 panel starts at (40 - 7, 30 - 7) = (33, 23).
      EXPECT_EQ(px->getPixel32(33 + x, 23 + y), ninePixel(11 + x, 11 + y));
    }
}

TEST_F(NineSliceTest, SubSpriteMembersTakeTheirSectionsScaledAlongUntiledAxes) {
  auto group = make<kite::group::KtSpriteGroup>();
  for (int i = 0; i < 9; ++i) group->add(make<KtSprite>(0.0, 0.0));
  Panel::paintScale9(nullptr, NINE, SLICE, KtRect::get(0, 0, 40, 30), Panel::TILE_NONE, false,
                     nullptr, group);
  const auto& m = *group->group->members;
  // Member i shows the section of the painter's i-th row.
  const int32_t origins[9][2] = {{0, 0}, {11, 0}, {6, 0}, {0, 11}, {11, 11},
                                 {6, 11}, {0, 6},  {11, 6}, {6, 6}};
  for (size_t i = 0; i < 9; ++i) {
    ASSERT_TRUE(m[i]->get_pixels()) << i;
    EXPECT_EQ(m[i]->get_pixels()->getPixel32(0, 0), ninePixel(origins[i][0], origins[i][1])) << i;
    // Painting sets pixels and scale but leaves x alone, even for the right column; placing the
    // members is the panel's work.
    EXPECT_EQ(m[i]->x, 0) << i;
  }
  // The span between the corners is 40 - 6 - 7 = 27 wide and 17 high, over a middle section of 5 x
  // 5: 27 / 5 = 5.4 and 17 / 5 = 3.4.
  EXPECT_DOUBLE_EQ(m[2]->scale->x, 5.4);
  EXPECT_DOUBLE_EQ(m[2]->scale->y, 1);
  EXPECT_DOUBLE_EQ(m[8]->scale->y, 17.0 / 5);
  // A scale no paint would give, so it is plain afterwards whether the tiled paint touched it.
  m[2]->scale->set(3, 1);
  Panel::paintScale9(nullptr, NINE, SLICE, KtRect::get(0, 0, 40, 30), Panel::TILE_H, false,
                     nullptr, group);
  EXPECT_DOUBLE_EQ(m[2]->scale->x, 3);  // left as it was along the tiled axis
}

// ---- pictures, in both render modes

class NineSlicePictureTest : public NineSliceTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The panel drawn at (4, 3) on a black 48 × 36 camera.
  Ref<BitmapData> show(const Ref<Panel>& p) {
    // A second call in the same test draws on the camera the first call made, so panels can be
    // shown one after another.
    auto camera = cameras->empty() ? addCamera(0xFF000000, 48, 36) : (*cameras)[0];
    onCameras(p);
    lock(camera);
    p->draw();
    return picture(camera);
  }
  // The 40 × 30 painting of the nine-colour source, pixel by pixel, at (ox, oy).
  static void expectPainting(const BitmapData& pic, bool tileX, bool tileY, int32_t ox = 4,
                             int32_t oy = 3) {
    int32_t wrong = 0;
    for (int32_t y = 0; y < 36; ++y)
      for (int32_t x = 0; x < 48; ++x) {
        const int32_t px = x - ox, py = y - oy;
        // Outside the panel the camera's black must remain, so a painting that spills over its
        // size fails as well.
        uint32_t expected = 0xFF000000u;
        if (px >= 0 && py >= 0 && px < 40 && py < 30)
          expected = ninePixel(sourceOf(px, 40, tileX), sourceOf(py, 30, tileY));
        // Every mismatch is counted, but only the first five are written out, so a shifted picture
        // does not flood the log.
        if (pic.getPixel32(x, y) != expected && ++wrong <= 5)
          ADD_FAILURE() << "at " << x << ", " << y << std::hex << ": " << pic.getPixel32(x, y)
                        << " against " << expected;
      }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_P(NineSlicePictureTest, StandardPanelsStretchAndTile) {
  mode(GetParam());
  auto none = panel(40, 30, Panel::TILE_NONE, false, false, 4, 3);
  expectPainting(*show(none), false, false);
  auto h = panel(40, 30, Panel::TILE_H, false, false, 4, 3);
  // The top edge: tiles from x 6, 11, ... 31, the last cut to 2 pixels.
  auto pic = show(h);
  expectPainting(*pic, true, false);
  // The 27-pixel span holds five whole tiles and 2 pixels over: 31 and 32 are the first two
  // columns of the cut tile, and the right corner begins at 33.
  EXPECT_EQ(pic->getPixel32(4 + 31, 3), ninePixel(6, 0));
  EXPECT_EQ(pic->getPixel32(4 + 32, 3), ninePixel(7, 0));
  EXPECT_EQ(pic->getPixel32(4 + 33, 3), ninePixel(11, 0));
  auto both = panel(40, 30, Panel::TILE_BOTH, false, false, 4, 3);
  expectPainting(*show(both), true, true);
}

TEST_P(NineSlicePictureTest, SubSpritePanelsShowTheSamePaintingAndMoveHideAndFade) {
  mode(GetParam());
  auto both = panel(40, 30, Panel::TILE_BOTH, false, true, 4, 3);
  // Four edges and the middle are tile maps here; the corners stay plain sprites.
  ASSERT_EQ(both->_subSpriteTiles.size(), 5u);
  expectPainting(*show(both), true, true, 4, 3);
  both->set_x(6);
  both->set_y(5);
  expectPainting(*show(both), true, true, 6, 5);
  both->set_alpha(0.5);
  auto faded = show(both);
  const uint32_t full = ninePixel(2, 2), half = faded->getPixel32(6 + 2, 5 + 2);
  EXPECT_NEAR(double((half >> 16) & 0xFF), ((full >> 16) & 0xFF) * 0.5, 1.5);
  // This point lies in the middle tile map, so the fade has to reach the maps as well as the
  // sprites. Red is the same all over a section, 120 here, which allows about 60 without working
  // out the exact tile.
  EXPECT_NEAR(double((faded->getPixel32(6 + 20, 5 + 15) >> 16) & 0xFF),
              ((ninePixel(6, 6) >> 16) & 0xFF) * 0.5, 1.5);
  both->set_alpha(1);
  both->set_visible(false);
  EXPECT_EQ(kite::test::pixelsOtherThan(*show(both), 0xFF000000u), 0);

  auto none = panel(40, 30, Panel::TILE_NONE, false, true, 4, 3);
  // With nothing tiled there are no maps, and edges and middle are scaled members instead.
  EXPECT_TRUE(none->_subSpriteTiles.empty());
  auto pic = show(none);
  // Stretched members sample like the painter.
  expectPainting(*pic, false, false);
}

INSTANTIATE_TEST_SUITE_P(BothModes, NineSlicePictureTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tile" : "Blit"; });

// ---- the sub-sprite layout

TEST_F(NineSliceTest, SubSpriteMembersAreLaidOutAroundThePanelAndMoveWithIt) {
  auto p = panel(64, 32, Panel::TILE_BOTH, false, true, 50, 40);
  const auto& m = *p->_subSprites->group->members;
  EXPECT_EQ(m[0]->x, 50);
  EXPECT_EQ(m[0]->y, 40);
  // Member 4 is the bottom-right corner, so its far edges are the panel's: 50 + 64 = 114 and 40 +
  // 32 = 72.
  EXPECT_EQ(m[4]->x + m[4]->get_width(), 114);
  EXPECT_EQ(m[4]->y + m[4]->get_height(), 72);
  EXPECT_EQ(p->get_width(), 64);
  EXPECT_EQ(p->get_height(), 32);
  EXPECT_EQ(p->paintScale9_id, "");
  // Members first, then tile maps; the check after the move runs one index through both loops and
  // relies on this order.
  std::vector<double> before;
  for (const auto& s : m) before.push_back(s->x);
  for (const auto& t : p->_subSpriteTiles) before.push_back(t->x);
  EXPECT_EQ(p->_subSpriteTiles[0]->x, 56);
  // Map 3 is the right edge and ends flush with the panel at 114, while map 0, the top edge,
  // starts after the 6-pixel corner at 56.
  EXPECT_EQ(p->_subSpriteTiles[3]->x + p->_subSpriteTiles[3]->get_width(), 114);
  p->set_x(p->x + 10);
  size_t i = 0;
  for (const auto& s : m) EXPECT_EQ(s->x, before[i++] + 10);
  for (const auto& t : p->_subSpriteTiles) EXPECT_EQ(t->x, before[i++] + 10);
  p->destroy();
  EXPECT_FALSE(p->_subSprites);
  EXPECT_TRUE(p->_subSpriteTiles.empty());
}

TEST_F(NineSliceTest, EdgeMapsHoldWholeTilesAndOnePartialTile) {
  // A source whose top section is 8 wide: slice 6,6,14,11 of a 21 × 18 image; top span 20.
  auto wide = make<BitmapData>(21, 18, true, 0xFF808080u);
  // Gives each column of the section's first row its own red, so the sheet check below can tell
  // columns apart.
  for (int32_t x = 6; x < 14; ++x) wide->setPixel32(x, 0, 0xFF000000u | uint32_t(x) << 16);
  auto p = make<Panel>(0.0, 0.0, kite::system::KtGraphicAsset(wide), Rectangle(0, 0, 33, 30),
                       std::vector<int32_t>{6, 6, 14, 11}, Panel::TILE_BOTH, false,
                       std::string("wide"), -1.0, nullptr, 1, false, true);
  auto& top = *p->_subSpriteTiles[0];
  // The top span is 33 - 6 - 7 = 20 pixels over tiles of 8: two whole ones and half a tile, which
  // is tile 1 of the sheet.
  EXPECT_EQ(top.getData(), (std::vector<int32_t>{0, 0, 1}));
  // A map is whole cells wide, 3 * 8 = 24, so it reaches 4 pixels beyond its span. The cut tile is
  // clear there, which lets the corner show.
  EXPECT_EQ(top.get_width(), 24);
  // The sheet: the section, then its left half on clear pixels.
  auto sheet = top.graphic ? top.graphic->bitmap : nullptr;
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->width(), 16);
  EXPECT_EQ(sheet->getPixel32(8 + 3, 0), wide->getPixel32(6 + 3, 0));
  EXPECT_EQ(sheet->getPixel32(8 + 4, 0) >> 24, 0u);

  // Narrower than its corners: every edge and the middle are empty maps, and it still works.
  p->resize(8, 8);
  for (const auto& t : p->_subSpriteTiles) EXPECT_EQ(t->getData().size(), 0u);
  mode(false);
  auto camera = addCamera(0xFF000000, 48, 36);
  onCameras(p);
  lock(camera);
  // No pixel is compared; drawing with empty maps only has to get through.
  p->draw();
}

TEST_F(NineSliceTest, TheMiddleMapsLastRowUsesThePartialTiles) {
  // Middle span 27 × 17 over 5 × 5 tiles: 5 whole columns and a partial, 3 rows and a partial.
  auto p = panel(40, 30, Panel::TILE_BOTH, false, true);
  const auto& data = p->_subSpriteTiles[4]->getData();
  // 6 columns times 4 rows, the cut ones included. Checked first because the row comparisons below
  // step through the data by fixed offsets.
  ASSERT_EQ(data.size(), 24u);
  // Tile 0 is the whole section, 1 is cut in width, 2 in height and 3 in both; this is the row
  // order of the first three rows.
  const std::vector<int32_t> row = {0, 0, 0, 0, 0, 1};
  // The corner cell takes a tile cut both ways (the fourth of the sheet).
  const std::vector<int32_t> last = {2, 2, 2, 2, 2, 3};
  for (size_t r = 0; r < 3; ++r)
    EXPECT_EQ(std::vector<int32_t>(data.begin() + r * 6, data.begin() + r * 6 + 6), row);
  EXPECT_EQ(std::vector<int32_t>(data.begin() + 18, data.end()), last);
}

TEST_F(NineSliceTest, TileSheetsCombineTheSectionWithItsPartialCopies) {
  auto section = make<BitmapData>(4, 2, true, 0xFF112233u);
  EXPECT_FALSE(Panel::getRemainderPixels(section, true, 0));
  // The flag picks the width: half of 4 columns are kept, so column 1 has the colour and column 2
  // is clear.
  auto half = Panel::getRemainderPixels(section, true, 0.5);
  EXPECT_EQ(half->getPixel32(1, 1), 0xFF112233u);
  EXPECT_EQ(half->getPixel32(2, 0), 0u);
  // With nothing left over the section itself comes back, not a copy, so writing to the result
  // would change the section.
  EXPECT_EQ(Panel::getTilePixels2(section, 0, 0), section);
  auto sheet = Panel::getTilePixels2(section, 0.25, 0.5);
  // Three cells of 4: the whole section, one with 0.25 * 4 = 1 column kept, and one with 0.5 * 2 =
  // 1 row kept. Hence column 5 is clear, and column 11 has colour in row 0 only.
  EXPECT_EQ(sheet->width(), 12);
  EXPECT_EQ(sheet->getPixel32(4, 0), 0xFF112233u);
  EXPECT_EQ(sheet->getPixel32(5, 0), 0u);
  EXPECT_EQ(sheet->getPixel32(11, 0), 0xFF112233u);
  EXPECT_EQ(sheet->getPixel32(11, 1), 0u);
  // A remainder of 0 adds no second cell, so the sheet stays as wide as the section.
  EXPECT_EQ(Panel::getTilePixels(section, false, 0)->width(), 4);
}

}  // namespace
}  // namespace kite::addons::ui
