// Text borders read from layout attributes and applied to engine texts.
#include "kite/addons/ui/BorderDef.h"

#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/text/KtText.h"

namespace kite::addons::ui {
namespace {

using kite::text::KtTextBorderStyle;
using vellum::core::make;
using vellum::xml::XmlElement;

// Splices the attributes into a lone text element, so the cases write them just as a layout would;
// an empty string gives an element with no attributes.
vellum::core::Ref<BorderDef> read(const std::string& attributes) {
  return BorderDef::fromXML(XmlElement::parse("<text " + attributes + "/>", "test").firstElement());
}

using BorderDefTest = kite::testing::GameFixture;

// The border attribute decides first: with border='none' the shadow colour is ignored and the
// result is NONE with colour 0. Style words match by exact case, so 'Shadow' gives NONE, yet
// border_color is still read. Without border, the shorthand attributes give style and colour at
// once, shadow before outline.
TEST_F(BorderDefTest, FromAttributes) {
  struct Case {
    const char* attributes;
    KtTextBorderStyle style;
    uint32_t color;
  };
  const Case cases[] = {
      {"", KtTextBorderStyle::NONE, 0},
      {"border='shadow' border_color='#ff0000'", KtTextBorderStyle::SHADOW, 0xFFFF0000u},
      {"border='outline'", KtTextBorderStyle::OUTLINE, 0},
      {"border='outline_fast' border_color='0x80000000'", KtTextBorderStyle::OUTLINE_FAST,
       0x80000000u},
      {"border='Shadow' border_color='red'", KtTextBorderStyle::NONE, 0xFFFF0000u},
      {"border='OUTLINE'", KtTextBorderStyle::NONE, 0},
      {"border='none' shadow='#00ff00'", KtTextBorderStyle::NONE, 0},
      {"border='false'", KtTextBorderStyle::NONE, 0},
      {"shadow='#00ff00'", KtTextBorderStyle::SHADOW, 0xFF00FF00u},
      {"shadow='FALSE' outline='#0000ff'", KtTextBorderStyle::OUTLINE, 0xFF0000FFu},
      {"outline_fast='FALSE'", KtTextBorderStyle::OUTLINE_FAST, 0},  // tested as written
      {"outline_fast='none'", KtTextBorderStyle::NONE, 0},
      {"shadow='#111111' outline='#222222'", KtTextBorderStyle::SHADOW, 0xFF111111u},
      {"outline='not a colour'", KtTextBorderStyle::OUTLINE, 0},
  };
  for (const Case& c : cases) {
    auto def = read(c.attributes);
    EXPECT_EQ(def->style, c.style) << c.attributes;
    EXPECT_EQ(static_cast<uint32_t>(def->color), c.color) << c.attributes;
  }
}

// An element without border_quality gets 0 while the constructor's default is 1, so a border built
// in code and one read from a layout are not interchangeable.
TEST_F(BorderDefTest, SizeAndQualityDefaultsDifferFromTheConstructor) {
  auto fromXml = read("");
  EXPECT_EQ(fromXml->size, 1);
  EXPECT_EQ(fromXml->quality, 0);
  auto made = make<BorderDef>(KtTextBorderStyle::NONE, kite::util::KtColor(0u));
  EXPECT_EQ(made->size, 1);
  EXPECT_EQ(made->quality, 1);
  auto sized = read("border='outline' border_size='2.5' border_quality='0.5'");
  EXPECT_EQ(sized->size, 2.5);
  EXPECT_EQ(sized->quality, 0.5);
  // An unreadable border_color throws, whereas an unreadable shorthand colour such as outline='not
  // a colour' keeps its style and gives colour 0.
  EXPECT_THROW(read("border_color='nope'"), vellum::core::Error);
}

TEST_F(BorderDefTest, ApplySetsAllFourAndReturnsTheText) {
  start();
  auto text = make<kite::text::KtText>(0, 0, 0, std::string("x"));
  auto def = make<BorderDef>(KtTextBorderStyle::OUTLINE, kite::util::KtColor(0xFF123456u), 3, 0.5);
  EXPECT_EQ(def->apply(text), text);
  EXPECT_EQ(text->borderStyle, KtTextBorderStyle::OUTLINE);
  EXPECT_EQ(static_cast<uint32_t>(text->borderColor), 0xFF123456u);
  EXPECT_EQ(text->borderSize, 3);
  EXPECT_EQ(text->borderQuality, 0.5);
  // The copy is changed after cloning to show that it is an object of its own: the original's size
  // stays 3.
  auto copy = def->clone();
  copy->size = 9;
  EXPECT_EQ(def->size, 3);
  EXPECT_EQ(copy->style, def->style);
}

}  // namespace
}  // namespace kite::addons::ui
