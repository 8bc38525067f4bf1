/*
 * Draws bitmap-font text through cameras and compares the tile mode, which queues glyph quads,
 * with the blit mode, which works on pixels. The first test draws each look once per mode and lets
 * the two pictures differ by at most 1 in a channel. The others use the tile mode alone and check
 * how many quads a camera gets and how two alphas combine. Each test sets the mode first, then
 * makes its camera, then the text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kite/CameraDrawTest.h"
#include "kite/KtCamera.h"
#include "kite/graphics/frames/KtBitmapFont.h"
#include "kite/graphics/tile/KtDrawTilesItem.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtBitmapText.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"

namespace kite::text {
namespace {

using kite::graphics::frames::KtBitmapFont;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// An opaque grey: pixels that differ from it count as text, and the blend at the end starts from
// its 0x30.
constexpr uint32_t BACKDROP = 0xFF303030;

// Bitmap-font text drawn through cameras, in both render modes.
class KtBitmapTextDrawTest : public kite::test::CameraDrawTest<> {
 protected:
  using Tiles = kite::graphics::tile::KtDrawTilesItem;
  // 100 x 60, with its background laid as a frame starts.
  Ref<KtCamera> addCamera() {
    // This helper hides the base class's addCamera, so the call has to name its class.
    auto c = CameraDrawTest::addCamera(BACKDROP, 100, 60);
    lock(c);
    return c;
  }
};

// One variation of the text. set runs after the text and position are given and before draw();
// name labels a failure.
struct Look {
  const char* name;
  std::function<void(KtBitmapText&)> set;
};

TEST_F(KtBitmapTextDrawTest, TileAndBlitModesDrawTheSamePicture) {
  const std::vector<Look> looks{
      {"plain", [](KtBitmapText&) {}},
      {"wrapped and centred",
       [](KtBitmapText& t) {
         // With autoSize on, the field width would not wrap anything, so it is switched off first.
         t.set_autoSize(false);
         t.set_fieldWidth(40);
         t.set_alignment(KtTextAlign::CENTER);
       }},
      {"by characters, right",
       [](KtBitmapText& t) {
         t.set_autoSize(false);
         t.set_wrapByWord(false);
         t.set_fieldWidth(33);
         t.set_alignment(KtTextAlign::RIGHT);
         t.set_lineSpacing(2);
       }},
      {"justified, spaced",
       [](KtBitmapText& t) {
         // autoSize stays on, so the frame fits the widest line and the shorter one is stretched
         // to it at its spaces.
         t.set_alignment(KtTextAlign::JUSTIFY);
         t.set_letterSpacing(1);
         t.set_padding(3);
       }},
      {"text colour",
       [](KtBitmapText& t) {
         t.set_useTextColor(true);
         t.set_textColor(0xFFFF8040);
       }},
      {"background",
       [](KtBitmapText& t) {
         t.set_background(true);
         t.set_backgroundColor(0xFF2040A0);
         t.set_padding(2);
       }},
      // The frame makes no room for a border: the picture form cuts the copies at the
      // frame's edge while the glyph quads go beyond it, so the padding holds the border.
      {"outline",
       [](KtBitmapText& t) {
         t.setBorderStyle(KtTextBorderStyle::OUTLINE, 0xFF000000, 1, 1);
         t.set_padding(1);
       }},
      {"fast outline in red",
       [](KtBitmapText& t) {
         // Size 2 puts the outermost copies 2 pixels away, which is why the padding is 2 as well.
         t.setBorderStyle(KtTextBorderStyle::OUTLINE_FAST, 0xFFFF0000, 2, 1);
         t.set_padding(2);
       }},
      {"shadow",
       [](KtBitmapText& t) {
         t.setBorderStyle(KtTextBorderStyle::SHADOW, 0xFF0000FF, 2, 1);
         t.set_padding(2);
       }},
      {"translucent outline over a background",
       [](KtBitmapText& t) {
         // At half alpha, overlapping copies build up, so the modes agree only if both blend the
         // same copies over the background.
         t.setBorderStyle(KtTextBorderStyle::OUTLINE, 0x80FF0000, 1, 1);
         t.set_background(true);
         t.set_backgroundColor(0xFF204020);
         t.set_padding(1);
       }},
      {"turned and scaled",
       [](KtBitmapText& t) {
         t.set_angle(90);
         t.scale->set(2, 1);
       }},
      {"tinted", [](KtBitmapText& t) { t.set_color(0x80FF40); }},
      {"faded", [](KtBitmapText& t) { t.set_alpha(0.5); }},
      {"upper case, one line",
       [](KtBitmapText& t) {
         t.set_autoUpperCase(true);
         // Leaves only the first line, so "hold the gate!" is not drawn.
         t.set_multiLine(false);
       }},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    Ref<BitmapData> shown[2];
    for (int m = 0; m < 2; ++m) {
      // shown[0] is the tile picture, shown[1] the blit one.
      mode(m == 0);
      // Emptied before the text is made, so that nothing cached in the former mode ends up in this
      // picture.
      emptyCache();
      auto cam = addCamera();
      auto t = onCameras(make<KtBitmapText>());
      t->set_text("Ember Vigil\nhold the gate!");
      t->set_x(7);
      t->set_y(9);
      look.set(*t);
      t->draw();
      shown[m] = picture(cam);
      t->destroy();
      cam->destroy();
      // The next pass adds its own camera, and its text should meet only that one.
      cameras->clear();
    }
    EXPECT_LE(kite::test::worstChannelDifference(*shown[0], *shown[1]), 1);
    // Two blank pictures would match perfectly, so the comparison means something only with this
    // check.
    EXPECT_GT(kite::test::pixelsOtherThan(*shown[1], BACKDROP), 40);  // the text is in view
  }
}

TEST_F(KtBitmapTextDrawTest, TileModeSendsOneBatchOfGlyphQuadsPerCamera) {
  mode(true);
  auto first = addCamera();
  auto second = addCamera();
  auto t = onCameras(make<KtBitmapText>());
  // Four characters but three glyph quads, since the space draws nothing.
  t->set_text("ab c");
  t->setBorderStyle(KtTextBorderStyle::OUTLINE_FAST, 0xFF000000, 1, 1);
  t->draw();
  for (const auto& cam : {first, second}) {
    int32_t batches = 0;
    // Walks the linked list of queued items. Border copies and glyphs come from the same font
    // sheet, so all 15 quads fit in one item.
    for (auto item = cam->_headOfDrawStack; item; item = item->next) {
      ++batches;
      auto tiles = std::static_pointer_cast<Tiles>(item);
      // Three glyphs, four border copies each, then the glyphs themselves.
      EXPECT_EQ(tiles->get_numTiles(), 3 * 4 + 3);
      EXPECT_EQ(tiles->graphics, KtBitmapFont::getDefaultFont()->get_parent());
    }
    EXPECT_EQ(batches, 1);
  }
  // A camera that cannot see the text gets nothing.
  auto blind = addCamera();
  // Scrolled by 500 on a camera 100 wide, so the text is far outside the view. The second draw()
  // also reaches the first two cameras, whose items were counted before.
  blind->scroll->set(500, 0);
  t->draw();
  EXPECT_FALSE(blind->_headOfDrawStack);
}

TEST_F(KtBitmapTextDrawTest, TranslucentTextColourFadesTheGlyphsInTileMode) {
  mode(true);
  auto cam = addCamera();
  auto t = onCameras(make<KtBitmapText>());
  t->set_text("l");
  t->set_useTextColor(true);
  t->set_textColor(0x80FFFFFF);
  t->set_alpha(0.5);
  t->set_x(10);
  t->set_y(10);
  t->draw();
  // "l" is a column of five pixels: 128/255 of the half alpha over the backdrop.
  const uint32_t p = picture(cam)->getPixel32(10, 10);
  // The two alphas multiply to about 0.25, so red rises from 48 by a quarter of 207 to about 100.
  // The tolerance of 1.5 leaves room for rounding.
  const double a = 128.0 / 255 * 0.5;
  EXPECT_NEAR(double((p >> 16) & 0xFF), 0x30 + (0xFF - 0x30) * a, 1.5);
}

}  // namespace
}  // namespace kite::text
