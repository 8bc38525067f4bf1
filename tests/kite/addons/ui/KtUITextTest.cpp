// The UI text: resizing by font size (its step cap, the wrap rule), params, the minimum height
// and clones; and the layout's "text" element that builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/UITestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/text/KtTextFormat.h"
#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

XmlElement xml(const std::string& text) { return XmlElement::parse(text, "test.xml").firstElement(); }

class KtUITextTest : public UIFixture {
 protected:
  static double bitmapHeight(const Ref<KtUIText>& text) {
    text->get_height();
    return text->get_graphic()->bitmap->height();
  }
};

TEST_F(KtUITextTest, ShrinkingBeyondReachTakesEveryStepAndPutsTheSizeBack) {
  auto text = make<KtUIText>(0, 0, 0, std::string("Hello"), 12);
  text->resize(80, 2);
  EXPECT_EQ(text->get_size(), 12) << "no size is 2 pixels high";
  EXPECT_EQ(text->get_width(), 80);
  EXPECT_EQ(text->get_height(), 2);
}

TEST_F(KtUITextTest, GrowingAndShrinkingFitTheFontToTheHeight) {
  auto text = make<KtUIText>(0, 0, 0, std::string("Hello"), 8);
  const double small = bitmapHeight(text);
  text->resize(100, small * 2);
  EXPECT_GT(text->get_size(), 8);
  EXPECT_GE(bitmapHeight(text), small * 2) << "grows until the bitmap is at least that high";
  EXPECT_EQ(text->get_height(), small * 2);
  const int32_t grown = text->get_size();
  text->resize(100, bitmapHeight(text));
  EXPECT_EQ(text->get_size(), grown) << "an equal height changes no size";
  text->resize(100, small);
  EXPECT_LT(text->get_size(), grown);
  EXPECT_LE(bitmapHeight(text), small);
}

TEST_F(KtUITextTest, TheFitEndsOnTheSizeAndPixelsThatDrawingEverySizeGives) {
  // Drawn at each size in turn, a copy shows which size first reaches the height: the fit,
  // which measures its steps without drawing them, must end on that size and those pixels.
  struct Case {
    int32_t startSize;
    int32_t targetHeight;
  };
  for (const Case& c : std::vector<Case>{{8, 31}, {8, 60}, {30, 20}, {30, 9}}) {
    SCOPED_TRACE(::testing::Message() << c.startSize << " -> " << c.targetHeight);
    auto make_text = [&] {
      auto t = make<KtUIText>(0, 0, 200, std::string("Go now"), c.startSize);
      t->addFormat(make<kite::text::KtTextFormat>(0xFF0000u, true), 0, 2);
      return t;
    };
    auto fitted = make_text();
    auto drawn = make_text();
    const int32_t direction = c.targetHeight < bitmapHeight(drawn) ? -1 : 1;
    while ((c.targetHeight - bitmapHeight(drawn)) * direction > 0)
      drawn->set_size(drawn->get_size() + direction);
    fitted->resize(200, c.targetHeight);
    EXPECT_EQ(fitted->get_size(), drawn->get_size());
    auto a = fitted->get_graphic()->bitmap;
    auto b = drawn->get_graphic()->bitmap;
    ASSERT_EQ(a->height(), b->height());
    ASSERT_EQ(a->width(), b->width());
    int32_t differing = 0;
    for (int32_t y = 0; y < a->height(); ++y)
      for (int32_t x = 0; x < a->width(); ++x) differing += a->getPixel32(x, y) != b->getPixel32(x, y);
    EXPECT_EQ(differing, 0);
  }
}

// A text of a layout drawn larger than its design (1.8 pixels a point) resized to a box keeps
// the box's width for its lines: it took the width of the bitmap the design's fit left, 80 for
// a box of 129, and a centred count stood 24 pixels left of its block's middle.
TEST_F(KtUITextTest, AResizeInAScaledLayoutLaysTheLinesAcrossTheWidthGiven) {
  for (const double point : {1.0, 1.2, 1.8}) {
    SCOPED_TRACE(point);
    auto text = make<KtUIText>(0, 0, 80 * point, std::string("x4"), 12 * point);
    text->point = point;
    text->set_alignment(kite::text::KtTextAlign::CENTER);
    const double width = std::trunc(72 * point), height = std::trunc(24 * point);
    text->resize(width, height);
    EXPECT_DOUBLE_EQ(text->get_fieldWidth(), width);
    EXPECT_DOUBLE_EQ(text->get_width(), width);
    const auto line = text->textField->getLineMetrics(0);
    EXPECT_NEAR(line.x + line.width / 2, width / 2, 1) << "centred across the box";
  }
}

// In a layout's unit a text fitted to its design's box scaled takes the design's size times the
// unit, and its line box the design's times the unit, whether the box is the scaled one or cut
// to whole pixels below it: below a unit of 1 a window's pixel lost is more than a design's one
// (0.76: the 16-row box cut to 12 took 8 points for the design's 9), and 19.2 rows at 1.2 is
// the design's 16, not a hair over it that grew a point.
TEST_F(KtUITextTest, AFitInALayoutsUnitIsTheDesignsFitTimesTheUnit) {
  struct Box {
    const char* words;
    double startSize, height;
    bool cut;  // also cut to whole pixels: the design's size holds under that box
  };
  const Box boxes[] = {{"lvl 1", 9, 16, true}, {"Waves", 10, 17.6, false}, {"x0", 12, 24, true}};
  for (const Box& b : boxes) {
    auto design = make<KtUIText>(0, 0, 72, std::string(b.words), b.startSize);
    design->resize(72, b.height);
    const double size = design->get_size();
    const double line = design->textField->getLineMetrics(0).height;
    for (const double unit : {0.76, 0.84375, 1.2, 1.44, 1.75, 1.8, 2.4}) {
      for (const bool cut : {false, true}) {
        if (cut && !b.cut) continue;
        SCOPED_TRACE(::testing::Message() << b.words << " at " << unit << (cut ? " cut" : ""));
        auto text = make<KtUIText>(0, 0, 72 * unit, std::string(b.words), b.startSize * unit);
        text->point = unit;
        const double height = cut ? std::floor(b.height * unit) : b.height * unit;
        text->resize(std::trunc(72 * unit), height);
        EXPECT_NEAR(text->get_size(), size * unit, 1.0 / 64);
        EXPECT_NEAR(text->textField->getLineMetrics(0).height, line * unit,
                    std::max(2.0, line * unit / 8));
      }
    }
  }
}

TEST_F(KtUITextTest, GrowingNeverWrapsAFullField) {
  auto text = make<KtUIText>(0, 0, 120, std::string("Hello there"), 8);
  ASSERT_EQ(text->textField->get_numLines(), 1);
  text->resize(120, 500);
  EXPECT_EQ(text->textField->get_numLines(), 1) << "the wrapping step is taken back";
  EXPECT_GT(text->get_size(), 8);
  EXPECT_LT(bitmapHeight(text), 500) << "the wrap ended the search, not the height";
  const int32_t widest = text->get_size();
  text->set_size(widest + 1);
  text->get_height();
  EXPECT_GT(text->textField->get_numLines(), 1) << "one point more wraps";
}

TEST_F(KtUITextTest, MinimumHeightParamsAndClones) {
  auto text = make<KtUIText>(0, 0, 0, std::string("Hi"), 10);
  EXPECT_EQ(text->set_minimumHeight(0), 1);
  EXPECT_EQ(text->set_minimumHeight(20), 20);
  text->resize(40, 3);
  EXPECT_EQ(text->get_height(), 20) << "the minimum applies";
  text->name = "label";
  auto params = make<vellum::core::DynamicArray>();
  EXPECT_EQ(text->set_params(params), params);
  text->set_borderSize(3);
  auto copy = std::dynamic_pointer_cast<KtUIText>(text->clone());
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->name);
  EXPECT_FALSE(copy->params);
  EXPECT_EQ(copy->minimumHeight, 1);
  EXPECT_EQ(copy->text, "Hi");
  EXPECT_EQ(copy->get_size(), text->get_size());
  EXPECT_EQ(copy->borderSize, 3);
}

TEST_F(KtUITextTest, TextElement) {
  auto ui = make<KtUI>(XmlElement(), nullptr);
  auto plain = std::dynamic_pointer_cast<KtUIText>(ui->_loadText(xml("<text name='t'/>")));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->text, "");
  EXPECT_EQ(plain->get_size(), 8);
  EXPECT_EQ(plain->get_fieldWidth(), 100);
  ASSERT_TRUE(plain->_defaultFormat->color);
  EXPECT_EQ(*plain->_defaultFormat->color & 0xFFFFFFu, 0xFFFFFFu) << "white";
  EXPECT_FALSE(plain->params);
  struct Case {
    const char* element;
    double size;
  };
  for (const Case& c : std::vector<Case>{{"<text text='a' size='12.9'/>", 12.9},
                                         {"<text text='a' size='12.9' round='down'/>", 12},
                                         {"<text text='a' size='12.9' round='up'/>", 13},
                                         {"<text text='a' size='20' height='0'/>", 20},
                                         {"<text text='a' size='20' align=''/>", 20}}) {
    auto text = std::dynamic_pointer_cast<KtUIText>(ui->_loadText(xml(c.element)));
    EXPECT_EQ(text->get_size(), c.size) << c.element;
  }
  auto tall = std::dynamic_pointer_cast<KtUIText>(
      ui->_loadText(xml("<text text='Tall' height='40'><param type='int' value='1'/></text>")));
  EXPECT_GT(tall->get_size(), 8) << "a height fits the font size";
  EXPECT_EQ(tall->get_height(), 40);
  ASSERT_TRUE(tall->params);
  EXPECT_EQ(ui->_loadString(xml("<text/>"), "missing"), "");
  try {
    ui->_loadText(xml("<text input='1'/>"));
    FAIL();
  } catch (const vellum::core::Error& error) {
    EXPECT_EQ(error.message(),
              "KtUI._loadText(): <text> with input has been deprecated. Use <input_text> instead.");
  }
  ui->load(xml("<l><text name='hello' text='Hello' x='5'/></l>"));
  EXPECT_TRUE(std::dynamic_pointer_cast<KtUIText>(ui->getAsset("hello")));
}

TEST_F(KtUITextTest, TheTextSampleLoadsAndDraws) {
  std::ifstream in("assets/xml/ui/demo/text.xml");
  const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(sample.empty());
  addText("assets/xml/ui/demo/text.xml", sample);
  auto ui = make<KtUI>(XmlElement(), nullptr);
  ui->load(KtUI::readLayout("ui/demo/text"));
  EXPECT_FALSE(ui->failed);
  EXPECT_EQ(ui->currMode, "quiet");
  EXPECT_FALSE(ui->getAsset("hint")->visible);
  auto panel = std::dynamic_pointer_cast<KtUI>(ui->getAsset("panel"));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->getAsset("inner")->x, 14);
  EXPECT_EQ(ui->getAsset("one")->x, 10);
  EXPECT_EQ(ui->getAsset("three")->x + ui->getAsset("three")->get_width(), 230);
  KtG::get_state()->add(ui);
  if (KtG::mouse) KtG::mouse->set_visible(false);
  for (int i = 0; i < 2; ++i) frame(17);
  auto shot = make<vellum::display::BitmapData>(240, 110, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/kite/addons/ui/golden/layout-text.png"));
  ui->setMode("loud");
  EXPECT_TRUE(ui->getAsset("hint")->visible);
  EXPECT_EQ(std::dynamic_pointer_cast<KtUIText>(ui->getAsset("subtitle"))->text, "Loud mode");
}

}  // namespace
}  // namespace kite::addons::ui::testing
