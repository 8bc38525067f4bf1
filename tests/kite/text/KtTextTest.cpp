/*
 * Drives a text sprite from construction to destroy and checks both its stored state and the
 * pixels it draws. Setters that change the look store a value and raise _regen; the bitmap is
 * redrawn once the text is measured, drawn, stamped or has its pixels read. Most tests therefore
 * set something, force that redraw through a measure, and compare the result with a reference
 * bitmap or with known colours. Two subclasses watch from inside, one counting redraws and one
 * logging the offset of each copy drawn. The fixtures share one base that selects blit rendering,
 * and add cameras, a plain and bordered pair of texts, or markup rules.
 */
#include "kite/text/KtText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "kite/CameraDrawTest.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtAtlas.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtAssets.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"
#include "vellum/text/DefaultFonts.h"
#include "vellum/text/Font.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFieldAutoSize.h"
#include "vellum/text/TextFormat.h"

namespace kite::text {
namespace {

using kite::graphics::KtGraphic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t RED = 0xFFFF0000u;

// The value is unsigned, so the shift brings down the top byte alone: 0x80FF0000 gives 128.
uint32_t alphaOf(uint32_t argb) {
  return argb >> 24;
}

// Sizes are compared first, so b is not read outside its bounds when the two differ.
bool same(const BitmapData& a, const BitmapData& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int32_t y = 0; y < a.height(); ++y)
    for (int32_t x = 0; x < a.width(); ++x)
      if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
  return true;
}

// Counts the regenerations that do work, so laziness can be checked from outside.
class CountingText : public KtText {
 public:
  // Counted from after construction, which draws the first bitmap.
  void init() {
    // The base runs first, because a redraw it makes would go through the override below and be
    // counted.
    KtText::init();
    regens = 0;
  }
  int regens = 0;
  void regenGraphic() override {
    // Tested before the base call, which lowers _regen once it has drawn. A call without a field
    // or without a pending change is not counted.
    if (textField && _regen) ++regens;
    KtText::regenGraphic();
  }
};

// Records where each copy of the field is drawn.
class RecordingText : public KtText {
 public:
  // In drawing order: the border's copies come first and the text itself is the last entry.
  std::vector<std::pair<double, double>> draws;
  void drawTextFieldTo(const Ref<BitmapData>& bitmap) override {
    // At this point the matrix holds the offset of the copy about to be drawn.
    draws.emplace_back(_matrix.tx, _matrix.ty);
    KtText::drawTextFieldTo(bitmap);
  }
};

class KtTextTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    // Both flags are static and some tests switch them, so they are set again before each test.
    KtG::renderBlit = true;
    KtG::renderTile = false;
  }

  static Ref<KtText> text(const std::string& s, double fieldWidth = 0, int32_t size = 16) {
    // A field width of 0 makes the field size itself without wrapping; a positive one fixes the
    // width and wraps. At position (0, 0) bitmap and camera coordinates agree until a test moves
    // the text.
    return make<KtText>(0.0, 0.0, fieldWidth, s, size);
  }
  // The bitmap as the text is drawn now.
  static Ref<BitmapData> pixels(const Ref<KtText>& t) {
    // Called for its effect: measuring carries out a pending redraw.
    t->get_width();
    return t->get_pixels();
  }
  // The pixels that match, in one vector of (x, y) pairs.
  template <typename F>
  static std::vector<std::pair<int32_t, int32_t>> where(const BitmapData& b, F&& keep) {
    // Scans row by row, so the pairs are ordered by y and then by x.
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t y = 0; y < b.height(); ++y)
      for (int32_t x = 0; x < b.width(); ++x)
        if (keep(b.getPixel32(x, y))) out.emplace_back(x, y);
    return out;
  }
  static int32_t leftmostOpaque(const BitmapData& b) {
    // A bitmap with nothing visible yields its width, one past the last column, so a blank picture
    // cannot pass for text that starts at the left.
    int32_t best = b.width();
    for (auto [x, y] : where(b, [](uint32_t p) { return alphaOf(p) > 0; }))
      best = std::min(best, x);
    return best;
  }
  // A copy of the bitmap, as later regenerations reuse the original.
  static Ref<BitmapData> snapshot(const Ref<KtText>& t) { return pixels(t)->clone(); }
};

// ---- Construction and the field ----

TEST_F(KtTextTest, BuiltWithoutTextHoldsABlankAndSizesToIt) {
  auto t = make<KtText>();
  EXPECT_EQ(t->text, "");
  // The field holds one blank instead of nothing, which gives it a line height to size the bitmap
  // by, while text itself stays empty.
  EXPECT_EQ(t->textField->get_text(), " ");
  EXPECT_FALSE(t->_regen);
  EXPECT_EQ(t->get_size(), 8);
  EXPECT_EQ(t->get_font(), kite::system::KtAssets::FONT_DEFAULT);
  EXPECT_TRUE(t->get_embedded());
  EXPECT_TRUE(t->get_autoSize());
  EXPECT_FALSE(t->get_wordWrap());
  EXPECT_EQ(t->get_alignment(), KtTextAlign::CENTER);  // never set
  ASSERT_TRUE(t->graphic);
  const double lineHeight = t->textField->get_textHeight();
  EXPECT_GT(lineHeight, 0);
  // Bitmaps have whole pixels, so the fraction of a measured size is cut off, not rounded.
  EXPECT_EQ(t->graphic->height, static_cast<int32_t>(lineHeight + KtText::VERTICAL_GUTTER));
  EXPECT_EQ(t->graphic->width, static_cast<int32_t>(t->textField->get_width()));
  // A field of fixed width keeps the height it is given: the bitmap's, with room to spare.
  auto fixed = make<KtText>(0.0, 0.0, 100.0);
  EXPECT_DOUBLE_EQ(fixed->textField->get_height(), fixed->frameHeight * 1.2);
  EXPECT_EQ(t->allowCollisions, KtObject::NONE);
  EXPECT_FALSE(t->moves);
  EXPECT_DOUBLE_EQ(t->shadowOffset->x, 1);
  EXPECT_DOUBLE_EQ(t->shadowOffset->y, 1);
}

TEST_F(KtTextTest, DefaultFontIsAShippedFace) {
  auto font = vellum::text::Font::findFont(kite::system::KtAssets::FONT_DEFAULT);
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->src());
  // The text is drawn in it: white glyph pixels appear.
  auto t = text("Hello");
  // Glyph edges are blended, so only a fully covered pixel equals WHITE exactly.
  EXPECT_FALSE(where(*pixels(t), [](uint32_t p) { return p == WHITE; }).empty());
}

TEST_F(KtTextTest, FieldWidthSwitchesBetweenAutoSizeAndWrapping) {
  auto t = text("abc", 0);
  EXPECT_TRUE(t->get_autoSize());
  EXPECT_FALSE(t->get_wordWrap());
  t->set_fieldWidth(150);
  EXPECT_FALSE(t->get_autoSize());
  EXPECT_TRUE(t->get_wordWrap());
  EXPECT_DOUBLE_EQ(t->get_fieldWidth(), 150);
  EXPECT_DOUBLE_EQ(t->get_width(), 150);
  EXPECT_EQ(t->get_pixels()->width(), 150);

  // Wrapping a long text makes the bitmap taller.
  const double oneLine = t->get_height();
  t->set_text("a long line of words that cannot fit into one line of the field");
  // Measuring lays out the new text first, so this already compares the wrapped height.
  EXPECT_GT(t->get_height(), oneLine * 2);
}

TEST_F(KtTextTest, AFractionalFieldWidthKeepsItsBitmap) {
  auto t = make<CountingText>();
  // The bitmap for 150.5 is 150 wide. If the reuse check compared the two without cutting the
  // fraction, they would never match and each redraw would build a new graphic; the colour change
  // below forces a redraw at an unchanged size to show this.
  t->set_fieldWidth(150.5);
  t->set_text("abc");
  t->get_width();
  auto first = t->graphic;
  EXPECT_EQ(first->width, 150);
  t->set_color(0xFF0000);
  t->get_width();
  EXPECT_EQ(t->graphic, first);
  EXPECT_EQ(t->get_pixels()->width(), 150);
}

TEST_F(KtTextTest, EmptyTextKeepsTheBitmapHeight) {
  auto t = text("abc", 100);
  const auto height = t->graphic->height;
  t->set_text("");
  // The measured height is 0 for an empty text, so it cannot size the bitmap; the height of the
  // last text is kept and the pixels are cleared.
  EXPECT_EQ(t->textField->get_textHeight(), 0);
  t->get_width();
  EXPECT_EQ(t->graphic->height, height);
  EXPECT_TRUE(where(*t->get_pixels(), [](uint32_t p) { return p != 0; }).empty());
}

// ---- Laziness ----

TEST_F(KtTextTest, SettersOnlyRaiseTheFlagAndOneMeasureRegeneratesOnce) {
  auto t = make<CountingText>();
  t->set_text("abc");
  EXPECT_EQ(t->regens, 0);
  t->set_text("abcd");
  t->set_color(0x00FF00);
  t->set_bold(true);
  t->set_size(12);
  t->addFormat(make<KtTextFormat>(0xFF0000u), 0, 1);
  EXPECT_TRUE(t->_regen);
  EXPECT_EQ(t->regens, 0);
  t->get_width();
  // The first measure lowered the flag, so these two find nothing to do.
  t->get_height();
  t->get_width();
  EXPECT_EQ(t->regens, 1);
  EXPECT_FALSE(t->_regen);
}

TEST_F(KtTextTest, ANewTextIsSizedAtOnceAndDrawnOnceWhenMeasuredReadOrDrawn) {
  auto plain = make<RecordingText>(0.0, 0.0, 0.0, std::string("Hello"), 16);
  // This class does not reset its list after construction, so an empty one shows that the frame
  // size below came from layout alone.
  EXPECT_TRUE(plain->draws.empty()) << "built, not drawn";
  const int32_t w = plain->frameWidth, h = plain->frameHeight;
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  auto read = plain->get_pixels();
  ASSERT_TRUE(read);
  EXPECT_EQ(plain->draws.size(), 1u) << "reading the pixels draws them";
  EXPECT_EQ(plain->frameWidth, w) << "the size given at once is the drawn one";
  EXPECT_EQ(plain->frameHeight, h);
  EXPECT_FALSE(where(*read, [](uint32_t p) { return alphaOf(p) > 0; }).empty());
  plain->get_width();
  plain->draw();
  EXPECT_EQ(plain->draws.size(), 1u) << "drawn once";

  // Given its format before it is shown, a text is drawn once, in that format only.
  auto restyled = make<RecordingText>(0.0, 0.0, 0.0, std::string("Hello"), 16);
  restyled->set_size(24);
  restyled->set_color(0xFF0000u);
  restyled->get_height();
  EXPECT_EQ(restyled->draws.size(), 1u);
  // The reference is built at size 24 from the start. Equal pixels mean that nothing of the first
  // size or of the white text is left in the restyled one.
  auto direct = text("Hello", 0, 24);
  direct->set_color(0xFF0000u);
  EXPECT_TRUE(same(*pixels(restyled), *pixels(direct)));

  for (bool tiles : {false, true}) {
    KtG::renderTile = tiles;
    auto drawn = make<RecordingText>(0.0, 0.0, 0.0, std::string("Hi"), 16);
    // The argument asks for the redraw at once. Without it, tile mode would leave the change
    // pending and the list empty.
    drawn->calcFrame(true);
    EXPECT_EQ(drawn->draws.size(), 1u) << "tiles " << tiles;
    ASSERT_TRUE(drawn->framePixels);
    EXPECT_TRUE(same(*drawn->framePixels, *pixels(text("Hi")))) << "tiles " << tiles;
  }
}

TEST_F(KtTextTest, SettingCurrentValuesCostsNothing) {
  auto t = make<CountingText>();
  t->set_text("abc");
  // Gives bold an explicit false before the baseline count is taken, so that the same call further
  // down is a repeat.
  t->set_bold(false);
  t->get_width();
  const int before = t->regens;
  t->set_text("abc");
  t->set_color(0xFFFFFF);
  t->set_color(0x12FFFFFF);  // same low 24 bits: not even the sprite's colour changes
  t->set_bold(false);
  t->set_italic(t->get_italic() ? true : false);
  t->set_wordWrap(t->get_wordWrap());
  EXPECT_EQ(t->color, 0xFFFFFFu);
  // Italic was never set, so setting it counts as a change: only that one raises the flag.
  t->get_width();
  EXPECT_LE(t->regens, before + 1);
  t->set_italic(false);
  t->set_text("abc");
  t->get_width();
  // By now each of the properties set below has an explicit value, so the repeats must leave the
  // flag down.
  const int settled = t->regens;
  t->set_italic(false);
  t->set_bold(false);
  t->set_text("abc");
  EXPECT_FALSE(t->_regen);
  t->get_width();
  EXPECT_EQ(t->regens, settled);
}

TEST_F(KtTextTest, ColourStoresTheFullValueButLeavesTheTransform) {
  auto t = text("abc");
  t->set_color(0x80FF0000u);
  EXPECT_EQ(t->color, 0x80FF0000u);
  // The format keeps the low 24 bits, 0x80FF0000 becoming 0xFF0000, and the glyphs come out as
  // opaque RED. As the colour is already in the pixels, the transform's multipliers stay at 1;
  // otherwise the colour would be applied twice.
  EXPECT_EQ(t->_defaultFormat->color, 0xFF0000u);
  EXPECT_FALSE(t->useColorTransform);
  EXPECT_DOUBLE_EQ(t->colorTransform.redMultiplier, 1);
  EXPECT_FALSE(where(*pixels(t), [](uint32_t p) { return p == RED; }).empty());
  EXPECT_TRUE(where(*pixels(t), [](uint32_t p) { return p == WHITE; }).empty());

  // Alpha, unlike colour, does go through the transform, which is switched on only while alpha
  // differs from 1.
  t->set_alpha(0.5);
  EXPECT_TRUE(t->useColorTransform);
  EXPECT_DOUBLE_EQ(t->colorTransform.alphaMultiplier, 0.5);
  EXPECT_DOUBLE_EQ(t->colorTransform.greenMultiplier, 1);
  t->set_alpha(1);
  EXPECT_FALSE(t->useColorTransform);
}

TEST_F(KtTextTest, SameSizeReusesTheBitmapAndANewSizeReplacesIt) {
  auto t = text("abc", 120);
  auto first = t->graphic;
  // A copy, since the key is looked up again after its graphic has been replaced.
  const auto key = *first->key;
  // The fixed width of 120 keeps the bitmap's size the same for both texts. With auto-size the
  // width would follow the letters and could force a new bitmap.
  t->set_text("xyz");
  t->get_width();
  EXPECT_EQ(t->graphic, first);
  // Nothing of the old text stays: the bitmap was cleared before drawing.
  auto again = text("xyz", 120);
  EXPECT_TRUE(same(*pixels(t), *pixels(again)));

  // A larger font needs a taller bitmap, so this time reuse is impossible.
  t->set_size(30);
  t->get_width();
  EXPECT_NE(t->graphic, first);
  EXPECT_FALSE(KtG::bitmap->get(key));  // the old one left the cache
  EXPECT_EQ(KtG::bitmap->get(*t->graphic->key), t->graphic);
}

TEST_F(KtTextTest, ADisposedOrForeignBitmapIsNeverDrawnInto) {
  auto t = text("abc", 120);
  // The text still points at its old graphic, whose size fits the next redraw, so a size check
  // alone would not stop it from being reused.
  KtG::bitmap->clearCache();  // as a state switch does
  t->set_text("abd");
  EXPECT_FALSE(where(*pixels(t), [](uint32_t p) { return p == WHITE; }).empty());

  // A graphic loaded from elsewhere, of the very size of the text's bitmap.
  auto foreign = graphic(t->frameWidth, t->frameHeight, "foreign");
  foreign->set_useCount(1);  // another user, so its pixels outlive the text's use
  auto before = foreign->bitmap->clone();
  t->loadGraphic(foreign);
  // Loading a graphic leaves no redraw pending, so the foreign picture stays until the next change
  // to the text.
  EXPECT_FALSE(t->_regen);
  t->set_text("xyz");
  t->get_width();
  EXPECT_TRUE(same(*foreign->bitmap, *before));
  EXPECT_NE(t->graphic, foreign);
  EXPECT_FALSE(where(*t->get_pixels(), [](uint32_t p) { return p == WHITE; }).empty());
}

TEST_F(KtTextTest, StampOnAtlasDrawsFromTheAtlasOrKeepsItsGraphic) {
  auto wide = text("abc", 2000);
  auto own = wide->graphic;
  auto atlas = make<kite::graphics::atlas::KtAtlas>("small");
  // A refused stamp must leave the text usable, so its own graphic is still in place afterwards.
  EXPECT_FALSE(wide->stampOnAtlas(atlas));  // wider than the atlas may grow
  EXPECT_EQ(wide->graphic, own);

  auto t = text("abc", 60);

  auto big = make<kite::graphics::atlas::KtAtlas>("big");
  // Leaves a change pending, so the stamp has to redraw before it copies the text into the atlas.
  t->set_text("def");
  EXPECT_TRUE(t->stampOnAtlas(big));
  EXPECT_FALSE(t->_regen);
  // After a stamp get_pixels returns the atlas's whole bitmap, while the frame keeps the text's
  // own width. Pixel checks that treat the two as one no longer apply to such a text.
  EXPECT_EQ(t->get_pixels(), big->get_bitmapData());
  EXPECT_EQ(t->frameWidth, 60);
}

// ---- Through the cameras ----

class KtTextCameraTest : public kite::test::CameraDrawTest<KtTextTest> {};

TEST_F(KtTextCameraTest, TextAppearsInBothRenderModesAsItsBitmapShowsIt) {
  // Index 0 holds the tile picture and index 1 the blit one, for the comparison after the loop.
  Ref<BitmapData> shown[2];
  for (int m = 0; m < 2; ++m) {
    SCOPED_TRACE(m == 0 ? "tile" : "blit");
    // The mode is set and the cache emptied before the camera and the text are made, so both are
    // built under the mode being tested.
    mode(m == 0);
    emptyCache();
    auto cam = addCamera();
    auto t = text("Hi", 0, 20);
    t->set_cameras(cameras);
    t->set_x(10);
    t->set_y(20);
    // Changed after construction: the draw itself brings the bitmap up to date.
    t->set_color(0x00FF00);
    t->setBorderStyle(KtTextBorderStyle::OUTLINE, RED);
    EXPECT_TRUE(t->_regen);
    lock(cam);
    t->draw();
    EXPECT_FALSE(t->_regen);
    shown[m] = picture(cam);
    auto own = t->get_pixels();
    int green = 0;
    // Only opaque pixels are compared exactly, as translucent ones are blended with the camera's
    // black. The text stands at (10, 20), so its pixel (3, 4) appears at (13, 24).
    for (auto [x, y] : where(*own, [](uint32_t p) { return alphaOf(p) == 255; })) {
      EXPECT_EQ(shown[m]->getPixel32(10 + x, 20 + y), own->getPixel32(x, y)) << x << "," << y;
      if (own->getPixel32(x, y) == 0xFF00FF00u) ++green;
    }
    EXPECT_GT(green, 0);
    // This point is above and to the left of the text, so it must still show the background.
    EXPECT_EQ(shown[m]->getPixel32(5, 5), 0xFF000000u);
    cam->destroy();
    cameras->clear();
  }
  // Blended glyph edges may round differently in the two modes, so one level per channel is
  // allowed.
  EXPECT_LE(kite::test::worstChannelDifference(*shown[0], *shown[1]), 1);
}

TEST_F(KtTextCameraTest, FadedTextIsHalfAsStrongInBothModes) {
  for (bool tileMode : {true, false}) {
    SCOPED_TRACE(tileMode ? "tile" : "blit");
    mode(tileMode);
    emptyCache();
    auto cam = addCamera();
    auto t = text("H", 0, 20);
    t->set_cameras(cameras);
    t->set_alpha(0.5);
    lock(cam);
    t->draw();
    auto shown = picture(cam);
    auto own = t->get_pixels();
    // Guards against an empty loop, which would pass without comparing a single pixel.
    int checked = 0;
    for (auto [x, y] : where(*own, [](uint32_t p) { return p == WHITE; })) {
      const uint32_t p = shown->getPixel32(x, y);
      // White at alpha 0.5 over black gives 127.5 in each channel; red is read, with room for
      // rounding.
      EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 2);
      ++checked;
    }
    EXPECT_GT(checked, 0);
    cam->destroy();
    cameras->clear();
  }
}

// ---- Alignment ----

TEST_F(KtTextTest, AlignmentMovesTheTextAcrossTheField) {
  auto at = [](const KtTextAlign& a) {
    auto t = text("ii", 120);
    t->set_alignment(a);
    return leftmostOpaque(*pixels(t));
  };
  const int32_t left = at(KtTextAlign::LEFT);
  const int32_t center = at(KtTextAlign::CENTER);
  const int32_t right = at(KtTextAlign::RIGHT);
  // The bounds leave slack for the width of the glyphs. In a field of 120 pixels, left must start
  // before 10, center more than 20 further on, and right more than 20 beyond that and past 85.
  EXPECT_LT(left, 10);
  EXPECT_GT(center, left + 20);
  EXPECT_GT(right, center + 20);
  EXPECT_GT(right, 85);
  // Unknown names are left alignment, and read back as such.
  EXPECT_EQ(at(KtTextAlign("middle")), left);
  auto t = text("ii", 120);
  t->set_alignment(KtTextAlign("middle"));
  // The name becomes a field alignment when it is set, so "middle" itself is not kept.
  EXPECT_EQ(t->get_alignment(), KtTextAlign::LEFT);
  t->set_alignment(KtTextAlign::JUSTIFY);
  EXPECT_EQ(t->get_alignment(), KtTextAlign::JUSTIFY);
}

// ---- Format ranges ----

TEST_F(KtTextTest, RangesStaySortedAndRemoveByIdentityAndSpan) {
  auto t = text("abcdefghijklmnop");
  auto f = make<KtTextFormat>(0xFF0000u);
  // Equal to f in value but a separate object, so removing by value instead of identity would take
  // both.
  auto other = make<KtTextFormat>(0xFF0000u);
  t->addFormat(f, 10, 12).addFormat(f, 2, 4);
  ASSERT_EQ(t->_formatRanges.size(), 2u);
  EXPECT_EQ(t->_formatRanges[0]->range->start, 2);
  EXPECT_EQ(t->_formatRanges[1]->range->start, 10);

  t->clearFormats();
  // Sorted by start, the list is f 0 to 4, other 5 to 8, f 6 to 7 and f 8 to 12. Removing f over 5
  // to 8 takes 6 to 7, and also 8 to 12, since a range that only touches the span counts. The
  // range 0 to 4 ends before 5 and stays, and other stays because it is another format.
  t->addFormat(f, 0, 4).addFormat(f, 8, 12).addFormat(f, 6, 7).addFormat(other, 5, 8);
  t->removeFormat(f, 5, 8);
  ASSERT_EQ(t->_formatRanges.size(), 2u);
  EXPECT_EQ(t->_formatRanges[0]->range->end, 4);
  EXPECT_EQ(t->_formatRanges[1]->format, other);
  t->addFormat(f, 4, 6);
  // Without a span f goes wherever it lies, here 0 to 4 and 4 to 6.
  t->removeFormat(f);
  ASSERT_EQ(t->_formatRanges.size(), 1u);
  EXPECT_EQ(t->_formatRanges[0]->format, other);
}

TEST_F(KtTextTest, RangesAreLaidOntoTheTextAndCutToIt) {
  auto t = text(std::string(30, 'a'));
  auto red = make<KtTextFormat>(0xFF0000u);
  auto green = make<KtTextFormat>(0x00FF00u, true);
  // The text has 30 characters, so 20 to 50 is cut to 20 to 30 when it is laid, while the stored
  // range is free to reach past the end.
  t->addFormat(red, 2, 5).addFormat(green, 40, 50).addFormat(red, 20, 50);
  t->get_width();
  auto field = t->textField;
  EXPECT_EQ(field->getTextFormat(2, 5)->color, 0xFF0000u);
  EXPECT_EQ(field->getTextFormat(20, 30)->color, 0xFF0000u);
  EXPECT_EQ(field->getTextFormat(5, 20)->color, 0xFFFFFFu);
  // The range past the text was not laid.
  EXPECT_NE(field->getTextFormat(20, 30)->bold, std::optional<bool>(true));

  // A format that gives only a colour keeps what the default gives for bold.
  t->set_bold(true);
  t->get_width();
  EXPECT_EQ(field->getTextFormat(2, 5)->bold, true);
}

TEST_F(KtTextTest, RepeatedRegenerationKeepsTheFieldsFormatListShort) {
  auto t = text("abcdef");
  t->addFormat(make<KtTextFormat>(0xFF0000u, true), 1, 3);
  t->setBorderStyle(KtTextBorderStyle::OUTLINE, 0xFF000000u);
  for (int i = 0; i < 50; ++i) {
    // The colour alternates because setting the current one is skipped; this way each of the 50
    // passes is a real redraw.
    t->set_color(i % 2 ? 0xFFFFFFu : 0xFFFF00u);
    t->get_width();
  }
  // A list that grew by even one run per pass would be far past this bound after 50 passes.
  EXPECT_LT(t->textField->formatRuns().size(), 8u);
}

// ---- Borders ----

class KtTextBorderTest : public KtTextTest {
 protected:
  // The text "H" with no border, and the same with one, drawn into bitmaps of one size.
  void make2(KtTextBorderStyle style, uint32_t colour, double size = 1, double quality = 1) {
    plain = snapshot(text("H", 0, 20));
    bordered = text("H", 0, 20);
    bordered->setBorderStyle(style, colour, size, quality);
    got = snapshot(bordered);
    // A border does not enlarge the bitmap, so (x, y) is the same place in both. What would fall
    // outside is cut off, which is why the tests ask inside before they look at a shifted pixel.
    ASSERT_EQ(plain->width(), got->width());
    ASSERT_EQ(plain->height(), got->height());
  }
  bool solid(const BitmapData& b, int32_t x, int32_t y) const {
    return alphaOf(b.getPixel32(x, y)) == 255;
  }
  // Uses the size of plain, which must be set first; it holds for got as well, as the two have
  // equal sizes.
  bool inside(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < plain->width() && y < plain->height();
  }
  // Every drawn pixel lies within `reach` (Chebyshev) of a drawn pixel of the plain text
  // shifted by one of the offsets.
  void expectOnlyNear(const std::vector<std::pair<int32_t, int32_t>>& offsets) {
    for (auto [x, y] : where(*got, [](uint32_t p) { return alphaOf(p) > 0; })) {
      // Works backwards from the result: a drawn pixel at (5, 5) is explained by the offset (1, 1)
      // if plain is drawn at (4, 4). Any alpha above 0 counts, so blended glyph edges are
      // explained too, and one fitting offset is enough.
      bool near = false;
      for (auto [dx, dy] : offsets)
        near = near || (inside(x - dx, y - dy) && alphaOf(plain->getPixel32(x - dx, y - dy)) > 0);
      EXPECT_TRUE(near) << x << "," << y;
    }
  }
  // Like got, a clone taken through snapshot, so a later redraw of the text cannot change it.
  Ref<BitmapData> plain;
  Ref<KtText> bordered;
  Ref<BitmapData> got;
};

TEST_F(KtTextBorderTest, OutlineSurroundsEveryGlyphPixelAndKeepsTheTextOnTop) {
  make2(KtTextBorderStyle::OUTLINE, RED);
  for (auto [x, y] : where(*plain, [](uint32_t p) { return p == WHITE; })) {
    EXPECT_EQ(got->getPixel32(x, y), WHITE);
    // A fully covered glyph pixel stays opaque in each shifted copy, so its eight neighbours must
    // be opaque as well. They need not be red, since the text on top may cover them.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        EXPECT_TRUE(!inside(x + dx, y + dy) || solid(*got, x + dx, y + dy)) << x << "," << y;
  }
  EXPECT_FALSE(where(*got, [](uint32_t p) { return p == RED; }).empty());
  std::vector<std::pair<int32_t, int32_t>> ring;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) ring.emplace_back(dx, dy);
  // The ring includes (0, 0), which stands for the text itself.
  expectOnlyNear(ring);
}

TEST_F(KtTextBorderTest, OutlineOfSizeTwoReachesTwoPixels) {
  make2(KtTextBorderStyle::OUTLINE, RED, 2);
  // Size 2 draws rings at distances 1 and 2; six offsets of the outer ring are sampled here.
  for (auto [x, y] : where(*plain, [](uint32_t p) { return p == WHITE; }))
    for (auto [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {2, 2}, {-2, -2}})
      EXPECT_TRUE(!inside(x + dx, y + dy) || solid(*got, x + dx, y + dy)) << x << "," << y;
}

TEST_F(KtTextBorderTest, FastOutlineDrawsTheFourCorners) {
  make2(KtTextBorderStyle::OUTLINE_FAST, RED);
  for (auto [x, y] : where(*plain, [](uint32_t p) { return p == WHITE; })) {
    EXPECT_EQ(got->getPixel32(x, y), WHITE);
    for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
      EXPECT_TRUE(!inside(x + dx, y + dy) || solid(*got, x + dx, y + dy));
  }
  // Lists the five places where a glyph pixel may land: its own and the four diagonals.
  expectOnlyNear({{0, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
}

TEST_F(KtTextBorderTest, ShadowFallsRightAndDown) {
  make2(KtTextBorderStyle::SHADOW, RED, 2);
  for (auto [x, y] : where(*plain, [](uint32_t p) { return p == WHITE; })) {
    EXPECT_EQ(got->getPixel32(x, y), WHITE);
    // Size 2 makes two copies, one step of (1, 1) apart, so the shadow is a continuous trail and
    // not a single copy at (2, 2).
    for (int k = 1; k <= 2; ++k) EXPECT_TRUE(!inside(x + k, y + k) || solid(*got, x + k, y + k));
  }
  EXPECT_FALSE(where(*got, [](uint32_t p) { return p == RED; }).empty());
  expectOnlyNear({{0, 0}, {1, 1}, {2, 2}});
}

TEST_F(KtTextBorderTest, ShadowOffsetMovesTheTextAgainstTheShadow) {
  plain = snapshot(text("H", 0, 20));
  bordered = text("H", 0, 20);
  // The shadow copy goes to (1, 1), then the offset is taken back to place the text: (1 - 2, 1 -
  // 0) gives (-1, 1). With the default offset of (1, 1) the same sum brings the text to (0, 0).
  bordered->shadowOffset->set(2, 0);
  bordered->setBorderStyle(KtTextBorderStyle::SHADOW, RED, 1);
  got = snapshot(bordered);
  // The copy lies at (1, 1) and the text at (-1, 1).
  for (auto [x, y] : where(*plain, [](uint32_t p) { return p == WHITE; })) {
    EXPECT_TRUE(!inside(x - 1, y + 1) || got->getPixel32(x - 1, y + 1) == WHITE);
    // Checked for opacity only, since the text is drawn over the copy and may have turned this
    // pixel white.
    EXPECT_TRUE(!inside(x + 1, y + 1) || solid(*got, x + 1, y + 1));
  }
  expectOnlyNear({{-1, 1}, {1, 1}});
}

TEST_F(KtTextBorderTest, TranslucentBorderIsFadedOnceUnderOpaqueText) {
  // The eight copies overlap. Blended one by one at alpha 128, two of them would already reach
  // about 191, so the border is drawn into _borderPixels first and faded as one layer.
  make2(KtTextBorderStyle::OUTLINE, 0x80FF0000u);
  EXPECT_TRUE(bordered->_hasBorderAlpha);
  ASSERT_TRUE(bordered->_borderPixels);
  for (auto [x, y] : where(*plain, [](uint32_t p) { return p == WHITE; }))
    EXPECT_EQ(got->getPixel32(x, y), WHITE);
  // Where only the border shows, it is red at no more than the border's alpha, and where a
  // whole glyph pixel was copied, at exactly that alpha.
  int full = 0;
  for (auto [x, y] : where(*got, [](uint32_t p) { return p != 0; })) {
    // Where the glyph has any coverage the result mixes text and border, so only pixels that are
    // empty in plain show the border's own alpha.
    if (plain->getPixel32(x, y) != 0) continue;
    const uint32_t p = got->getPixel32(x, y);
    EXPECT_EQ(p & 0xFFFFFFu, 0xFF0000u);
    // 0x80 is 128; the bounds 129 here and 127 below allow one step of rounding either way.
    EXPECT_LE(alphaOf(p), 129u);
    if (alphaOf(p) >= 127) ++full;
  }
  EXPECT_GT(full, 0);
}

TEST_F(KtTextBorderTest, DefaultColourOfSetBorderStyleFadesToNothing) {
  // A colour of 0 has alpha 0, so the border layer is faded out completely and only the text is
  // left.
  make2(KtTextBorderStyle::OUTLINE, 0);
  EXPECT_TRUE(same(*got, *plain));
}

TEST_F(KtTextBorderTest, StyleAloneDrawsOpaqueBlack) {
  plain = snapshot(text("H", 0, 20));
  bordered = text("H", 0, 20);
  // Leaves the border colour at its initial value, which draws as opaque black, unlike the 0
  // passed in the test above.
  bordered->set_borderStyle(KtTextBorderStyle::OUTLINE);
  got = snapshot(bordered);
  EXPECT_FALSE(where(*got, [](uint32_t p) { return p == 0xFF000000u; }).empty());
}

TEST_F(KtTextBorderTest, RangeBordersTakeTheirFormatsBorderColour) {
  bordered = text("HH", 0, 20);
  // The format sets only the border colour, so both letters stay white and just the outline of the
  // second one differs.
  bordered->addFormat(make<KtTextFormat>(std::nullopt, std::nullopt, std::nullopt, 0xFF00FF00u), 1,
                      2);
  bordered->setBorderStyle(KtTextBorderStyle::OUTLINE, RED);
  got = snapshot(bordered);
  auto box = bordered->textField->getCharBoundaries(1);
  ASSERT_TRUE(box);
  // Left edge of the second letter. An outline of size 1 may cross it by one pixel from either
  // side, hence the slack of 1 in both checks.
  const auto split = static_cast<int32_t>(box->x);
  for (auto [x, y] : where(*got, [](uint32_t p) { return p == 0xFF00FF00u; }))
    EXPECT_GE(x, split - 1);
  for (auto [x, y] : where(*got, [](uint32_t p) { return p == RED; })) EXPECT_LE(x, split + 1);
  EXPECT_FALSE(where(*got, [](uint32_t p) { return p == 0xFF00FF00u; }).empty());
}

TEST_F(KtTextBorderTest, SizeAndQualityGiveTheCopiesAndTheirOffsets) {
  using Points = std::vector<std::pair<double, double>>;
  struct Case {
    const char* name;
    KtTextBorderStyle style;
    double size, quality, shadowX, shadowY;
    Points copies;
    std::pair<double, double> text;
  };
  // Eight offsets, clockwise from the top left. Their order counts, because the draws are compared
  // by index.
  const auto ring = [](double d) {
    return Points{{-d, -d}, {0, -d}, {d, -d}, {d, 0}, {d, d}, {0, d}, {-d, d}, {-d, 0}};
  };
  // The inner ring is drawn before the outer one.
  Points two = ring(1);
  for (auto p : ring(2)) two.push_back(p);
  // The outline takes size times quality steps, cut to a whole number and at least one, and each
  // step is size divided by that count. Size 3 at quality 0.5 gives 1.5, so one step of 3; size
  // 0.5 is raised to one step of 0.5; size 2 gives two steps of 1. For the shadow, size 0 still
  // makes one copy, at distance 0.
  const Case cases[] = {
      {"outline 1", KtTextBorderStyle::OUTLINE, 1, 1, 1, 1, ring(1), {0, 0}},
      {"outline 2: distances 1 and 2", KtTextBorderStyle::OUTLINE, 2, 1, 1, 1, two, {0, 0}},
      {"outline 3 at half quality: one step of 3",
       KtTextBorderStyle::OUTLINE,
       3,
       0.5,
       1,
       1,
       ring(3),
       {0, 0}},
      {"outline 0.5: raised to one step",
       KtTextBorderStyle::OUTLINE,
       0.5,
       1,
       1,
       1,
       ring(0.5),
       {0, 0}},
      {"fast outline",
       KtTextBorderStyle::OUTLINE_FAST,
       1,
       1,
       1,
       1,
       {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}},
       {0, 0}},
      {"shadow 2", KtTextBorderStyle::SHADOW, 2, 1, 1, 1, {{1, 1}, {2, 2}}, {0, 0}},
      {"shadow offset (2, 0)", KtTextBorderStyle::SHADOW, 1, 1, 2, 0, {{1, 1}}, {-1, 1}},
      {"size 0: one copy under the text", KtTextBorderStyle::SHADOW, 0, 1, 1, 1, {{0, 0}}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = make<RecordingText>(0.0, 0.0, 40.0, std::string("H"), 20);
    t->shadowOffset->set(c.shadowX, c.shadowY);
    t->setBorderStyle(c.style, RED, c.size, c.quality);
    // Only the redraw caused by the next measure is to be logged.
    t->draws.clear();
    t->get_width();
    Points expected = c.copies;
    // The text comes after its border, or the copies would cover it.
    expected.push_back(c.text);
    // Stops the test on a wrong count, so the loop below cannot read past the shorter list.
    ASSERT_EQ(t->draws.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(t->draws[i].first, expected[i].first, 1e-9) << i;
      EXPECT_NEAR(t->draws[i].second, expected[i].second, 1e-9) << i;
    }
  }
}

TEST_F(KtTextBorderTest, BorderSettersRaiseTheFlagOnlyWhenTheyMatter) {
  auto t = text("abc");
  // With style NONE no border is drawn, so colour and size are stored without a redraw. The alpha
  // flag still follows the colour, ready for when a style is set.
  t->set_borderColor(0x80000000u);
  t->set_borderSize(3);
  EXPECT_FALSE(t->_regen);  // style NONE
  EXPECT_TRUE(t->_hasBorderAlpha);
  t->set_borderColor(0xFF000000u);
  EXPECT_FALSE(t->_hasBorderAlpha);
  t->set_borderStyle(KtTextBorderStyle::SHADOW);
  EXPECT_TRUE(t->_regen);
  t->get_width();
  // Nothing is pending after the measure, so this repeat and the next one show that equal values
  // are ignored.
  t->set_borderStyle(KtTextBorderStyle::SHADOW);
  t->set_borderSize(3);
  EXPECT_FALSE(t->_regen);
  // Quality is clamped to 0 to 1 before it is compared: 2 becomes 1, the current value, so nothing
  // is pending, while -1 becomes 0, which is a change.
  t->set_borderQuality(2);
  EXPECT_DOUBLE_EQ(t->borderQuality, 1);
  EXPECT_FALSE(t->_regen);
  t->set_borderQuality(-1);
  EXPECT_DOUBLE_EQ(t->borderQuality, 0);
  EXPECT_TRUE(t->_regen);
}

TEST_F(KtTextBorderTest, HugeOrBrokenSizesFinishAndKeepTheText) {
  plain = snapshot(text("H", 0, 20));
  // By the step rule a size of 1e8 would ask for a hundred million steps, and infinity has no
  // finite count. NaN compares false with any number, so a limit written as a plain comparison can
  // let it through.
  for (double size : {1e8, std::nan(""), std::numeric_limits<double>::infinity()}) {
    for (auto style :
         {KtTextBorderStyle::SHADOW, KtTextBorderStyle::OUTLINE, KtTextBorderStyle::OUTLINE_FAST}) {
      auto t = text("H", 0, 20);
      // Infinity minus infinity is NaN, so moving by such a size and back would not return the
      // text to its place; the white pixels show that it is there.
      t->setBorderStyle(style, RED, size);
      auto b = pixels(t);
      for (auto [x, y] : where(*plain, [](uint32_t p) { return p == WHITE; }))
        EXPECT_EQ(b->getPixel32(x, y), WHITE) << size;
    }
  }
}

// ---- Markup ----

class KtTextMarkupTest : public KtTextTest {
 protected:
  // GoogleTest builds a new fixture for each test, so a test gets formats of its own.
  Ref<KtTextFormat> red = make<KtTextFormat>(0xFF0000u);
  Ref<KtTextFormat> green = make<KtTextFormat>(0x00FF00u);
  using Rules = std::vector<Ref<KtTextFormatMarkerPair>>;
  Ref<KtTextFormatMarkerPair> rule(const Ref<KtTextFormat>& f, const std::string& marker) {
    return make<KtTextFormatMarkerPair>(f, marker);
  }
  // Reads the ranges as stored, before they are cut to the text, so an open end shows up as -1.
  static std::vector<std::pair<int32_t, int32_t>> spans(const Ref<KtText>& t) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& r : t->_formatRanges) out.emplace_back(r->range->start, r->range->end);
    return out;
  }
};

TEST_F(KtTextMarkupTest, MarkedRunsTakeTheirFormat) {
  auto t = text("");
  t->applyMarkup("Deal #10# damage", {rule(red, "#")});
  EXPECT_EQ(t->text, "Deal 10 damage");
  // The markers stand at 5 and 8 in the raw text. The closing one moves back by the opening marker
  // removed before it, which gives 5 to 7, with the end not included.
  EXPECT_EQ(spans(t), (std::vector<std::pair<int32_t, int32_t>>{{5, 7}}));

  // Solid pixels inside the boxes of "10" are red, the rest white.
  auto b = pixels(t);
  auto first = t->textField->getCharBoundaries(5);
  auto last = t->textField->getCharBoundaries(6);
  ASSERT_TRUE(first && last);
  // Glyph edges may cross the box of a character, so pixels within one of either border are left
  // unjudged.
  const double from = first->x + 1;
  const double to = last->x + last->width - 1;
  int reds = 0;
  for (auto [x, y] : where(*b, [](uint32_t p) { return alphaOf(p) == 255; })) {
    if (x > from && x < to) {
      EXPECT_EQ(b->getPixel32(x, y), RED) << x;
      ++reds;
    } else if (x < first->x - 1 || x > last->x + last->width + 1) {
      EXPECT_EQ(b->getPixel32(x, y), WHITE) << x;
    }
  }
  EXPECT_GT(reds, 0);
}

TEST_F(KtTextMarkupTest, PositionsAreCorrectedForEveryRemovedMarker) {
  using Spans = std::vector<std::pair<int32_t, int32_t>>;
  auto t = text("");
  t->applyMarkup("%x#y#z%", {rule(red, "#"), rule(green, "%")});
  EXPECT_EQ(t->text, "xyz");
  // In the raw text % stands at 0 and 6, and # at 2 and 4. Each position loses the markers before
  // it: 2 - 1 = 1 and 4 - 2 = 2 for red, 0 and 6 - 3 = 3 for green. The result is sorted by start,
  // not by the order of the rules.
  EXPECT_EQ(spans(t), (Spans{{0, 3}, {1, 2}}));

  t->applyMarkup("a#bc", {rule(red, "#")});
  EXPECT_EQ(t->text, "abc");
  // The ranges of the call before are gone. A marker that is not closed gives the end -1, which
  // means up to the end of the text, as the colour of characters 1 and 2 shows.
  EXPECT_EQ(spans(t), (Spans{{1, -1}}));
  t->get_width();
  EXPECT_EQ(t->textField->getTextFormat(1, 3)->color, 0xFF0000u);

  // Characters, not bytes.
  t->applyMarkup("\xC3\xA9t\xC3\xA9 @\xC3\xA9t\xC3\xA9@", {rule(red, "@")});
  EXPECT_EQ(t->text, "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9");
  // Each accented letter is one character but two bytes. The four characters before the marker
  // take six bytes, so counting bytes would start the span at 6.
  EXPECT_EQ(spans(t), (Spans{{4, 7}}));

  // Markers that begin with the same character both open at each occurrence.
  t->applyMarkup("a#b#c", {rule(red, "#"), rule(green, "#")});
  EXPECT_EQ(t->text, "abc");
  EXPECT_EQ(t->_formatRanges.size(), 2u);
}

TEST_F(KtTextMarkupTest, RulesWithoutFormatOrMarker) {
  auto t = text("");
  t->addFormat(red, 0, 2);
  // An empty list of rules ends the call before it touches anything, so the text and the earlier
  // range both stay.
  t->applyMarkup("untouched", {});
  EXPECT_EQ(t->text, "");
  EXPECT_EQ(t->_formatRanges.size(), 1u);

  // No format: markers go, no range. Empty marker: skipped, and the call ends.
  t->applyMarkup("a#b#c|d|", {make<KtTextFormatMarkerPair>(nullptr, "#"), rule(green, ""), nullptr,
                              rule(red, "|")});
  EXPECT_EQ(t->text, "abcd");
  // The markers | stand at 5 and 7 in the raw text. Both # are removed though they make no range,
  // so the span becomes 5 - 2 = 3 to 7 - 3 = 4. The null rule is passed over like the one with the
  // empty marker.
  EXPECT_EQ(spans(t), (std::vector<std::pair<int32_t, int32_t>>{{3, 4}}));
}

// ---- Lifecycle ----

TEST_F(KtTextTest, DestroyIsSafeTwiceAndLeavesAnInertText) {
  auto t = text("abc", 50);
  // Taken before destroy, after which the text no longer leads to its graphic.
  const auto key = *t->graphic->key;
  t->destroy();
  t->destroy();
  EXPECT_FALSE(t->textField);
  EXPECT_FALSE(t->shadowOffset);
  EXPECT_FALSE(KtG::bitmap->get(key));
  // Without a field the getters fall back to 0 and false and the field setters do nothing, yet
  // set_text still stores its string.
  EXPECT_DOUBLE_EQ(t->get_fieldWidth(), 0);
  EXPECT_FALSE(t->get_autoSize());
  t->set_fieldWidth(10);
  t->set_autoSize(true);
  t->set_text("stored");
  EXPECT_EQ(t->text, "stored");
  t->regenGraphic();
  t->calcFrame(true);
  // Not every call is quiet after destroy: these two throw.
  EXPECT_THROW(t->set_color(0xFF0000), vellum::core::Error);
  EXPECT_THROW(t->clearFormats(), vellum::core::Error);
}

TEST_F(KtTextTest, TileModeCalcFrameWaitsUnlessAsked) {
  // Swaps the modes chosen by SetUp, which puts them back before the next test.
  KtG::renderBlit = false;
  KtG::renderTile = true;
  auto t = make<CountingText>();
  t->set_text("abc");
  t->calcFrame();
  EXPECT_EQ(t->regens, 0);
  t->calcFrame(true);
  EXPECT_EQ(t->regens, 1);
  t->set_text("abcd");
  // Drawing the frame carries out the pending change without a force argument, even in tile mode.
  t->drawFrame();
  EXPECT_EQ(t->regens, 2);
}

TEST_F(KtTextTest, SetFormatAppliesEverythingAtOnce) {
  auto t = text("abc", 100);
  // No font name is given, so the font stays at the default. The colour loses its top byte on the
  // way into the format, 0xFF00FF00 becoming 0x00FF00.
  t->setFormat(std::nullopt, 20, 0xFF00FF00u, true, KtTextAlign::RIGHT, KtTextBorderStyle::OUTLINE,
               0xFF0000FFu);
  EXPECT_EQ(t->get_size(), 20);
  EXPECT_EQ(t->_defaultFormat->color, 0x00FF00u);
  EXPECT_EQ(t->get_alignment(), KtTextAlign::RIGHT);
  EXPECT_EQ(t->borderStyle, KtTextBorderStyle::OUTLINE);
  EXPECT_EQ(static_cast<uint32_t>(t->borderColor), 0xFF0000FFu);
  EXPECT_EQ(t->get_font(), kite::system::KtAssets::FONT_DEFAULT);

  t->setFormat(std::string("Kite Sans"), 8, 0xFFFFFFFFu, false);
  EXPECT_FALSE(t->get_embedded());
  EXPECT_EQ(t->get_systemFont(), "Kite Sans");
  EXPECT_EQ(t->get_font(), kite::system::KtAssets::FONT_DEFAULT);  // not changed
  // The border style was left out of this call, and that resets it: the OUTLINE set above does not
  // carry over.
  EXPECT_EQ(t->borderStyle, KtTextBorderStyle::NONE);
}

TEST_F(KtTextTest, AFontAssetResolvesToItsFontName) {
  std::ifstream in(std::string(vellum::text::DefaultFonts::FOLDER) + "DejaVuSerif.ttf",
                   std::ios::binary);
  // The face is read from disk, so a machine without it skips the test instead of failing it.
  if (!in) GTEST_SKIP() << "DejaVu Serif missing";
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto lib = make<loom::AssetLibrary>();
  lib->entries["fonts/serif"] = {"FONT", bytes, ""};
  // The registered name becomes the prefix of the asset id, as in kttext:fonts/serif below.
  loom::Assets::registerLibrary("kttext", lib);
  auto t = text("abc");
  // Returns the font's own name, not the asset id that was passed in; a string that matches no
  // asset comes back unchanged, and no value brings back the default font.
  EXPECT_EQ(t->set_font(std::string("kttext:fonts/serif")), "DejaVu Serif");
  EXPECT_EQ(t->get_font(), "DejaVu Serif");
  EXPECT_FALSE(where(*pixels(t), [](uint32_t p) { return p == WHITE; }).empty());
  EXPECT_EQ(t->set_font(std::string("No Such Font")), "No Such Font");
  EXPECT_EQ(t->set_font(std::nullopt), kite::system::KtAssets::FONT_DEFAULT);
  // The library was registered statically, so it would otherwise stay visible to later tests.
  loom::Assets::unregisterLibrary("kttext");
}

}  // namespace
}  // namespace kite::text
