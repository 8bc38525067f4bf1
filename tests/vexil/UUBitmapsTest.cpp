#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vexil/UU.h"

using com::corvanta::vexil::UU;
using kite::text::KtText;
using kite::text::KtTextFormat;
using kite::text::KtTextFormatMarkerPair;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

Ref<KtTextFormatMarkerPair> rule(const std::string& marker, uint32_t rgb) {
  return make<KtTextFormatMarkerPair>(make<KtTextFormat>(kite::util::KtColor(0xFF000000u | rgb)),
                                      marker);
}

using Span = UU::MarkupSpan;

// ---- coloured text markup: the text half

struct MarkupCase {
  const char* input;
  std::vector<std::pair<const char*, uint32_t>> rules;
  const char* stripped;
  std::vector<Span> spans;
};

TEST(UUMarkupSpansTest, MarkersAreRemovedAndRunsCountedInTheStrippedText) {
  const std::vector<MarkupCase> cases = {
      {"Deals *10* damage", {{"*", 0xFF0000}}, "Deals 10 damage", {{6, 8, 0xFF0000}}},
      // Spans of the first rule come first; each marker moves what lies behind it.
      {"a*b+c+d*e", {{"+", 0x00FF00}, {"*", 0xFF0000}}, "abcde",
       {{2, 3, 0x00FF00}, {1, 4, 0xFF0000}}},
      // An open span keeps the end -1 and moves nothing.
      {"a+b+c*d", {{"+", 0x00FF00}, {"*", 0xFF0000}}, "abcd",
       {{1, 2, 0x00FF00}, {3, -1, 0xFF0000}}},
      // A two-character marker is removed but opens nothing.
      {"a##b##c", {{"##", 0x0000FF}}, "abc", {}},
      // Positions count characters, not bytes.
      {"\xC3\xA9t\xC3\xA9 @x@", {{"@", 0x00FF00}}, "\xC3\xA9t\xC3\xA9 x", {{4, 5, 0x00FF00}}},
      // A rule whose marker never occurs adds nothing.
      {"a*b*", {{"+", 0x00FF00}, {"*", 0xFF0000}}, "ab", {{1, 2, 0xFF0000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<Ref<KtTextFormatMarkerPair>> rules;
    for (const auto& [m, rgb] : c.rules) rules.push_back(rule(m, rgb));
    auto t = make<KtText>(0.0, 0.0, 0.0, std::string("old"), 12);
    EXPECT_EQ(UU::applyMarkupHackSub(t, c.input, rules), c.spans);
    EXPECT_EQ(t->text, c.stripped);
  }
}

TEST(UUMarkupSpansTest, NoRulesLeaveTheTextAsItWas) {
  auto t = make<KtText>(0.0, 0.0, 0.0, std::string("old"), 12);
  EXPECT_TRUE(UU::applyMarkupHackSub(t, "a*b*", {}).empty());
  EXPECT_EQ(t->text, "old");
  UU::applyMarkupHack(t, "a*b*", {});
  EXPECT_EQ(t->text, "old");
}

// ---- coloured text markup: the painting

class UUMarkupPaintTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    kite::KtG::renderBlit = true;
    kite::KtG::renderTile = false;
  }
  static Ref<KtText> text(const std::string& s, uint32_t color, double width = 0) {
    auto t = make<KtText>(0.0, 0.0, width, s, 16);
    t->set_color(color);
    t->get_width();
    return t;
  }
  // Counts the visible pixels inside the rectangle whose colour passes.
  template <typename F>
  static int32_t count(const BitmapData& b, const vellum::geom::Rectangle& r, F&& keep) {
    int32_t n = 0;
    for (int32_t y = int32_t(r.y); y < int32_t(r.y + r.height); ++y)
      for (int32_t x = int32_t(r.x); x < int32_t(r.x + r.width); ++x) {
        const uint32_t p = b.getPixel32(x, y);
        if ((p >> 24) > 0x80 && keep(p)) ++n;
      }
    return n;
  }
  static bool reddish(uint32_t p) {
    return ((p >> 16) & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
  }
  static bool whitish(uint32_t p) {
    return ((p >> 16) & 0xFF) > 0x80 && ((p >> 8) & 0xFF) > 0x80 && (p & 0xFF) > 0x80;
  }
  static bool bluish(uint32_t p) {
    return ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) > 0x80;
  }
};

TEST_F(UUMarkupPaintTest, OnlyTheMarkedCharactersTakeTheRuleColour) {
  for (uint32_t color : {0xFFFFFFu, 0x0000FFu}) {
    SCOPED_TRACE(color);
    auto t = text("", color);
    UU::applyMarkupHack(t, "MM*MM*MM", {rule("*", 0xFF0000)});
    EXPECT_EQ(t->text, "MMMMMM");
    const auto& px = *t->get_pixels();
    auto inside = *t->textField->getCharBoundaries(2);
    inside.width = t->textField->getCharBoundaries(3)->x + t->textField->getCharBoundaries(3)->width -
                   inside.x;
    auto before = *t->textField->getCharBoundaries(0);
    EXPECT_GT(count(px, inside, reddish), 10);
    EXPECT_EQ(count(px, before, reddish), 0);
    // The rest keeps the text's own colour, tint included.
    if (color == 0xFFFFFFu)
      EXPECT_GT(count(px, before, whitish), 10);
    else
      EXPECT_GT(count(px, before, bluish), 10);
  }
}

TEST_F(UUMarkupPaintTest, ARunInTheTextsOwnColourChangesNoPixel) {
  auto plain = text("MMMMMM", 0xFF0000u);
  auto expected = plain->get_pixels()->clone();
  auto t = text("", 0xFF0000u);
  UU::applyMarkupHack(t, "MM*MM*MM", {rule("*", 0xFF0000)});
  ASSERT_EQ(t->get_pixels()->width(), expected->width());
  int32_t diff = 0;
  for (int32_t y = 0; y < expected->height(); ++y)
    for (int32_t x = 0; x < expected->width(); ++x)
      diff += t->get_pixels()->getPixel32(x, y) != expected->getPixel32(x, y);
  EXPECT_EQ(diff, 0);
}

TEST_F(UUMarkupPaintTest, AWrappedRunIsColouredOnBothLines) {
  auto t = text("", 0xFFFFFFu, 60);
  UU::applyMarkupHack(t, "*MMMM MMMM*", {rule("*", 0xFF0000)});
  const auto first = *t->textField->getCharBoundaries(0);
  const auto second = *t->textField->getCharBoundaries(5);
  ASSERT_GT(second.y, first.y) << "the run should wrap";
  const auto& px = *t->get_pixels();
  EXPECT_GT(count(px, first, reddish), 5);
  EXPECT_GT(count(px, second, reddish), 5);
  EXPECT_EQ(count(px, px.rect(), whitish), 0);
}

}  // namespace
