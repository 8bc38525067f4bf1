/*
 * Checks KtBar's value arithmetic and the pictures that come out of it, with each parameterised
 * case run once in tile mode and once in blit mode. A bar turns its value into a percent, the
 * percent into a whole number of pixels, and those pixels into a source rectangle and a target
 * point. The cases read these private fields directly and then confirm them with pixels drawn on a
 * camera. Where the modes differ on purpose, in image caching, in taking over an image's size or
 * in the clip position, the case branches on tile(). A last fixture draws the same bars in both
 * modes and compares the two pictures.
 */
#include "kite/ui/KtBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/CameraDrawTest.h"
#include "kite/KtObject.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Enum.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"

namespace kite::test {
namespace {

using kite::ui::KtBar;
using kite::ui::KtBarFillDirection;
using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;
using D = KtBarFillDirection;

// These are the two colours a bar has when nobody chooses any, as ARGB values the way getPixel32
// returns them. The cache keys checked further down spell out the same numbers, so a change of the
// default colours has to be made in both places.
constexpr uint32_t EMPTY = 0xFF005100;
constexpr uint32_t FILL = 0xFF00F400;

// Every case runs in tile mode (true) and blit mode (false).
class KtBarTest : public CameraDrawTest<>, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The mode has to be chosen before a test body makes its first bar, because a bar builds its
    // images while it is constructed, and where they are kept depends on the mode.
    CameraDrawTest<>::SetUp();
    mode(GetParam());
  }
  bool tile() const { return GetParam(); }
};

TEST_P(KtBarTest, DefaultsAndTheDebugText) {
  auto bar = make<KtBar>();
  EXPECT_EQ(bar->barWidth, 100);
  EXPECT_EQ(bar->barHeight, 10);
  EXPECT_DOUBLE_EQ(bar->width, 100);
  EXPECT_DOUBLE_EQ(bar->height, 10);
  EXPECT_EQ(bar->fillDirection, D::LEFT_TO_RIGHT);
  EXPECT_DOUBLE_EQ(bar->value, 0);
  EXPECT_EQ(bar->numDivisions, 100);
  // pct is the amount of value in one percent, here (100 - 0) / 100 = 1. pxPerPercent is the
  // length of the filling axis divided by 100, here 100 / 100 = 1.
  EXPECT_DOUBLE_EQ(bar->pct, 1);
  EXPECT_DOUBLE_EQ(bar->pxPerPercent, 1);
  EXPECT_EQ(bar->toString(), "(min: 0 | max: 100 | range: 100 | %: 1 | px/%: 1 | value: 0)");
  EXPECT_EQ(kite::ui::toString(D::VERTICAL_OUTSIDE_IN), "KtBarFillDirection.VERTICAL_OUTSIDE_IN");
  EXPECT_EQ(vellum::core::Enum<D>::fromString("BOTTOM_TO_TOP"), D::BOTTOM_TO_TOP);
  EXPECT_THROW(vellum::core::Enum<D>::fromString("bottom_to_top"), vellum::core::Error);
  // The arguments go by position as in the constructor: x, y, direction, width, height, parent,
  // field name, min, max, border. The direction arrives as a string and is turned into the enum by
  // name, which is why an unknown name throws below.
  auto byName = vellum::core::Reflect::createInstance(
      "kite.ui.KtBar", {1, 2, "TOP_TO_BOTTOM", 20, 50, nullptr, "", 0, 10, false});
  auto named = std::dynamic_pointer_cast<KtBar>(byName);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->fillDirection, D::TOP_TO_BOTTOM);
  EXPECT_FALSE(named->_fillHorizontal);
  // The bar fills from top to bottom, so the scale comes from the height: 50 / 100 = 0.5. The
  // width of 20 plays no part.
  EXPECT_DOUBLE_EQ(named->pxPerPercent, 0.5);
  EXPECT_THROW(vellum::core::Reflect::createInstance("kite.ui.KtBar", {0, 0, "SIDEWAYS"}),
               vellum::core::Error);
}

TEST_P(KtBarTest, RangesValuesAndCallbacks) {
  auto bar = make<KtBar>();
  // One pair has max equal to min and the other has it below, and both are refused.
  for (auto r : {std::pair{5.0, 5.0}, std::pair{10.0, 0.0}}) {
    try {
      bar->setRange(r.first, r.second);
      ADD_FAILURE() << "no error";
    } catch (const vellum::core::Error& e) {
      EXPECT_STREQ(e.what(), "KtBar: max cannot be less than or equal to min");
    }
  }
  // A refused range leaves the old one in place, so the bar can still be used after the error is
  // caught.
  EXPECT_DOUBLE_EQ(bar->min, 0);
  EXPECT_DOUBLE_EQ(bar->max, 100);
  EXPECT_THROW(make<KtBar>(0, 0, D::LEFT_TO_RIGHT, 100, 10, nullptr, "", 3, 3), vellum::core::Error);

  int empties = 0, fulls = 0;
  bar->setCallbacks(Callable<void()>([&] { ++empties; }), Callable<void()>([&] { ++fulls; }));
  bar->set_value(50);
  // The value 50 lies above the new max, so setRange pulls it down to 10. That correction lands on
  // max and counts as a full bar, which is why the callback runs although nobody called set_value.
  bar->setRange(0, 10);
  EXPECT_DOUBLE_EQ(bar->value, 10);
  EXPECT_EQ(fulls, 1);
  bar->setRange(0, 100);
  // The setter returns what it was given, 150, while the bar stores the clamped 100. Code that
  // needs the real value must read the field.
  EXPECT_DOUBLE_EQ(bar->set_value(150), 150);
  EXPECT_DOUBLE_EQ(bar->value, 100);
  EXPECT_EQ(fulls, 2);
  bar->set_value(0);
  bar->set_value(0);
  EXPECT_EQ(empties, 2) << "every write that lands on min calls again";
  // Null callbacks here mean "leave as they are", not "remove". The third argument arms
  // killOnEmpty, so the next write that lands on min also clears exists and alive.
  bar->setCallbacks(nullptr, nullptr, true);
  EXPECT_TRUE(bar->killOnEmpty);
  bar->set_value(0);
  EXPECT_EQ(empties, 3) << "callbacks kept";
  EXPECT_FALSE(bar->exists);
  EXPECT_FALSE(bar->alive);

  // A callback that writes the range again does not call itself without end.
  auto again = make<KtBar>();
  int calls = 0;
  // setRange can itself fire a callback, as the drop from 50 to 10 did above. This callback calls
  // it while the value sits on min, so without a guard the two would call each other until the
  // stack ran out.
  again->setCallbacks(Callable<void()>([&] {
    ++calls;
    again->setRange(again->min, again->max);
  }), nullptr);
  again->set_value(0);
  EXPECT_EQ(calls, 1);
}

TEST_P(KtBarTest, PercentAndDivisions) {
  auto bar = make<KtBar>(0, 0, D::LEFT_TO_RIGHT, 100, 10, nullptr, "", 0, 3);
  bar->set_value(1);
  // 1 of 3 is 33.33 percent, and the percent is cut down to a whole number.
  EXPECT_DOUBLE_EQ(bar->get_percent(), 33);
  auto wide = make<KtBar>(0, 0, D::LEFT_TO_RIGHT, 100, 10, nullptr, "", 50, 150);
  // Percent counts from min: 50 + 50 * 1 = 100.
  wide->set_percent(50);
  EXPECT_DOUBLE_EQ(wide->value, 100);
  // Percents outside the scale are ignored, not clamped: clamping 101 would have moved the value
  // to 150, yet it stays at 100. As with set_value, the return is just the argument.
  EXPECT_DOUBLE_EQ(wide->set_percent(-1), -1);
  wide->set_percent(101);
  EXPECT_DOUBLE_EQ(wide->value, 100);
  // A division count of zero or less would make no sense as a divisor, so the bar stays at 100
  // divisions while the setter still returns its argument.
  for (int32_t n : {0, -4}) {
    EXPECT_EQ(wide->set_numDivisions(n), n);
    EXPECT_EQ(wide->numDivisions, 100);
  }
  auto thirds = make<KtBar>();
  thirds->set_numDivisions(3);
  // The fill is cut down to whole divisions first and to whole pixels second. 66 gives 0.66 * 3 =
  // 1.98, so one division, 33.3 and then 33 pixels; 67 gives 2.01, so two divisions, 66.7 and then
  // 66 pixels.
  for (auto [v, w] : {std::pair{50.0, 33.0}, {66.0, 33.0}, {67.0, 66.0}}) {
    thirds->set_value(v);
    EXPECT_DOUBLE_EQ(thirds->_filledBarRect.width, w) << v;
  }
  // Half a percent passes the test above 0 but fills nothing, and the percent reads 0.
  auto half = make<KtBar>();
  half->set_value(0.5);
  EXPECT_DOUBLE_EQ(half->_filledBarRect.width, 0);
  EXPECT_DOUBLE_EQ(half->get_percent(), 0);
  if (tile()) {
    // The front frame still measures 100 while the fill rectangle is 0 wide, so the frame's width
    // cannot be read as the length of the fill.
    EXPECT_EQ(half->_frontFrame->frame->width, 100) << "not clipped anew";
  }
}

TEST_P(KtBarTest, EveryDirectionAtAQuarter) {
  // The rectangle is the part taken from the filled image and the point is where it is put on the
  // bar. They differ only for the two outside-in directions.
  struct Case {
    D direction;
    double rectX, rectY, width, height, pointX, pointY;
  };
  // Each bar is 100 long on its filling axis and 10 across, at a quarter. Right to left starts at
  // 100 - 25 = 75. Inside out starts at (100 - 25) / 2 = 37.5, cut to 37. Outside in shows the
  // rest, 100 - 25 = 75, taken from the start of the image and put at (100 - 75) / 2 = 12.5, cut
  // to 12.
  const std::vector<Case> cases = {
      {D::LEFT_TO_RIGHT, 0, 0, 25, 10, 0, 0},       {D::RIGHT_TO_LEFT, 75, 0, 25, 10, 75, 0},
      {D::HORIZONTAL_INSIDE_OUT, 37, 0, 25, 10, 37, 0},
      {D::HORIZONTAL_OUTSIDE_IN, 0, 0, 75, 10, 12, 0},
      {D::TOP_TO_BOTTOM, 0, 0, 10, 25, 0, 0},       {D::BOTTOM_TO_TOP, 0, 75, 10, 25, 0, 75},
      {D::VERTICAL_INSIDE_OUT, 0, 37, 10, 25, 0, 37},
      {D::VERTICAL_OUTSIDE_IN, 0, 0, 10, 75, 0, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vellum::core::Enum<D>::toString(c.direction));
    const bool h = kite::ui::isHorizontal(c.direction);
    auto bar = make<KtBar>(0, 0, c.direction, h ? 100 : 10, h ? 10 : 100);
    bar->set_value(25);
    EXPECT_DOUBLE_EQ(bar->_filledBarRect.x, c.rectX);
    EXPECT_DOUBLE_EQ(bar->_filledBarRect.y, c.rectY);
    EXPECT_DOUBLE_EQ(bar->_filledBarRect.width, c.width);
    EXPECT_DOUBLE_EQ(bar->_filledBarRect.height, c.height);
    EXPECT_DOUBLE_EQ(bar->_filledBarPoint.x, c.pointX);
    EXPECT_DOUBLE_EQ(bar->_filledBarPoint.y, c.pointY);
    if (tile()) {
      // The clip of the outside-in band is where blit mode copies it.
      const bool centred = c.direction == D::HORIZONTAL_OUTSIDE_IN;
      // Only x is compared, so only the horizontal band needs the special case. The vertical band
      // is shifted in y and has x at 0 in both columns.
      EXPECT_DOUBLE_EQ(bar->_filledKtRect->x, centred ? c.pointX : c.rectX);
      EXPECT_DOUBLE_EQ(bar->_filledKtRect->width, c.width);
    }
  }
  // Outside in: nothing at max, nothing at min, the whole bar just above min.
  auto band = make<KtBar>(0, 0, D::HORIZONTAL_OUTSIDE_IN);
  band->set_value(100);
  EXPECT_DOUBLE_EQ(band->_filledBarRect.width, 0);
  band->set_value(0);
  EXPECT_DOUBLE_EQ(band->_filledBarRect.width, 0);
  band->set_value(1);
  EXPECT_DOUBLE_EQ(band->_filledBarRect.width, 99);
  // Half a percent is cut to 0 pixels, and the inverted band is then 100 - 0 = 100. Exactly min is
  // a separate case that gives 0, so the bar jumps from nothing to whole at the first step above
  // it.
  band->set_value(0.5);
  EXPECT_DOUBLE_EQ(band->_filledBarRect.width, 100);

  // A new direction changes the axis but keeps the scale until the next range.
  auto turned = make<KtBar>(0, 0, D::LEFT_TO_RIGHT, 100, 50);
  turned->set_fillDirection(D::BOTTOM_TO_TOP);
  EXPECT_FALSE(turned->_fillHorizontal);
  // The scale still comes from the width, 100 / 100. Only setRange works it out anew, this time
  // from the height: 50 / 100.
  EXPECT_DOUBLE_EQ(turned->pxPerPercent, 1);
  turned->setRange(0, 100);
  EXPECT_DOUBLE_EQ(turned->pxPerPercent, 0.5);
}

TEST_P(KtBarTest, TheFilledPartIsWhatShows) {
  // The camera is 120 wide and the bar 100, so a pixel at x = 100 proves that nothing is drawn
  // past the bar's end.
  auto camera = addCamera(0xFF000000, 120, 20);
  auto bar = onCameras(make<KtBar>(0, 0));
  bar->set_value(25);
  lock(camera);
  bar->draw();
  auto shot = picture(camera);
  EXPECT_EQ(shot->getPixel32(0, 5), FILL);
  // A quarter of 100 pixels covers columns 0 to 24, so 24 is the last filled column and 25 the
  // first empty one.
  EXPECT_EQ(shot->getPixel32(24, 5), FILL);
  EXPECT_EQ(shot->getPixel32(25, 5), EMPTY);
  EXPECT_EQ(shot->getPixel32(99, 9), EMPTY);
  EXPECT_EQ(shot->getPixel32(100, 5), 0xFF000000u);
  // Lower again: the empty image is copied first, so nothing of the old fill stays.
  bar->set_value(10);
  lock(camera);
  bar->draw();
  shot = picture(camera);
  EXPECT_EQ(shot->getPixel32(9, 5), FILL);
  EXPECT_EQ(shot->getPixel32(10, 5), EMPTY);
}

TEST_P(KtBarTest, SolidImagesAndTheirKeys) {
  // The key names everything that shapes the image, as equal keys share one bitmap. The border
  // colour enters only when the border is on, so the 0 passed here leaves no trace.
  EXPECT_EQ(KtBar::solidKey("empty: ", 100, 10, EMPTY, false, 0), "empty: 100x10:0xFF005100");
  EXPECT_EQ(KtBar::solidKey("empty: ", 100, 10, EMPTY, true, 0xFFFFFFFF),
            "empty: 100x10:0xFF005100,border: 0xFFFFFFFF");
  // This key has no "empty" or "filled" prefix, so both sides of a bar can land on the same
  // gradient bitmap. The comma after the last colour belongs to the key.
  EXPECT_EQ(KtBar::gradientKey(100, 10, {0xFF000000, 0xFFFFFFFF}, 1, 180, false, 0),
            "Gradient:100x10,colors:[0xFF000000,0xFFFFFFFF,],chunkSize: 1,rotation: 180");
  auto a = make<KtBar>();
  auto b = make<KtBar>();
  if (tile()) {
    auto cached = KtG::bitmap->get("empty: 100x10:0xFF005100");
    ASSERT_TRUE(cached);
    EXPECT_EQ(a->graphic, cached);
    EXPECT_EQ(b->graphic, cached) << "one bitmap for two bars";
    EXPECT_TRUE(KtG::bitmap->get("filled: 100x10:0xFF00F400"));
    auto bordered = make<KtBar>(0, 0, D::LEFT_TO_RIGHT, 100, 10, nullptr, "", 0, 100, true);
    EXPECT_TRUE(KtG::bitmap->get("empty: 100x10:0xFF005100,border: 0xFFFFFFFF"));
    EXPECT_NE(bordered->graphic, cached);
    // One bar takes the gradient as its filled side and the other as its empty side, so the shared
    // bitmap is reached by both routes: through frontFrames on a and through graphic on b.
    a->createGradientFilledBar({0xFF000000, 0xFFFFFFFF});
    b->createGradientEmptyBar({0xFF000000, 0xFFFFFFFF});
    auto g = KtG::bitmap->get(
        "Gradient:100x10,colors:[0xFF000000,0xFFFFFFFF,],chunkSize: 1,rotation: 180");
    ASSERT_TRUE(g);
    EXPECT_EQ(b->graphic, g) << "the empty and the filled gradient are one bitmap";
    EXPECT_EQ(a->frontFrames->parent.lock(), g);
  } else {
    EXPECT_NE(a->_emptyBar, b->_emptyBar) << "blit bars own their images";
  }

  // A bordered 10 by 4: the frame in the border colour, the inside in the image's.
  auto small = make<KtBar>(0, 0, D::LEFT_TO_RIGHT, 10, 4);
  small->createColoredEmptyBar(0xFF112233, true, 0xFFAABBCC);
  // In tile mode the image is found in the cache under its key, in blit mode on the bar itself.
  // The pixel checks after this are the same for both.
  Ref<vellum::display::BitmapData> pixels =
      tile() ? KtG::bitmap->get("empty: 10x4:0xFF112233,border: 0xFFAABBCC")->bitmap
             : small->_emptyBar;
  ASSERT_TRUE(pixels);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      // The border is one pixel thick, which leaves an inside of 8 by 2.
      const bool edge = x == 0 || y == 0 || x == 9 || y == 3;
      EXPECT_EQ(pixels->getPixel32(x, y), edge ? 0xFFAABBCCu : 0xFF112233u) << x << "," << y;
    }
  // Under 3 pixels there is no inside: all border.
  auto thin = make<KtBar>(0, 0, D::LEFT_TO_RIGHT, 10, 2);
  thin->createColoredEmptyBar(0xFF112233, true, 0xFFAABBCC);
  if (!tile()) {
    EXPECT_EQ(thin->_emptyBar->getPixel32(5, 1), 0xFFAABBCCu);
  }
}

TEST_P(KtBarTest, ImageBuilders) {
  auto bar = make<KtBar>();
  // With no images given, the bar uses plain black and green, not the two colours it had from
  // construction.
  bar->createImageBar();
  if (tile()) {
    EXPECT_TRUE(KtG::bitmap->get("empty: 100x10:0xFF000000"));
    EXPECT_TRUE(KtG::bitmap->get("filled: 100x10:0xFF00FF00"));
  } else {
    EXPECT_EQ(bar->_emptyBar->getPixel32(50, 5), 0xFF000000u);
    EXPECT_EQ(bar->_filledBar->getPixel32(50, 5), 0xFF00FF00u);
  }
  auto image = make<vellum::display::BitmapData>(120, 16, true, 0xFF3366CCu);
  bar->createImageEmptyBar(image);
  if (tile()) {
    EXPECT_EQ(bar->barWidth, 100) << "tile mode keeps the size";
  } else {
    // In blit mode the bar takes the size of its empty image, so layout code cannot rely on the
    // size passed to the constructor after this call.
    EXPECT_EQ(bar->barWidth, 120);
    EXPECT_EQ(bar->barHeight, 16);
    EXPECT_EQ(bar->get_pixels()->width(), 120);
    // Full, so the fill step leaves the whole image showing.
    bar->set_value(100);
    bar->createImageFilledBar(image);
    EXPECT_DOUBLE_EQ(bar->_filledBarRect.width, 120);
    EXPECT_DOUBLE_EQ(bar->_filledBarRect.height, 16);
    image->setPixel32(0, 0, 0xFFFF0000u);
    EXPECT_NE(bar->_emptyBar->getPixel32(0, 0), 0xFFFF0000u) << "a private copy";
    auto wide = make<KtBar>(0, 0, D::LEFT_TO_RIGHT, 200, 10);
    wide->createImageFilledBar(image);
    // The scale still comes from the bar's 200 pixels, 200 / 100, and not from the filled image's
    // 120.
    EXPECT_DOUBLE_EQ(wide->pxPerPercent, 2.0);
    // Null frames change nothing in blit mode.
    auto before = wide->_filledBar;
    wide->set_frontFrames(nullptr);
    wide->set_backFrames(nullptr);
    EXPECT_EQ(wide->_filledBar, before);
  }
  // A source that gives no graphic counts as no image, said once.
  std::vector<std::string> traced;
  // The handler is global and captures a local vector by reference, so it must be taken out again
  // before this test ends.
  vellum::core::Trace::set(vellum::core::Trace::Function(
      [&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
        traced.push_back(v.asString());
      }));
  auto missing = make<KtBar>();
  missing->createImageFilledBar(std::string("no/such/image.png"));
  missing->createImageEmptyBar(std::string("no/such/image.png"));
  vellum::core::Trace::set(nullptr);
  // Two calls with the same name give one line. The case runs once for each mode and expects the
  // line both times, so a record kept for the whole process would fail the second run.
  EXPECT_EQ(traced, std::vector<std::string>{"KtBar: no image for \"no/such/image.png\""});
  if (!tile()) {
    EXPECT_EQ(missing->_filledBar->getPixel32(1, 1), 0xFF00FF00u);
  }
  if (!tile()) {
    EXPECT_EQ(missing->_emptyBar->getPixel32(1, 1), 0xFF000000u);
  }
  if (tile()) {
    auto held = bar->_frontFrame;
    bar->set_pixels(make<vellum::display::BitmapData>(5, 5, true, 0u));
    EXPECT_EQ(bar->barWidth, 100) << "pixels are ignored in tile mode";
  }
}

TEST_P(KtBarTest, AParentFeedsTheValueAndThePosition) {
  auto parent = make<KtObject>(30, 40, 10, 10);
  auto bar = make<KtBar>();
  // setParent reads the field at once, so the value is 30 before any update. The 5 and -5 are
  // offsets from the parent's position: after the move the bar sits at 150 + 5 and 40 - 5.
  bar->setParent(parent, "x", true, 5, -5);
  EXPECT_DOUBLE_EQ(bar->value, 30);
  EXPECT_FALSE(bar->fixedPosition);
  parent->set_x(150);
  bar->update(0);
  EXPECT_DOUBLE_EQ(bar->value, 100);
  EXPECT_DOUBLE_EQ(bar->x, 155);
  EXPECT_DOUBLE_EQ(bar->y, 35);
  int fulls = 0;
  bar->setCallbacks(nullptr, Callable<void()>([&] { ++fulls; }));
  // The parent's 150 never equals the stored 100, so each update sees a difference, writes again,
  // lands on max and calls back.
  bar->update(0);
  bar->update(0);
  EXPECT_EQ(fulls, 2) << "a field outside the range writes the value every step";
  bar->stopTrackingParent(1, 2);
  bar->update(0);
  EXPECT_DOUBLE_EQ(bar->x, 1);
  // A field the parent does not have reads as 0 instead of raising an error.
  bar->setParent(parent, "noSuchField");
  EXPECT_DOUBLE_EQ(bar->value, 0);
  bar->destroy();
  // The test still holds the parent, so the link can only have gone because destroy let go of it.
  EXPECT_TRUE(bar->parent.expired());
}

// Both modes show the same bars, the outside-in bands centred in both.
class KtBarModesTest : public CameraDrawTest<> {
 protected:
  Ref<vellum::display::BitmapData> shoot(bool tileMode) {
    // The old cameras are destroyed while the list still holds them. The list and the image cache
    // are emptied before the mode changes, so the second picture starts from nothing the first one
    // left.
    for (auto& c : *cameras) c->destroy();
    cameras->clear();
    emptyCache();
    mode(tileMode);
    auto camera = addCamera(0xFF000000, 120, 120);
    std::vector<Ref<KtBar>> bars;
    for (int i = 0; i < 8; ++i) {
      const auto d = static_cast<D>(i);
      const bool h = kite::ui::isHorizontal(d);
      // Bars are 10 thick and spaced by 12. Rows are 50 long from x = 0 and columns start no
      // further left than x = 60, so the two groups do not overlap.
      auto bar = onCameras(
          make<KtBar>(h ? 0 : 60 + i * 12, h ? i * 12 : 0, d, h ? 50 : 10, h ? 10 : 50));
      bar->set_value(30);
      bars.push_back(bar);
    }
    lock(camera);
    for (auto& b : bars) b->draw();
    return picture(camera);
  }
};

TEST_F(KtBarModesTest, TileAndBlitShowTheSamePicture) {
  auto tilePicture = shoot(true);
  auto blitPicture = shoot(false);
  EXPECT_LE(worstChannelDifference(*tilePicture, *blitPicture), 1);
  // At 30 percent of 50 pixels the band is 50 - 15 = 35 wide and starts at (50 - 35) / 2, cut to
  // 7. It covers columns 7 to 41, so 25 is inside and 1 is outside.
  EXPECT_EQ(blitPicture->getPixel32(25, 5 * 12 + 5), 0xFF00F400u) << "the band's middle";
  EXPECT_EQ(blitPicture->getPixel32(1, 5 * 12 + 5), 0xFF005100u) << "its edge is empty";
}

INSTANTIATE_TEST_SUITE_P(Modes, KtBarTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Tile" : "Blit"; });

}  // namespace
}  // namespace kite::test
