/*
 * Checks how tooltip styles are completed and how a tooltip places its box, texts and arrow. The
 * style tests call the static helpers directly: styleFix fills a record from a default and then
 * from built-in values, while cloneStyle copies a record without completing it. The box tests run
 * inside a game fixture with a generated arrow image, build a tooltip, call show with an object,
 * and then compare sprite positions relative to the border sprite. Arrow outlines go through the
 * shared bitmap cache, so several tests look them up by a key made of the style's values. The last
 * test renders the game and reads single pixels.
 */
#include "kite/addons/ui/KtUITooltip.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AssetFixture.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"

namespace kite::addons::ui::testing {
namespace {

using kite::math::KtPoint;
using kite::text::KtTextBorderStyle;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::text::TextFormat;

// The value does not fit a positive int32_t, so as a signed number it is -16777216, the form in
// which it appears in the arrow outline's cache key.
constexpr int32_t BLACK = static_cast<int32_t>(0xFF000000u);

// --- The style record ---

TEST(KtUITooltipStyle, StyleFixWithoutADefaultGivesTheBuiltInValues) {
  // With no record to complete, styleFix makes one and returns it, so the fields checked below are
  // all built-in values.
  Ref<TooltipStyle> s = KtUITooltip::styleFix(nullptr);
  ASSERT_TRUE(s->titleFormat && s->bodyFormat && s->titleBorder && s->bodyBorder);
  for (const Ref<FontDef>& font : {s->titleFormat, s->bodyFormat}) {
    EXPECT_EQ(font->name, "");
    EXPECT_EQ(font->extension, ".ttf");
    EXPECT_EQ(font->file, "");
    EXPECT_EQ(font->get_size(), 8);
    EXPECT_EQ(font->format->color, 0xFF000000u);
    // Unset format fields stay unset: only size and colour are given built-in values here.
    EXPECT_FALSE(font->format->bold || font->format->font || font->format->align);
    ASSERT_TRUE(font->border);
    EXPECT_EQ(font->border->style, KtTextBorderStyle::NONE);
    EXPECT_EQ(font->border->size, 1);
  }
  for (const Ref<BorderDef>& border : {s->titleBorder, s->bodyBorder}) {
    EXPECT_EQ(border->style, KtTextBorderStyle::NONE);
    EXPECT_EQ(static_cast<uint32_t>(border->color), 0u);
    EXPECT_EQ(border->size, 0);
    EXPECT_EQ(border->quality, 1);
  }
  // These compare object identity. Title and body need objects of their own, or moving the title's
  // offset would move the body's too.
  EXPECT_NE(s->titleFormat, s->bodyFormat);
  EXPECT_NE(s->titleBorder, s->bodyBorder);
  EXPECT_NE(s->titleOffset, s->bodyOffset);
  EXPECT_EQ(s->titleOffset->x, 0);
  EXPECT_EQ(s->bodyOffset->y, 0);
  // The colour carries no alpha bits, so the style key writes it with a leading 00, although the
  // box is drawn opaque.
  EXPECT_EQ(s->background, 0xFFFFCA);
  EXPECT_EQ(s->borderSize, 1);
  EXPECT_EQ(s->borderColor, BLACK);
  EXPECT_EQ(s->arrow, "kite/kite-ui/img/tooltip_arrow.png");
  EXPECT_EQ(s->titleWidth, 100);
  EXPECT_EQ(s->bodyWidth, 100);
  EXPECT_EQ(s->autoSizeHorizontal, true);
  EXPECT_EQ(s->autoSizeVertical, true);
  for (const auto& padding : {s->leftPadding, s->rightPadding, s->topPadding, s->bottomPadding})
    EXPECT_EQ(padding, 0);
}

TEST(KtUITooltipStyle, StyleFixKeepsPresentValuesAndFillsMissingOnesFromTheDefault) {
  // Each row gives three inputs and the expected results. For {-3, -1, -1} the values come from
  // the default as 5, 3, 2 when there is one, and otherwise from the built-in 1, 0, 0.
  struct Case {
    std::optional<double> borderSize, leftPadding, bottomPadding;
    bool withDefault;
    double wantBorder, wantLeft, wantBottom;
  };
  const Case cases[] = {
      {0, 4, std::nullopt, false, 0, 4, 0},   // 0 is a value
      {0, 4, std::nullopt, true, 0, 4, 2},
      {-3, -1, -1, false, 1, 0, 0},           // negative is missing
      {-3, -1, -1, true, 5, 3, 2},
      {2.5, 1.5, 0, true, 2.5, 1.5, 0},       // fractions stay
  };
  for (const Case& c : cases) {
    // Both records are made again for each row, because styleFix writes into the record it is
    // given and a filled value would carry over to the next row.
    auto defaults = make<TooltipStyle>();
    defaults->borderSize = 5;
    defaults->leftPadding = 3;
    defaults->bottomPadding = 2;
    defaults->arrow = "";
    defaults->autoSizeVertical = false;
    auto s = make<TooltipStyle>();
    s->borderSize = c.borderSize;
    s->leftPadding = c.leftPadding;
    s->bottomPadding = c.bottomPadding;
    // The record is completed in place, so the result is read from s and not from the return
    // value.
    KtUITooltip::styleFix(s, c.withDefault ? defaults : nullptr);
    EXPECT_EQ(s->borderSize, c.wantBorder);
    EXPECT_EQ(s->leftPadding, c.wantLeft);
    EXPECT_EQ(s->bottomPadding, c.wantBottom);
    // Values the default holds, an empty path and false included, are taken as they stand.
    EXPECT_EQ(s->arrow, c.withDefault ? "" : "kite/kite-ui/img/tooltip_arrow.png");
    // The default holds false and the built-in value is true, so the expected value is the
    // opposite of withDefault.
    EXPECT_EQ(s->autoSizeVertical, !c.withDefault);
  }
}

TEST(KtUITooltipStyle, StyleFixCompletesFontsFromTheDefaultAndSharesItsObjects) {
  auto defaults = make<TooltipStyle>();
  defaults->titleFormat = make<FontDef>("vera", ".otf", "vera.otf");
  defaults->titleFormat->set_size(12);
  defaults->titleFormat->format->bold = true;
  defaults->bodyOffset = KtPoint::get(4, 5);
  // titleWidth -1 in the default: the built-in 100.

  auto unsized = make<TooltipStyle>();
  // The font exists but has an empty name and no size, so it is completed field by field instead
  // of being replaced; its own italic flag must survive that.
  unsized->titleFormat = make<FontDef>("");
  unsized->titleFormat->format->italic = true;
  KtUITooltip::styleFix(unsized, defaults);
  // The size comes from the default's 12, not from the built-in 8, because no size was set on this
  // font.
  EXPECT_EQ(unsized->titleFormat->get_size(), 12);
  EXPECT_EQ(unsized->titleFormat->name, "vera");
  EXPECT_EQ(unsized->titleFormat->file, "vera.otf");
  EXPECT_EQ(unsized->titleFormat->format->bold, true);
  EXPECT_EQ(unsized->titleFormat->format->italic, true);
  EXPECT_EQ(unsized->titleWidth, 100);

  auto sized = make<TooltipStyle>();
  sized->titleFormat = make<FontDef>("");
  sized->titleFormat->set_size(10);
  KtUITooltip::styleFix(sized, defaults);
  // A size that was set explicitly wins over the default's 12.
  EXPECT_EQ(sized->titleFormat->get_size(), 10);

  // Neither record has a title font, so both take the default's own object and not a copy. A later
  // change to that font through one record therefore shows in the other and in the default.
  auto a = make<TooltipStyle>(), b = make<TooltipStyle>();
  KtUITooltip::styleFix(a, defaults);
  KtUITooltip::styleFix(b, defaults);
  EXPECT_EQ(a->titleFormat, defaults->titleFormat);
  EXPECT_EQ(b->titleFormat, defaults->titleFormat);
  EXPECT_EQ(a->bodyOffset, defaults->bodyOffset);
  EXPECT_EQ(defaults->titleFormat->get_size(), 12) << "completing a font from itself";
  EXPECT_NE(a->bodyFormat, b->bodyFormat) << "built-in objects are made for each record";
  auto c = KtUITooltip::styleFix(nullptr), d = KtUITooltip::styleFix(nullptr);
  EXPECT_NE(c->titleFormat, d->titleFormat);
}

TEST(KtUITooltipStyle, FillersTakeOnlyWhatIsMissing) {
  auto source = make<FontDef>("vera", ".ttf", "vera.ttf");
  source->border = make<BorderDef>(KtTextBorderStyle::OUTLINE, kite::util::KtColor(0xFF112233u), 2);
  auto target = make<FontDef>("");
  // The constructor's values are cleared by hand so that the filler finds a missing border and
  // extension.
  target->border = nullptr;
  target->extension = "";
  KtUITooltip::fillFontDefNulls(target, source);
  EXPECT_EQ(target->name, "vera");
  EXPECT_EQ(target->extension, ".ttf");
  ASSERT_TRUE(target->border);
  EXPECT_NE(target->border, source->border) << "a clone, not the source's border";
  EXPECT_EQ(target->border->size, 2);

  auto from = make<TextFormat>("Kite Sans", 12.0, 0x112233u, true);
  from->tabStops = std::vector<int32_t>{4, 8};
  from->url = "u";
  // Only the size is given; what the filler adds must come from the other format.
  auto into = make<TextFormat>(std::nullopt, 9.0);
  // False is a present value, so it must not be replaced by the source's true.
  into->bold = false;
  KtUITooltip::fillFormatNulls(into, from);
  EXPECT_EQ(into->size, 9.0);
  EXPECT_EQ(into->bold, false);
  EXPECT_EQ(into->font, "Kite Sans");
  EXPECT_EQ(into->color, 0x112233u);
  EXPECT_EQ(into->tabStops, from->tabStops);
  EXPECT_EQ(into->url, "u");
  // Italic is absent from both formats, so there is nothing to take and it stays unset.
  EXPECT_FALSE(into->italic);
}

TEST(KtUITooltipStyle, CloneStyleCopiesObjectsAndGivesMissingOnesNew) {
  auto source = KtUITooltip::styleFix(nullptr);
  // These values differ from the built-in ones, so finding them in the copy shows they were copied
  // and not filled in afresh.
  source->titleOffset->set(3, 4);
  source->leftPadding = 7;
  auto copy = KtUITooltip::cloneStyle(source);
  EXPECT_NE(copy->titleOffset, source->titleOffset);
  EXPECT_NE(copy->titleFormat, source->titleFormat);
  EXPECT_NE(copy->bodyBorder, source->bodyBorder);
  EXPECT_EQ(copy->titleOffset->x, 3);
  // Writing through the copy and reading the source shows that the two do not share a point.
  copy->titleOffset->set(9, 9);
  EXPECT_EQ(source->titleOffset->x, 3);
  EXPECT_EQ(copy->leftPadding, 7);
  EXPECT_EQ(copy->background, source->background);
  EXPECT_EQ(copy->arrow, source->arrow);

  // An empty record keeps its missing fonts, but borders and offsets are created. The border size
  // stays at -1, which styleFix treats as missing, so a clone of an incomplete style can still be
  // completed later.
  auto bare = KtUITooltip::cloneStyle(make<TooltipStyle>());
  EXPECT_FALSE(bare->titleFormat);
  ASSERT_TRUE(bare->titleBorder && bare->bodyBorder && bare->titleOffset && bare->bodyOffset);
  EXPECT_EQ(bare->bodyOffset->x, 0);
  EXPECT_EQ(bare->borderSize, -1);
}

// --- The box ---

// A running game whose library holds a test arrow: four 12 × 12 frames, each an opaque
// square with one transparent pixel in its top-left corner.
class KtUITooltipTest : public AssetFixture {
 protected:
  // The strip is stored under the path that the built-in style names, so a tooltip made without a
  // style of its own loads it. All four frames look alike, so the outline's pixels do not depend
  // on which direction is shown.
  void SetUp() override {
    AssetFixture::SetUp();
    auto strip = make<BitmapData>(48, 12, true, 0xFFFFFFFFu);
    for (int32_t f = 0; f < 4; ++f) strip->setPixel32(f * 12, 0, 0);
    addImage("kite/kite-ui/img/tooltip_arrow.png", strip);
  }
  // By default the object covers x 200 to 240 and y 100 to 120; the position tests count from
  // those edges.
  static Ref<KtObject> object(double x = 200, double y = 100) {
    return make<KtObject>(x, y, 40, 20);
  }
  // Sides come first here and offsets last, whereas the Anchor constructor takes the offsets
  // first.
  static Ref<Anchor> anchor(const char* xSide, const char* ySide, const char* xFlush,
                            const char* yFlush, double xOffset = 0, double yOffset = 0) {
    return make<Anchor>(xOffset, yOffset, xSide, ySide, xFlush, yFlush);
  }
  // Reads the direction from the name of the arrow's current animation, and gives "none" when
  // there is no name.
  static std::string direction(const Ref<KtUITooltip>& tip) {
    return tip->_arrow->animation->get_name().value_or("none");
  }
};

TEST_F(KtUITooltipTest, GetStyleKeyWritesSizesColourCodesAndTheBorder) {
  auto tip = make<KtUITooltip>();
  // Colours are written as eight hex digits with the alpha first, so 0xFFFFCA becomes 0x00FFFFCA.
  EXPECT_EQ(tip->getStyleKey(100, 50, tip->style), "100,50,0x00FFFFCA,1,0xFF000000");
  auto s = make<TooltipStyle>();
  s->background = static_cast<int32_t>(0xFF0000FFu);
  s->borderSize = 2;
  s->borderColor = static_cast<int32_t>(0x80000000u);
  EXPECT_EQ(tip->getStyleKey(100, 50, s), "100,50,0xFF0000FF,2,0x80000000");
  s->background = 0xFF00;
  // The background belongs in the key with its alpha, or an opaque and a clear box of one colour
  // would get the same key.
  s->borderSize = 1.5;
  s->borderColor = std::nullopt;
  // A fractional border size is kept as 1.5, and a missing colour is spelled "null" instead of
  // being turned into a number.
  EXPECT_EQ(tip->getStyleKey(3, 4, s), "3,4,0x0000FF00,1.5,null");
}

TEST_F(KtUITooltipTest, ArrowAnchorsFollowTheSideThatFacesTheObject) {
  // The first six fields describe the tooltip's anchor, the rest the arrow anchor expected from
  // it. On the axis where side and flush differ the two are swapped and the offset changes sign;
  // the other axis keeps both. The border then moves the arrow inwards, by -b from right or bottom
  // and by +b from left or top. For offsets 7 and 3 with b = 2 that gives -7 - 2 = -9 and 3 + 2 =
  // 5.
  struct Case {
    const char *xSide, *ySide, *xFlush, *yFlush;
    double xOffset, yOffset;
    const char *wantXSide, *wantYSide, *wantXFlush, *wantYFlush;
    double wantXOffset, wantYOffset;  // with border size b = 2
    const char* wantDirection;
  };
  const Case cases[] = {
      // Left of the object, tops level (the default): the arrow on the right, pointing right.
      {"left", "top", "right", "top", 0, 0, "right", "top", "left", "top", -2, 2, "right"},
      {"left", "top", "right", "top", 7, 3, "right", "top", "left", "top", -9, 5, "right"},
      // Right of the object.
      {"right", "top", "left", "top", 0, 0, "left", "top", "right", "top", 2, 2, "left"},
      // Above the object, centred: the x point stays as it is.
      {"center", "top", "center", "bottom", 0, 0, "center", "bottom", "center", "top", 0, -2,
       "down"},
      // Below, bottoms level on x inside right.
      {"right", "bottom", "right", "top", 0, 0, "right", "top", "right", "bottom", -2, 2, "up"},
  };
  for (const Case& c : cases) {
    auto style = make<TooltipStyle>();
    style->borderSize = 2;
    auto tooltipAnchor = anchor(c.xSide, c.ySide, c.xFlush, c.yFlush, c.xOffset, c.yOffset);
    auto tip = make<KtUITooltip>(100, 50, tooltipAnchor, style);
    const Ref<Anchor>& a = tip->_anchorArrow;
    // Must stop the test when there is no arrow anchor, because the checks below dereference it.
    ASSERT_TRUE(a) << c.xSide << c.ySide << c.xFlush << c.yFlush;
    EXPECT_EQ(a->x->side, c.wantXSide);
    EXPECT_EQ(a->y->side, c.wantYSide);
    EXPECT_EQ(a->x->flush, c.wantXFlush);
    EXPECT_EQ(a->y->flush, c.wantYFlush);
    EXPECT_EQ(a->x->offset, c.wantXOffset) << c.xSide << "/" << c.xFlush;
    EXPECT_EQ(a->y->offset, c.wantYOffset) << c.ySide << "/" << c.yFlush;
    EXPECT_EQ(direction(tip), c.wantDirection);
    EXPECT_NE(a, tooltipAnchor);
    EXPECT_EQ(tooltipAnchor->x->offset, c.xOffset) << "the tooltip's anchor is not changed";
    EXPECT_EQ(tooltipAnchor->x->side, c.xSide);
  }
}

TEST_F(KtUITooltipTest, AnchorsBesideTheObjectOnNoAxisOrOnBothGetNoArrow) {
  // An arrow needs exactly one axis on which side and flush differ. The first and last anchors
  // have none, the middle one has two.
  for (auto tooltipAnchor : {anchor("left", "top", "left", "top"),         // inside
                             anchor("right", "bottom", "left", "top"),     // off a corner
                             anchor("center", "center", "center", "center")}) {
    auto tip = make<KtUITooltip>(100, 50, tooltipAnchor);
    EXPECT_FALSE(tip->_anchorArrow);
    tip->show(object(), "Title", "Body");
    EXPECT_FALSE(tip->_arrow->visible);
    EXPECT_FALSE(tip->_arrowBkg->visible);
    EXPECT_EQ(tooltipAnchor->x->offset, 0);
  }
  // An anchor with one outside axis afterwards gets its arrow back.
  auto tip = make<KtUITooltip>(100, 50, anchor("left", "top", "left", "top"));
  // Setting an anchor works out the arrow anchor again at once, before the next show.
  tip->set_anchor(anchor("left", "top", "right", "top"));
  ASSERT_TRUE(tip->_anchorArrow);
  tip->show(object(), "Title");
  EXPECT_TRUE(tip->_arrow->visible);
}

TEST_F(KtUITooltipTest, ShowPlacesTheArrowWithTheTooltipOffsetsAndPutsThemBack) {
  auto tip = make<KtUITooltip>(100, 50, anchor("left", "top", "right", "top", 7, 3));
  // The built-in border size, since this tooltip has no style of its own.
  const double b = 1;
  tip->show(object(), "Title", "Body");
  // Read after show. While placing the arrow, show adds the tooltip's offsets a second time, -8 -
  // 7 = -15 and 4 + 3 = 7, and must then restore -8 and 4; otherwise the arrow would drift further
  // with each call.
  EXPECT_EQ(tip->_anchorArrow->x->offset, -7 - b);
  EXPECT_EQ(tip->_anchorArrow->y->offset, 3 + b);
  // Placed by x offset -14 - b and y offset 6 + b against the border sprite.
  EXPECT_EQ(tip->_arrow->x - tip->_bkgBorder->x, tip->_bkgBorder->get_width() - 14 - b);
  EXPECT_EQ(tip->_arrow->y - tip->_bkgBorder->y, 6 + b);
  // The outline sprite starts one border width up and to the left, so that it sticks out evenly
  // around the arrow.
  EXPECT_EQ(tip->_arrowBkg->x, tip->_arrow->x - b);
  EXPECT_EQ(tip->_arrowBkg->y, tip->_arrow->y - b);
  EXPECT_EQ(KtUITooltip::DEFAULT_ARROW, *tip->style->arrow);
  // The key holds the background 0xFFFFCA in decimal, the border size, the border colour as a
  // signed number, the direction and the arrow's frame size.
  EXPECT_TRUE(KtG::bitmap->checkCache("arrowBkg:16777162,1,-16777216,right,12"));
}

TEST_F(KtUITooltipTest, TheOutlineGrowsTheArrowByTheBorderAndIsMadeOncePerLook) {
  auto style = make<TooltipStyle>();
  style->borderSize = 2;
  style->borderColor = static_cast<int32_t>(0xFFFF0000u);
  auto tip = make<KtUITooltip>(100, 50, nullptr, style);
  ASSERT_TRUE(tip->_arrowBkg) << "made with the box when the border is positive";
  tip->show(object(), "Title", "Body");
  Ref<BitmapData> outline = tip->_arrowBkg->get_pixels();
  ASSERT_TRUE(outline);
  // A 12 pixel frame grown by a border of 2 on each side: 12 + 2 * 2 = 16.
  EXPECT_EQ(outline->width(), 16);
  EXPECT_EQ(outline->height(), 16);
  EXPECT_EQ(tip->_arrow->x - tip->_arrowBkg->x, 2);
  EXPECT_EQ(tip->_arrow->y - tip->_arrowBkg->y, 2);
  EXPECT_EQ(outline->getPixel32(8, 8), 0xFFFF0000u) << "in the border colour";
  EXPECT_EQ(outline->getPixel32(15, 15), 0xFFFF0000u) << "grown by 2 to the right and down";
  EXPECT_EQ(outline->getPixel32(0, 0), 0u) << "the arrow's clear corner, shifted by 0";
  // The frame's clear pixel covers only its own corner, so two pixels further along the outline is
  // filled.
  EXPECT_EQ(outline->getPixel32(2, 0), 0xFFFF0000u);
  // -65536 is 0xFFFF0000 read as a signed 32-bit number.
  const std::string key = "arrowBkg:16777162,2,-65536,right,12";
  auto graphic = KtG::bitmap->get(key);
  ASSERT_TRUE(graphic);
  // Both a direct rebuild and another show must find the cached outline under the same key.
  tip->makeArrowBkg(tip->_arrowBkg);
  tip->show(object(), "Again");
  EXPECT_EQ(KtG::bitmap->get(key), graphic) << "no second outline for the same look";
  // The cloned style is a different object with equal values, so sharing the graphic shows that
  // the key depends on the values and not on the style's identity.
  auto other = make<KtUITooltip>(100, 50, nullptr, KtUITooltip::cloneStyle(style));
  EXPECT_EQ(other->_arrowBkg->get_graphic(), graphic);
}

TEST_F(KtUITooltipTest, ShowLaysTheBoxOutFromItsTexts) {
  // A lone title sits in the middle of the content height.
  auto lone = make<KtUITooltip>();
  lone->show(object(), "Title", "");
  // Repeats the height the layout uses: the measured text plus 4, with the fraction cut off.
  const double titleHeight = std::trunc(lone->_titleText->textField->get_textHeight() + 4);
  const double boxHeight = lone->_bkgBorder->get_height();
  // Halves are cut as well: a box 50 high with a title 13 high would put the title at 18, not
  // 18.5.
  EXPECT_EQ(lone->_titleText->y - lone->_bkgBorder->y, std::trunc((boxHeight - titleHeight) * 0.5));
  // An empty title lies on the border sprite with its width; the body keeps its place.
  auto untitled = make<KtUITooltip>();
  // The offset is changed after construction and still counts, because show reads the style when
  // it lays out the box.
  untitled->style->bodyOffset->set(5, 3);
  untitled->show(object(), "", "Body");
  EXPECT_EQ(untitled->_titleText->x, untitled->_bkgBorder->x);
  EXPECT_EQ(untitled->_titleText->y, untitled->_bkgBorder->y);
  const double emptyTitleHeight =
      std::trunc(untitled->_titleText->textField->get_textHeight() + 4);
  EXPECT_EQ(untitled->_bodyText->x - untitled->_bkgBorder->x, 5);
  // An empty title still takes up its line height, so the body starts below it and is then moved
  // by its own offset of 3.
  EXPECT_EQ(untitled->_bodyText->y - untitled->_bkgBorder->y, emptyTitleHeight + 3);
  // Paddings move both texts.
  auto padded = make<KtUITooltip>();
  padded->style->leftPadding = 6;
  padded->style->topPadding = 4;
  padded->style->bodyOffset->set(5, 3);
  padded->show(object(), "Title", "Body");
  EXPECT_EQ(padded->_titleText->x - padded->_bkgBorder->x, 6);
  EXPECT_EQ(padded->_titleText->y - padded->_bkgBorder->y, 4);
  // Left padding and body offset add up: 6 + 5 = 11.
  EXPECT_EQ(padded->_bodyText->x - padded->_bkgBorder->x, 11);
  // Left of the object, tops level.
  auto o = object();
  // This is a new object, but it has the same position as the one passed to show, so its edges can
  // be used for comparison.
  EXPECT_EQ(padded->_bkgBorder->y, o->y);
  EXPECT_EQ(padded->_arrow->x + padded->_arrow->get_width(), o->x) << "the arrow's tip";
}

TEST_F(KtUITooltipTest, AnArrowOnTheLeftShiftsTheBox) {
  auto tip = make<KtUITooltip>(100, 50, anchor("right", "top", "left", "top"));
  auto o = object();
  tip->show(o, "Title", "Body");
  EXPECT_EQ(tip->_arrow->x, tip->x) << "the arrow starts at the group's x";
  // The object's right edge is at 200 + 40 = 240, where the arrow's tip touches it.
  EXPECT_EQ(tip->_arrow->x, o->x + o->width);
  // The arrow overlaps the box's border by the border size, so its base covers the border line and
  // the box begins 11 pixels after the arrow.
  EXPECT_EQ(tip->_bkgBorder->x - tip->_arrow->x, 12 - 1) << "arrow width less the border";
  EXPECT_EQ(direction(tip), "left");
}

TEST_F(KtUITooltipTest, WithoutAutoSizeTheContentSizeStaysAcrossShows) {
  auto tip = make<KtUITooltip>(80, 30);
  tip->style->leftPadding = tip->style->rightPadding = 5;
  tip->style->topPadding = 2;
  // Shown three times, because paddings would pile up if the padded size were stored back as the
  // content size. The width stays 80 + 5 + 5 = 90 and the height 30 + 2 = 32.
  for (int i = 0; i < 3; ++i) {
    tip->show(object(), "Title", "Body", false, false);
    EXPECT_EQ(tip->_bkgBorder->get_width(), 90) << "show " << i;
    EXPECT_EQ(tip->_bkgBorder->get_height(), 32) << "show " << i;
  }
  auto plain = make<KtUITooltip>(80, 30);
  plain->show(object(), "Title", "A body\nof three\nlines", false, false);
  EXPECT_EQ(plain->_bkgBorder->get_width(), 80);
  EXPECT_EQ(plain->_bkgBorder->get_height(), 30);
  // The height counts the box's sprites, not a body that hangs below them.
  EXPECT_GT(plain->_bodyText->y + plain->_bodyText->get_height(),
            plain->_bkgBorder->y + plain->_bkgBorder->get_height());
  EXPECT_EQ(plain->get_height(), 30);
}

TEST_F(KtUITooltipTest, TheBorderShowsOnlyWithSizeAndAlpha) {
  struct Case {
    double borderSize;
    uint32_t borderColor;
    bool visible;
    double bkgInset;
  };
  // An alpha of 1 is already enough to show the border. With alpha 0 only the border sprite is
  // hidden; the background keeps its inset of 2, so the layout does not depend on the colour.
  const Case cases[] = {{1, 0xFF000000u, true, 1},
                        {2, 0x01000000u, true, 2},
                        {2, 0x00FF0000u, false, 2},  // no alpha: hidden, the background inset
                        {0, 0xFF000000u, false, 0}};
  for (const Case& c : cases) {
    auto style = make<TooltipStyle>();
    style->borderSize = c.borderSize;
    style->borderColor = static_cast<int32_t>(c.borderColor);
    auto tip = make<KtUITooltip>(100, 50, nullptr, style);
    tip->show(object(), "", "Body");
    EXPECT_EQ(tip->_bkgBorder->visible, c.visible) << c.borderSize << " " << c.borderColor;
    EXPECT_EQ(tip->_bkg->x - tip->_bkgBorder->x, c.bkgInset);
    // The inset applies on both sides, hence twice.
    EXPECT_EQ(tip->_bkg->get_width(), tip->_bkgBorder->get_width() - 2 * c.bkgInset);
    // Without a border the outline may either be hidden or be left out of the group; both count as
    // not shown.
    if (c.borderSize <= 0) {
      EXPECT_FALSE(tip->_arrowBkg->visible && tip->hasThis(tip->_arrowBkg));
    }
  }
}

TEST_F(KtUITooltipTest, TheBuiltInBoxIsPaleYellowInABlackBorder) {
  auto tip = make<KtUITooltip>();
  KtG::get_state()->add(tip);
  tip->show(object(300, 100), "", "Body");
  frame(17);
  auto shot = make<BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  const int32_t left = static_cast<int32_t>(tip->_bkgBorder->x);
  const int32_t top = static_cast<int32_t>(tip->_bkgBorder->y);
  // Right and bottom are the last pixels inside the border, hence the -1.
  const int32_t right = left + static_cast<int32_t>(tip->_bkgBorder->get_width()) - 1;
  const int32_t bottom = top + static_cast<int32_t>(tip->_bkgBorder->get_height()) - 1;
  // The samples lie 3 pixels in from either side, so the box must be wide enough for them to fall
  // within its edges.
  ASSERT_GT(right - left, 4);
  // The arrow covers the right edge near the top, over the border.
  for (auto [x, y] : {std::pair{left, top + 3}, {right, bottom - 1}, {left + 3, top},
                      {left + 3, bottom}, {right - 3, top}})
    EXPECT_EQ(shot->getPixel32(x, y), 0xFF000000u) << x << "," << y;
  for (auto [x, y] : {std::pair{left + 1, top + 1}, {right - 1, bottom - 1}, {left + 1, bottom - 1}})
    EXPECT_EQ(shot->getPixel32(x, y), 0xFFFFFFCAu) << x << "," << y;
  // The arrow begins on the border's last column and hides it there. The test strip is white, so
  // the pale yellow comes from colouring the arrow with the style's background.
  EXPECT_EQ(shot->getPixel32(right, top + 3), 0xFFFFFFCAu) << "the arrow, in the background";
  // The arrow covers columns right to right + 11, so right + 12 is the outline's last column.
  EXPECT_EQ(shot->getPixel32(right + 12, top + 3), 0xFF000000u) << "its outline";
  EXPECT_EQ(shot->getPixel32(left - 1, top + 3), 0xFF000000u) << "the game's own black";
}

}  // namespace
}  // namespace kite::addons::ui::testing
