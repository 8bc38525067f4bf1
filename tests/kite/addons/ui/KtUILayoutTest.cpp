// The layout engine's value grammar, size limits, attribute readers, positions, fonts, colours,
// borders, cursor lists, params and the UI event bus, on an 800 x 600 game.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/addons/ui/U.h"
#include "kite/addons/ui/UITestUtil.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// Stands for "no maximum" in the size limits, and is also the expected result of a division by
// zero.
const double INF = std::numeric_limits<double>::infinity();

// Unwraps the document node, because the layout's readers take the element itself.
XmlElement xml(const std::string& text) { return XmlElement::parse(text, "test").firstElement(); }

class KtUILayoutTest : public UIFixture {
 protected:
  // Percentages, edges and centres below are worked out from 800 x 600. If the game has another
  // size, the fatal asserts end the set-up and the test body is not run. Region a covers x 10 to
  // 110 and y 20 to 70; region b covers x 200 to 230 and y 20 to 60.
  void SetUp() override {
    UIFixture::SetUp();
    ASSERT_EQ(KtG::width, 800);
    ASSERT_EQ(KtG::height, 600);
    ui = make<KtUI>();
    add("a", 10, 20, 100, 50);
    add("b", 200, 20, 30, 40);
  }
  // Writes straight into the layout's index, under the name exactly as given and without loading
  // an element. A second region of the same name replaces the first.
  Ref<KtUIRegion> add(const std::string& name, double x, double y, double w, double h) {
    auto region = make<KtUIRegion>(x, y, w, h);
    ui->_asset_index[name] = region;
    return region;
  }
  Ref<KtUI> ui;
};

// NaN compares unequal even to itself, so an expected NaN needs a check of its own.
void expectSame(double expected, double got, const std::string& what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(got)) << what << " gave " << got;
  } else {
    EXPECT_DOUBLE_EQ(got, expected) << what;
  }
}

TEST_F(KtUILayoutTest, DataSizeGrammar) {
  // The two point sizes differ, so a result tells which axis was used: 12pt gives 36 for a width
  // and 24 for a height.
  ui->_pointX = 3;
  ui->_pointY = 2;
  struct Case {
    const char* target;
    const char* text;
    double defaultValue;
    double expected;
  };
  const double nan = std::nan("");
  // Text that cannot be read gives the default, so "12px" gives 5, and so does a percentage
  // without a target. An unknown widget gives -1 in a plain reference, but the default inside a
  // stretch. The stretch from a to b is 200 - 110 = 90, and a.bottom+4 is 20 + 50 + 4 = 74.
  for (const Case& c : {
           Case{"w", "50%", 7, 400}, Case{"width", "50%", 7, 400}, Case{"h", "50%", 7, 300},
           Case{"scale", "50%", 7, 0.5}, Case{"scale_y", "25%", 7, 0.25}, Case{"", "50%", 7, 7},
           Case{"w", "-12", 0, -12}, Case{"w", "12", 0, 12}, Case{"w", "-", 0, nan},
           Case{"w", "12px", 5, 5}, Case{"h", "12pt", 0, 24}, Case{"w", "12pt", 0, 36},
           Case{"scale", "12pt", 5, 5}, Case{"w", "1.5pt", 0, 1},
           // from the end of a (110) to the start of b (200)
           Case{"w", "stretch:a,b", 9, 90}, Case{"w", "stretch:a,zz", 9, 9},
           Case{"h", "stretch:top,bottom", 9, 600}, Case{"w", "asset:a.width", 0, 100},
           Case{"w", "asset:zz", 0, -1}, Case{"h", "a.bottom+4", 0, 74},
           Case{"w", "zz.x", 0, -1}, Case{"w", "", 5, 5}, Case{"w", "abc", 5, 5}}) {
    expectSame(c.expected, ui->_getDataSize(c.target, c.text, c.defaultValue),
               std::string(c.target) + " " + c.text);
  }
  // A region named "screen" replaces the game as the base of percentages, so 50% of the width is
  // now 200, not 400.
  add("screen", 0, 0, 400, 300);
  EXPECT_DOUBLE_EQ(ui->_getDataSize("w", "50%"), 200) << "a percentage of the layout's screen";
  EXPECT_DOUBLE_EQ(ui->_getDataSize("h", "right"), 0) << "a bare edge word is no value";
}

TEST_F(KtUILayoutTest, WidgetReferencesAndOperations) {
  // Unequal again, so that the operations below show which of the two scales a "pt" operand.
  ui->_pointX = 2;
  ui->_pointY = 5;
  // Spans x 40 to 120 and y 60 to 90, with its centre at (80, 75). No two of these numbers are
  // equal, so a mixed-up edge is noticed.
  add("panel", 40, 60, 80, 30);
  struct Case {
    // Chooses the edge when the text names a widget without a property: 0 takes the far edge (120
    // or 90), 1 the near one (40 or 60), and 2 gives 0.
    int32_t index;
    const char* target;
    const char* text;
    double expected;
  };
  // A bare "center" takes its axis from the target, and gives 0 when the target is a scale.
  // Property names are case-sensitive: "panel.Width" gives 0, as an unknown property does, while
  // an unknown widget gives -1. A third piece is ignored, so "panel.width.x" is still 80. Edge
  // words without a widget mean the game's edges, such as 800 for "right".
  for (const Case& c : {
           Case{1, "h", "panel.bottom", 90}, Case{0, "h", "panel", 90}, Case{1, "h", "panel", 60},
           Case{0, "w", "panel", 120}, Case{1, "w", "panel", 40}, Case{2, "w", "panel", 0},
           Case{1, "scale", "panel", 0}, Case{1, "w", "panel.center", 80},
           Case{1, "h", "panel.center", 75}, Case{1, "scale", "panel.center", 0},
           Case{1, "w", "panel.centerx", 0}, Case{1, "", "panel.centerx", 80},
           Case{1, "", "panel.centery", 75}, Case{1, "w", "panel.up", 60},
           Case{1, "w", "panel.y", 60}, Case{1, "h", "panel.down", 90},
           Case{1, "h", "panel.right", 120}, Case{1, "h", "panel.x", 40},
           Case{1, "", "panel.halfwidth", 40}, Case{1, "", "panel.halfheight", 15},
           Case{1, "", "panel.width", 80}, Case{1, "", "panel.height", 30},
           Case{1, "w", "panel.Width", 0}, Case{1, "w", "panel.width.x", 80},
           Case{1, "w", "right", 800}, Case{1, "w", "bottom", 600}, Case{1, "w", "down", 600},
           Case{1, "w", "top", 0}, Case{1, "w", "12", 12}, Case{1, "w", "zz", -1},
           Case{1, "w", "zz.width", -1}}) {
    EXPECT_DOUBLE_EQ(ui->getAssetProperty(c.index, c.target, c.text), c.expected)
        << c.index << " " << c.target << " " << c.text;
  }
  // The target decides how points are scaled: a.x+4pt is 10 + 4 * 2 = 18 for a width, but 10 + 4 *
  // 5 = 30 for a scale. An operand that cannot be resolved counts as -1, so a.width+foo is 99. An
  // unknown left side stays -1 and nothing is added to it, as in zz.width+4. In a.width*2+4 only
  // the multiplication counts, giving 200.
  for (const Case& c : {
           Case{1, "w", "a.width+b.width", 130}, Case{1, "w", "a.width*2+4", 200},
           Case{1, "w", "a.x+4pt", 18}, Case{1, "scale", "a.x+4pt", 30},
           Case{1, "w", "a.width+0", 100}, Case{1, "w", "a.width+foo", 99},
           Case{1, "w", "a.width+", 0}, Case{1, "w", "-5", -1}, Case{1, "w", "a.width/0", INF},
           Case{1, "w", "a.width^2", 10000}, Case{1, "w", "a.width-a.x", 90},
           Case{1, "w", "zz.width+4", -1}}) {
    EXPECT_DOUBLE_EQ(ui->_getStretch(c.index, c.target, c.text), c.expected) << c.text;
  }
  // A leading minus is taken as the operator, with nothing to its left. That is why _getStretch
  // gives -1 for "-5" above: the empty left side names no widget.
  auto op = ui->_getOperation("-5");
  ASSERT_TRUE(op);
  EXPECT_EQ(op->left, "");
  EXPECT_EQ(op->op, '-');
  EXPECT_EQ(op->operand, 5);
  EXPECT_FALSE(op->points);
  // The operand stays 3 and is only marked as points. The parser is not told the target, so it
  // cannot know which point size applies.
  op = ui->_getOperation("a.right+3pt");
  ASSERT_TRUE(op);
  EXPECT_EQ(op->left, "a.right");
  EXPECT_EQ(op->operand, 3);
  EXPECT_TRUE(op->points);
  // No operator, or an operator with nothing behind it, gives no operation at all. The text is
  // then looked up whole, and "a.width+" ends as an unknown property with the value 0.
  EXPECT_FALSE(ui->_getOperation("a.width"));
  EXPECT_FALSE(ui->_getOperation("a.width+"));
  op = ui->_getOperation("a.width+zz.x");
  ASSERT_TRUE(op);
  EXPECT_EQ(op->operand, -1) << "an operand naming no widget";
  EXPECT_DOUBLE_EQ(ui->_doOperation(3, '%', 4), 3);
}

TEST_F(KtUILayoutTest, RoundingModes) {
  struct Case {
    // Null leaves the attribute out, which differs from an empty one: only a missing attribute
    // lets the default text decide. With the default "floor", round='' gives no rounding, while a
    // missing round gives Floor.
    const char* round;
    const char* defaultText;
    Rounding expected;
  };
  for (const Case& c :
       {Case{"floor", "", Rounding::Floor}, Case{"Floor", "", Rounding::Floor},
        Case{"-1", "", Rounding::Floor}, Case{"down", "", Rounding::Floor},
        Case{"up", "", Rounding::Ceil}, Case{"1", "", Rounding::Ceil},
        Case{"CEIL", "", Rounding::Ceil}, Case{"ceiling", "", Rounding::Ceil},
        Case{"round", "", Rounding::Round}, Case{"0", "", Rounding::Round},
        Case{"true", "", Rounding::Round}, Case{"nearest", "", Rounding::None},
        Case{"", "floor", Rounding::None}, Case{nullptr, "floor", Rounding::Floor},
        Case{nullptr, "", Rounding::None}}) {
    const std::string element =
        c.round ? std::string("<e round='") + c.round + "'/>" : std::string("<e/>");
    EXPECT_EQ(ui->getRound(xml(element), c.defaultText), c.expected) << element;
  }
  struct RoundCase {
    double value;
    Rounding mode;
    double expected;
  };
  // Halves go up, not away from zero: 2.5 becomes 3, but -2.5 becomes -2. NaN and the infinities
  // become 0 under a rounding mode, so they do not travel on into sizes.
  for (const RoundCase& c :
       {RoundCase{2.5, Rounding::Round, 3}, RoundCase{-2.5, Rounding::Round, -2},
        RoundCase{2.1, Rounding::Ceil, 3}, RoundCase{-2.1, Rounding::Floor, -3},
        RoundCase{10.7, Rounding::None, 10.7}, RoundCase{std::nan(""), Rounding::Floor, 0},
        RoundCase{INF, Rounding::Ceil, 0}, RoundCase{-INF, Rounding::Round, 0}}) {
    EXPECT_DOUBLE_EQ(ui->doRound(c.value, c.mode), c.expected) << c.value;
  }
}

TEST_F(KtUILayoutTest, SizeLimits) {
  struct Case {
    const char* element;
    MaxMinSize expected;
  };
  // An exact_size sets minimum and maximum together and outranks a min_size. In the second case
  // the later exact_size gives 50% = 400 and 20.6 rounded up to 21, and the 900 has no effect.
  // Sides that nothing limits stay at 0 and infinity. In the third case the min_size elements
  // leave 80, and the max_size of 1 beside them leaves the width without a maximum.
  for (const Case& c : {
           Case{"<e><exact_size width='100'/></e>", {100, 0, 100, INF}},
           Case{"<e><exact_size width='10'/><exact_size width='50%' height='20.6' round='up'/>"
                "<min_size width='900'/></e>",
                {400, 21, 400, 21}},
           Case{"<e><min_size width='50'/><min_size width='80' height='a.height'/>"
                "<max_size width='1'/></e>",
                {80, 50, INF, INF}},
           Case{"<e><max_size width='300'/><max_size width='200'/></e>", {0, 0, 200, INF}},
           Case{"<e><max_size height='10%'/></e>", {0, 0, INF, 60}},
       }) {
    auto got = ui->calcMaxMinSize(xml(c.element));
    ASSERT_TRUE(got) << c.element;
    EXPECT_DOUBLE_EQ(got->min_width, c.expected.min_width) << c.element;
    EXPECT_DOUBLE_EQ(got->min_height, c.expected.min_height) << c.element;
    EXPECT_DOUBLE_EQ(got->max_width, c.expected.max_width) << c.element;
    EXPECT_DOUBLE_EQ(got->max_height, c.expected.max_height) << c.element;
  }
  // Without a limiting element there is no result at all, which callers can tell apart from limits
  // of 0 and infinity.
  EXPECT_FALSE(ui->calcMaxMinSize(xml("<e><size width='3'/></e>")));
  // A width passed in acts as minimum and maximum at once and outranks the element's 50. The
  // negative height sets no maximum.
  auto given = ui->calcMaxMinSize(xml("<e><min_size width='50'/></e>"), 120.0, -4.0);
  ASSERT_TRUE(given);
  EXPECT_DOUBLE_EQ(given->min_width, 120);
  EXPECT_DOUBLE_EQ(given->max_width, 120);
  EXPECT_DOUBLE_EQ(given->max_height, INF) << "a maximum below 1 is no maximum";
}

TEST_F(KtUILayoutTest, AttributeReaders) {
  // The name is lower case because the attribute readers lower-case their text before looking it
  // up.
  add("panel", 0, 0, 64, 32);
  const XmlElement bare = xml("<e/>");
  EXPECT_DOUBLE_EQ(ui->_loadX(bare), 0);
  EXPECT_DOUBLE_EQ(ui->_loadY(bare), 0);
  EXPECT_DOUBLE_EQ(ui->_loadWidth(bare), 10);
  // Floor goes towards negative infinity, so -1.2 becomes -2, not -1.
  const XmlElement floored = xml("<e x='3.7' y='-1.2' width='10.7' scale='2.5' round='floor'/>");
  EXPECT_DOUBLE_EQ(ui->_loadWidth(floored), 10);
  EXPECT_DOUBLE_EQ(ui->_loadX(floored), 3);
  EXPECT_DOUBLE_EQ(ui->_loadY(floored), -2);
  EXPECT_DOUBLE_EQ(ui->_loadScale(floored), 2) << "one round for every quantity";
  EXPECT_DOUBLE_EQ(ui->_loadWidth(xml("<e width='2.5' round='true'/>")), 3);
  EXPECT_DOUBLE_EQ(ui->_loadWidth(xml("<e width='-2.5' round='true'/>")), -2);
  EXPECT_DOUBLE_EQ(ui->_loadWidth(xml("<e width='10.7' round='none'/>")), 10.7);
  EXPECT_DOUBLE_EQ(ui->_loadWidth(xml("<e width='10.7'/>")), 10.7);
  // The last argument is the rounding used when the element has no round attribute of its own.
  EXPECT_DOUBLE_EQ(ui->_loadWidth(xml("<e width='10.7'/>"), 10, "width", "ceil"), 11);
  EXPECT_DOUBLE_EQ(ui->_loadScale(xml("<e scale='2'/>")), 2);
  EXPECT_DOUBLE_EQ(ui->_loadScale(xml("<e scale='50%'/>")), 300) << "half the screen height";
  // Percentages read through these methods are lengths of the game, not fractions: scale_x takes
  // half of the width, 800 / 2 = 400.
  EXPECT_DOUBLE_EQ(ui->_loadScaleX(xml("<e scale_x='50%'/>")), 400);
  EXPECT_DOUBLE_EQ(ui->_loadScaleY(bare), 1);
  EXPECT_DOUBLE_EQ(ui->_loadWidth(xml("<e width='Panel.Width'/>")), 64) << "lower-cased first";
  EXPECT_DOUBLE_EQ(ui->_loadWidth(xml("<e width=''/>"), 7), 7);

  struct Compass {
    const char* word;
    double x, y;
  };
  // The words become fractions of the widget's size, with 0 for left or top and 1 for right or
  // bottom, so "ne" is (1, 0). Case does not matter. An unknown word such as "middle" and a
  // missing attribute both end at the top left corner.
  for (const Compass& c :
       {Compass{"nw", 0, 0}, Compass{"UL", 0, 0}, Compass{"n", 0.5, 0}, Compass{"u", 0.5, 0},
        Compass{"ne", 1, 0}, Compass{"ur", 1, 0}, Compass{"e", 1, 0.5}, Compass{"r", 1, 0.5},
        Compass{"se", 1, 1}, Compass{"lr", 1, 1}, Compass{"s", 0.5, 1}, Compass{"d", 0, 0},
        Compass{"sw", 0, 1}, Compass{"ll", 0, 1}, Compass{"W", 0, 0.5}, Compass{"m", 0.5, 0.5},
        Compass{"c", 0.5, 0.5}, Compass{"mid", 0.5, 0.5}, Compass{"center", 0.5, 0.5},
        Compass{"middle", 0, 0}, Compass{nullptr, 0, 0}}) {
    const std::string e = c.word ? std::string("<e resize_point='") + c.word + "'/>" : "<e/>";
    auto point = ui->_loadCompass(xml(e));
    EXPECT_DOUBLE_EQ(point->x, c.x) << e;
    EXPECT_DOUBLE_EQ(point->y, c.y) << e;
    point->put();
  }
  // The returned point carries two unrelated numbers: x is the ratio and y tells where it came
  // from. resize_ratio_x gives code 0 and wins when both are present; resize_ratio_y gives 1.
  // Without either, the code is the axis passed in, and a missing ratio is -1.
  struct Ratio {
    const char* element;
    int32_t axis;
    double ratio, code;
  };
  for (const Ratio& c : {Ratio{"<e resize_ratio_x='2' resize_ratio_y='3'/>", 1, 2, 0},
                         Ratio{"<e resize_ratio_y='3'/>", 1, 3, 1},
                         Ratio{"<e resize_ratio='1.5'/>", -1, 1.5, -1},
                         Ratio{"<e/>", 1, -1, 1}}) {
    auto point = ui->getResizeRatio(xml(c.element), c.axis);
    EXPECT_DOUBLE_EQ(point->x, c.ratio) << c.element;
    EXPECT_DOUBLE_EQ(point->y, c.code) << c.element;
  }
  // An unreadable ratio is NaN and so differs from the -1 of a missing one.
  EXPECT_TRUE(std::isnan(ui->getResizeRatio(xml("<e resize_ratio_x='wide'/>"))->x));
}

TEST_F(KtUILayoutTest, Positions) {
  // The header spans x 100 to 300 and y 40 to 70, with its centre at x 200. The box has its centre
  // at (350, 350).
  add("header", 100, 40, 200, 30);
  add("box", 300, 300, 100, 100);
  struct Case {
    const char* element;
    double x, y;  // the widget, 40 x 20, starts at (5, 7)
  };
  // x and y are added to the place the widget already has, anchored or centred: 5 + 10 = 15, and
  // with center_x (800 - 40) / 2 + 10 = 390. A flush subtracts the widget's size, or half of it:
  // 800 - 40 = 760. A flush without its anchor does nothing. center_on outranks center_on_x and
  // gives 350 - 20 = 330. Names here are case-sensitive: "Box" moves nothing, and the anchor
  // "Right" gives 0. An anchor on an unknown widget puts the coordinate at -1.
  for (const Case& c : {
           Case{"<e/>", 5, 7},
           Case{"<e x='10' y='50%'/>", 15, 307},
           Case{"<e><anchor x='right' x-flush='right'/></e>", 760, 7},
           Case{"<e><anchor x='50%' x-flush='center'/></e>", 380, 7},
           Case{"<e><anchor y='bottom' y-flush='down' x-flush='right'/></e>", 5, 580},
           Case{"<e><anchor y='center' y-flush='center'/></e>", 5, 290},
           Case{"<e><anchor x='Right'/></e>", 0, 7},
           Case{"<e><anchor y='right'/></e>", 5, 800},
           Case{"<e><anchor x='header.right+8' y='header.bottom'/></e>", 308, 70},
           Case{"<e><anchor x='nobody.right+8'/></e>", -1, 7},
           Case{"<e><anchor x='33.3%' round='floor'/></e>", 266, 7},
           Case{"<e x='10' center_x='true'/>", 390, 7},
           Case{"<e center_y='1'/>", 5, 290},
           Case{"<e center_on='box'/>", 330, 340},
           Case{"<e center_on='nobody'><anchor x='left' y='top'/></e>", 0, 0},
           Case{"<e center_on='box' center_on_x='header'/>", 330, 340},
           Case{"<e center_on_x='header' center_on_y='box'/>", 180, 340},
           Case{"<e center_on='Box'/>", 5, 7},
           Case{"<e x='header.x'><anchor x='left'/></e>", 100, 7},
       }) {
    // A new widget for each case, since offsets build on the current position and would otherwise
    // add up from case to case.
    auto widget = make<KtUIRegion>(5, 7, 40, 20);
    ui->_loadPosition(xml(c.element), widget);
    EXPECT_DOUBLE_EQ(widget->x, c.x) << c.element;
    EXPECT_DOUBLE_EQ(widget->y, c.y) << c.element;
  }
  // From here the anchors measure against this region, so "right" is 400.
  add("screen", 0, 0, 400, 300);
  auto widget = make<KtUIRegion>(0, 0, 40, 20);
  ui->_loadPosition(xml("<e><anchor x='right'/></e>"), widget);
  EXPECT_DOUBLE_EQ(widget->x, 400);
  ui->_loadPosition(xml("<e center_x='true'/>"), widget);
  EXPECT_DOUBLE_EQ(widget->x, 380) << "centring uses the game, not the screen";
  // An axis that is neither x nor y makes the bare word "center" 0, while a reference that names
  // its own property does not need the axis.
  EXPECT_DOUBLE_EQ(ui->_getAnchorPos(widget, "z", "center"), 0);
  EXPECT_DOUBLE_EQ(ui->_getAnchorPos(widget, "z", "header.x"), 100);
}

TEST_F(KtUILayoutTest, StaticPlacementsAreReachedByName) {
  auto widget = make<KtUIRegion>(5, 7, 40, 20);
  // The methods are static but are looked up by name through an instance, with every argument
  // boxed. The deltas are added: 5 + 3 = 8 and 7 - 2.5 = 4.5.
  vellum::core::Reflect::callMethod(*ui, "_delta", {Dynamic(widget), Dynamic(3), Dynamic(-2.5)});
  EXPECT_DOUBLE_EQ(widget->x, 8);
  EXPECT_DOUBLE_EQ(widget->y, 4.5);
  // The flags select the axes, so y must keep its 4.5.
  vellum::core::Reflect::callMethod(*ui, "_center", {Dynamic(widget), Dynamic(true), Dynamic(false)});
  EXPECT_DOUBLE_EQ(widget->x, 380);
  EXPECT_DOUBLE_EQ(widget->y, 4.5);
  // Both axes are centred when the flags are left out, and the same widget comes back so that
  // calls can be chained.
  EXPECT_EQ(KtUI::_center(widget), widget);
  EXPECT_DOUBLE_EQ(widget->y, 290);
  EXPECT_EQ(vellum::core::Reflect::callMethod(*ui, "thisWidth").asInt(), 800);
  EXPECT_EQ(vellum::core::Reflect::callMethod(*ui, "thisHeight").asInt(), 600);
}

TEST_F(KtUILayoutTest, Params) {
  // No param child gives null, while param children that lack a type or a value are skipped and
  // give an empty list.
  EXPECT_EQ(KtUI::getParams(xml("<e><text/></e>")), nullptr);
  auto empty = KtUI::getParams(xml("<e><param type='int'/><param value='1'/></e>"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  struct Case {
    const char* type;
    const char* value;
    Dynamic expected;
  };
  // Type names ignore case, and numbers are read as far as they go: "  -12abc" gives -12 and
  // "2.5e1x" gives 25. An int without digits is null. For a bool, "yes" is false. Colours without
  // an alpha part become opaque, and an alpha that is given stays. The unknown type "point" passes
  // its text through unchanged.
  for (const Case& c : {
           Case{"INT", "0x1F", Dynamic(31)}, Case{"int", "  -12abc", Dynamic(-12)},
           Case{"int", "+7", Dynamic(7)}, Case{"int", "abc", Dynamic()},
           Case{"float", "2.5e1x", Dynamic(25.0)}, Case{"bool", "TRUE", Dynamic(true)},
           Case{"boolean", "1", Dynamic(true)}, Case{"bool", "yes", Dynamic(false)},
           Case{"color", "#FF0000", Dynamic(static_cast<int32_t>(0xFFFF0000u))},
           Case{"hex", "0x80112233", Dynamic(static_cast<int32_t>(0x80112233u))},
           Case{"string", "As Is", Dynamic(std::string("As Is"))},
           Case{"point", "3,4", Dynamic(std::string("3,4"))}}) {
    auto params = KtUI::getParams(xml(std::string("<e><param type='") + c.type + "' value='" +
                                      c.value + "'/></e>"));
    ASSERT_TRUE(params && params->size() == 1) << c.type;
    EXPECT_EQ(params->at(0), c.expected) << c.type << " " << c.value;
  }
  // An unreadable float is NaN, unlike an unreadable int, which is null. It is tested apart from
  // the table because NaN never equals itself.
  auto nan = KtUI::getParams(xml("<e><param type='float' value='none'/></e>"));
  EXPECT_TRUE(std::isnan(nan->at(0).as<double>()));
  try {
    KtUI::getParams(xml("<e><param type='color' value='notacolour'/></e>"));
    // Reached only when the bad colour is accepted; the catch below sees nothing but the layout's
    // own error type.
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "U.parseHex() unable to parse hex String notacolour");
  }
  // Params with a missing or unreadable sort number rank together, after -5 and before 1. Among
  // themselves they keep the document's order, so the sort has to be stable.
  auto sorted = KtUI::getParams(xml(
      "<e><param type='string' value='two' sort='2'/><param type='string' value='none1'/>"
      "<param type='string' value='one' sort='1'/><param type='string' value='none2'/>"
      "<param type='string' value='abc' sort='abc'/><param type='string' value='low' sort='-5'/>"
      "</e>"));
  std::vector<std::string> order;
  for (const Dynamic& v : *sorted) order.push_back(v.as<std::string>());
  EXPECT_EQ(order, (std::vector<std::string>{"low", "none1", "none2", "abc", "one", "two"}));
  // Only the sort number is compared; the values may be anything, even null.
  EXPECT_EQ(KtUI::sortParams({1, Dynamic()}, {2, Dynamic()}), -1);
  EXPECT_EQ(KtUI::sortParams({2, Dynamic()}, {1, Dynamic()}), 1);
  EXPECT_EQ(KtUI::sortParams({2, Dynamic()}, {2, Dynamic()}), 0);
}

class MappingLexicon : public FakeLexicon {
 public:
  std::string getFont(const std::string& name) override {
    return name == "vera" ? "assets/fonts/DejaVuSans" : name;
  }
  // The added 1 leaves a trace in every size that went through the lexicon.
  int32_t getFontSize(const std::string&, int32_t size) override { return size + 1; }
};

class LexiconState : public KtUIState {
 public:
  std::shared_ptr<ILexicon> lexicon = std::make_shared<MappingLexicon>();
  // Handing the lexicon out through the state lets a layout find it once the state is open.
  std::shared_ptr<ILexicon> get__tongue() override { return lexicon; }
};

TEST_F(KtUILayoutTest, FontsColoursBordersAndCursorLists) {
  // No state with this lexicon is open yet, so the size is the plain 50% of 600. The same element
  // gives 300 + 1 = 301 after the open below.
  auto font = ui->_loadFontDef(xml("<text size='50%'/>"));
  EXPECT_EQ(font->get_size(), 300);
  EXPECT_EQ(ui->_loadFontDef(xml("<text size='12.9'/>"))->get_size(), 12.9)
      << "a size keeps its fraction";
  EXPECT_EQ(ui->_loadFontDef(xml("<text size='12.9' round='floor'/>"))->get_size(), 12);
  EXPECT_EQ(ui->_loadFontDef(xml("<text/>"))->get_size(), 8);
  // An empty font name gives no face at all, even with a style beside it. The check is repeated
  // below with the lexicon in place.
  EXPECT_EQ(ui->_loadFontFace(xml("<text font='' style='bold'/>")), std::nullopt);

  auto state = make<LexiconState>();
  open(state);
  EXPECT_EQ(ui->_loadFontDef(xml("<text size='50%'/>"))->get_size(), 301);
  EXPECT_EQ(ui->_loadFontFace(xml("<text font='vera'/>")), U::font("assets/fonts/DejaVuSans"));
  EXPECT_EQ(ui->_loadFontFace(xml("<text font='' style='bold'/>")), std::nullopt);

  EXPECT_EQ(ui->_loadColor(xml("<text color='0x00ff00'/>")), static_cast<int32_t>(0xFF00FF00u));
  EXPECT_EQ(ui->_loadColor(xml("<color value='#0000FF'/>")), static_cast<int32_t>(0xFF0000FFu));
  // The value attribute counts only on an element that is itself called color. Elsewhere it is
  // ignored and the default of -1 comes back.
  EXPECT_EQ(ui->_loadColor(xml("<text value='#0000FF'/>")), -1);
  EXPECT_EQ(ui->_loadColor(xml("<text/>"), "color", 5), 5);
  EXPECT_EQ(ui->_loadColor(xml("<text tint='#0000FF'/>"), "tint"), static_cast<int32_t>(0xFF0000FFu));
  // The inner catch checks the message and throws again, so that the outer check can still see the
  // error's type.
  EXPECT_THROW(
      {
        try {
          ui->_loadColor(xml("<text color='mauvish'/>"));
        } catch (const vellum::core::Error& e) {
          EXPECT_STREQ(e.what(), "U.parseHex() unable to parse hex String mauvish");
          throw;
        }
      },
      vellum::core::Error);

  // Unlike a font size, a border size loses its fraction: 2.9 becomes 2 unless round says
  // otherwise. Percentages are taken from the height, so 50% is 300, and a missing size means 1.
  EXPECT_DOUBLE_EQ(ui->_loadBorder(xml("<text border_size='2.9'/>"))->size, 2);
  EXPECT_DOUBLE_EQ(ui->_loadBorder(xml("<text border_size='2.9' round='ceil'/>"))->size, 3);
  EXPECT_DOUBLE_EQ(ui->_loadBorder(xml("<text border_size='50%'/>"))->size, 300);
  EXPECT_DOUBLE_EQ(ui->_loadBorder(xml("<text/>"))->size, 1);

  add("c", 0, 0, 1, 1);
  EXPECT_FALSE(ui->cursorLists);
  // A cursor element without lists must not create an empty collection; the pointer stays null.
  ui->_loadCursor(xml("<cursor/>"));
  EXPECT_FALSE(ui->cursorLists);
  const XmlElement cursor = xml("<cursor><list ids='a,b'/><list ids='c'/><list ids='a, c'/></cursor>");
  // With b gone from the index, the list 'a,b' has to shrink to a alone instead of holding a null
  // entry.
  ui->_asset_index.erase("b");
  ui->_loadCursor(cursor);
  ASSERT_TRUE(ui->cursorLists);
  ASSERT_EQ(ui->cursorLists->size(), 3u);
  // The lists hold widgets as event senders, so the asset is cast to the same type before the
  // comparison.
  auto widget = [&](const char* name) -> KtUI::Sender {
    return std::dynamic_pointer_cast<IKtUIWidget>(ui->getAsset(name));
  };
  EXPECT_EQ(ui->cursorLists->at(0), (std::vector<KtUI::Sender>{widget("a")}));
  EXPECT_EQ(ui->cursorLists->at(1), (std::vector<KtUI::Sender>{widget("c")}));
  EXPECT_EQ(ui->cursorLists->at(2), (std::vector<KtUI::Sender>{widget("a")}))
      << "pieces are not trimmed";
  // Loading again appends to the lists instead of replacing them: 3 + 3 = 6.
  ui->_loadCursor(cursor);
  EXPECT_EQ(ui->cursorLists->size(), 6u);
  ui->destroy();
  EXPECT_FALSE(ui->cursorLists);
}

// A UI state that records what reaches it and can answer, throw or send on.
template <typename Base>
class Receiver : public Base {
 public:
  std::string name;
  // Must be set before the first event other than finish_load, because getEvent writes through it
  // without a check.
  std::vector<std::string>* log = nullptr;
  // Optional reaction, run after the event is logged, so that anything it sends appears later in
  // the log.
  std::function<void(const std::string&)> onEvent;
  void getEvent(const std::string& event, const IEventGetter::Sender& sender, const Dynamic&,
                const IEventGetter::Params&) override {
    if (event == "finish_load") return;  // its own layout's report
    log->push_back(name + ":" + event);
    // Thrown after the entry is written, so the log still shows that the event arrived.
    if (event == "boom") throw std::runtime_error("boom from " + name);
    if (onEvent) onEvent(event);
    (void)sender;
  }
  // Echoes the data back, so the caller can tell an answer from the null of an unanswered request.
  Dynamic getRequest(const std::string& request, const IEventGetter::Sender&, const Dynamic& data,
                     const IEventGetter::Params&) override {
    log->push_back(name + "?" + request);
    return data;
  }
};

template <typename Base>
Ref<Receiver<Base>> receiver(const std::string& name, std::vector<std::string>& log) {
  // Name and log are filled in here, before the state is opened, so it is ready when the first
  // event comes.
  auto made = make<Receiver<Base>>();
  made->name = name;
  made->log = &log;
  return made;
}

// Opens `sub` over `parent` and lets the step attach it.
template <typename Step>
void attach(const Ref<KtState>& parent, const Ref<KtSubState>& sub, Step step) {
  // The sub-state is only in place once the step has run, so an event sent between the two calls
  // would come too early.
  parent->openSubState(sub);
  step();
}

TEST_F(KtUILayoutTest, TheBusFollowsTheOpenStates) {
  std::vector<std::string> log;
  auto screen = receiver<KtUIState>("screen", log);
  auto popup = receiver<KtUISubState>("popup", log);

  // None of the receivers is open yet, so these calls must pass quietly. The request gives null,
  // not the 1 it was sent.
  KtUI::event("none", nullptr, Dynamic());
  KtUI::forceFocus(true, nullptr);
  EXPECT_TRUE(KtUI::request("none", nullptr, Dynamic(1)).isNull());

  open(screen);
  // Removes anything logged while the state opened, so the final comparison covers only the events
  // sent below.
  log.clear();
  attach(screen, popup, [this] { step(); });
  // While the popup is open it alone hears events and requests. Once it has closed, the screen is
  // the innermost UI state again and receives "back".
  KtUI::event("over", nullptr, Dynamic());
  auto params = std::make_shared<vellum::core::DynamicArray>(vellum::core::DynamicArray{Dynamic(2)});
  EXPECT_EQ(KtUI::request("ask", nullptr, Dynamic(std::string("x")), params).as<std::string>(), "x");
  screen->closeSubState();
  step();
  KtUI::event("back", nullptr, Dynamic());
  EXPECT_EQ(log, (std::vector<std::string>{"popup:over", "popup?ask", "screen:back"}));

  // A plain sub-state ends the descent: a UI sub-state over it never receives.
  log.clear();
  auto plain = make<KtSubState>();
  attach(screen, plain, [this] { step(); });
  // Opened over the plain sub-state to show that it is cut off: the event goes to the screen, the
  // last UI state before the gap.
  attach(plain, receiver<KtUISubState>("above", log), [this] { step(); });
  KtUI::event("under", nullptr, Dynamic());
  EXPECT_EQ(log, (std::vector<std::string>{"screen:under"}));

  // A nested event reaches the innermost state of that moment before the sender goes on.
  log.clear();
  // Closing takes the plain sub-state away, so the screen is innermost again for the nested
  // events.
  screen->closeSubState();
  step();
  screen->onEvent = [&](const std::string& event) {
    // The nested event comes back to this same handler. Without the check on the name it would
    // send "inner" again and again without end.
    if (event == "outer") {
      KtUI::event("inner", nullptr, Dynamic());
      log.push_back("after inner");
    }
  };
  KtUI::event("outer", nullptr, Dynamic());
  EXPECT_EQ(log, (std::vector<std::string>{"screen:outer", "screen:inner", "after inner"}));
  // The bus does not swallow an exception from a receiver; it reaches whoever sent the event.
  EXPECT_THROW(KtUI::event("boom", nullptr, Dynamic()), std::runtime_error);
  // The handler refers to this test's locals, so it is removed as soon as it has served.
  screen->onEvent = nullptr;

  // A state that is no UI state still leads to a UI sub-state over it.
  log.clear();
  // A base state that receives nothing does not end the descent, unlike the plain sub-state above.
  auto bare = make<KtState>();
  open(bare);
  attach(bare, receiver<KtUISubState>("sub", log), [this] { step(); });
  KtUI::event("found", nullptr, Dynamic());
  EXPECT_EQ(log, (std::vector<std::string>{"sub:found"}));
}

class Owner : public IEventGetter {
 public:
  std::vector<std::string> got;
  Sender lastSender;
  // Both start as false, so true proves that an event came and carried null.
  bool nullData = false, nullParams = false;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    got.push_back(name);
    lastSender = sender;
    nullData = data.isNull();
    nullParams = !params;
  }
  Dynamic getRequest(const std::string&, const Sender&, const Dynamic&, const Params&) override {
    return Dynamic();
  }
};

TEST_F(KtUILayoutTest, FinishLoadGoesStraightToTheOwner) {
  // Declared before the layout, so it is destroyed after it; the layout is given only its address.
  Owner owner;
  auto layout = make<KtUI>(XmlElement(), &owner);
  EXPECT_TRUE(owner.got.empty()) << "nothing is loaded at construction without data";
  // An explicit load reports back even for an empty element, whereas the constructor with the same
  // element reported nothing.
  layout->load(XmlElement());
  ASSERT_EQ(owner.got, (std::vector<std::string>{"finish_load"}));
  EXPECT_EQ(owner.lastSender.get(), static_cast<IKtUIWidget*>(layout.get()));
  EXPECT_TRUE(owner.nullData);
  EXPECT_TRUE(owner.nullParams);
  layout->load(xml("<ui/>"));
  EXPECT_EQ(owner.got.size(), 2u);
  make<KtUI>()->load(XmlElement());  // no owner: nothing
}

// Eight squares placed from small anchor elements, drawn into a quarter-size frame.
TEST_F(KtUILayoutTest, PositionsPicture) {
  // The header ends at x 500 and y 140, and the target has its centre at (620, 420). Two of the
  // squares are placed by these numbers.
  add("header", 300, 100, 200, 40);
  add("target", 560, 360, 120, 120);
  struct Square {
    const char* element;
    uint32_t colour;
  };
  const Square squares[] = {
      {"<e><anchor x='left' y='top'/></e>", 0xFFE04040u},
      {"<e><anchor x='right' y='top' x-flush='right'/></e>", 0xFF40C040u},
      {"<e><anchor x='left' y='bottom' y-flush='bottom'/></e>", 0xFF4060E0u},
      {"<e><anchor x='right' y='bottom' x-flush='right' y-flush='bottom'/></e>", 0xFFE0C040u},
      {"<e><anchor x='center' y='center' x-flush='center' y-flush='center'/></e>", 0xFFC040C0u},
      {"<e><anchor x='25%' y='25%'/></e>", 0xFF40C0C0u},
      {"<e y='8'><anchor x='header.right+8pt' y='header.bottom' x-flush='right'/></e>",
       0xFFFF8000u},
      {"<e center_on='target'/>", 0xFFFFFFFFu},
  };
  // Makes the 8pt of the orange square 16 units. Its right side lies at 500 + 16 = 516, so x is
  // 516 - 80 = 436, and y is 140 + 8 = 148.
  ui->_pointX = 2;
  // A quarter of 800 x 600, so every coordinate below is divided by 4.
  auto picture = make<vellum::display::BitmapData>(200, 150, false, 0xFF202020u);
  // The reference row the squares lean on.
  picture->fillRect(vellum::geom::Rectangle(300 / 4, 100 / 4, 200 / 4, 40 / 4), 0xFF808080u);
  for (const Square& s : squares) {
    // Each widget starts at the origin, so offsets have nothing else to add to. Its 80 x 80
    // becomes a square of 20 x 20 in the picture; the one centred on the target lands at (580,
    // 380), drawn at (145, 95).
    auto widget = make<KtUIRegion>(0, 0, 80, 80);
    ui->_loadPosition(xml(s.element), widget);
    picture->fillRect(vellum::geom::Rectangle(widget->x / 4, widget->y / 4, 20, 20), s.colour);
  }
  EXPECT_TRUE(matchesGolden(*picture, "tests/kite/addons/ui/golden/positions.png"));
}

}  // namespace
}  // namespace kite::addons::ui::testing
