/*
 * Checks the helpers that set up the debugger's text fields and pass its icons through.
 * createTextField makes a new field, while initTextField applies position and format to one the
 * caller already has and hands the same one back. A colour is given as ARGB and ends up in two
 * places, the field's alpha and the text format.
 */
#include "kite/system/debug/DebuggerUtil.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "kite/system/KtAssets.h"
#include "kite/system/debug/GraphicLog.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFieldAutoSize.h"
#include "vellum/text/TextFormat.h"

namespace {

using kite::system::debug::DebuggerUtil;
using vellum::core::make;
using vellum::text::TextField;

TEST(DebuggerUtilTest, CreateTextFieldWithTheDefaultsIsOpaqueWhiteTwelvePointDebuggerText) {
  auto field = DebuggerUtil::createTextField();
  EXPECT_EQ(field->get_x(), 0);
  EXPECT_EQ(field->get_y(), 0);
  EXPECT_EQ(field->get_alpha(), 1.0);
  EXPECT_FALSE(field->get_multiline());
  EXPECT_FALSE(field->get_wordWrap());
  EXPECT_TRUE(field->get_embedFonts());
  EXPECT_FALSE(field->get_selectable());
  EXPECT_EQ(field->get_autoSize(), vellum::text::TextFieldAutoSize::LEFT);
  auto format = field->get_defaultTextFormat();
  EXPECT_EQ(format->font, std::string(kite::system::KtAssets::FONT_DEBUGGER));
  EXPECT_EQ(format->font, "Kite Sans");
  EXPECT_EQ(format->size, 12.0);
  EXPECT_EQ(format->color, 0xFFFFFFu);
  EXPECT_FALSE(format->bold.has_value()) << "nothing else is set";
  EXPECT_FALSE(format->align.has_value());
  // The text comes out in the font: an auto-sized field grows with it.
  field->set_text("watch");
  // An auto-sized field gets its width from the measured text, so a font that could not be found
  // would show here.
  EXPECT_GT(field->get_width(), 10);
}

TEST(DebuggerUtilTest, TheColoursAlphaByteBecomesTheFieldsAlpha) {
  struct Case {
    uint32_t color;
    uint32_t rgb;
    double alpha;
  } cases[] = {
      {0x80FF0000u, 0xFF0000u, 128 / 255.0},  // red at about 0.502
      {0x0000FF00u, 0x00FF00u, 0.0},          // alpha 0: invisible
      {0xFF123456u, 0x123456u, 1.0},
  };
  // The top byte is divided by 255 and the lower 24 bits go to the format: 0x80FF0000 gives 128 /
  // 255, about 0.502, and 0xFF0000. Alpha 0 is taken literally and not as a missing alpha.
  for (const Case& c : cases) {
    auto field = DebuggerUtil::createTextField(3.5, -1, c.color, 9);
    EXPECT_NEAR(field->get_alpha(), c.alpha, 1e-12) << std::hex << c.color;
    EXPECT_EQ(field->get_defaultTextFormat()->color, c.rgb) << std::hex << c.color;
    EXPECT_EQ(field->get_defaultTextFormat()->size, 9.0);
    EXPECT_EQ(field->get_x(), 3.5);
    EXPECT_EQ(field->get_y(), -1);
  }
  EXPECT_NEAR(DebuggerUtil::createTextField(0, 0, 0x80FF0000u)->get_alpha(), 0.502, 0.001);
}

TEST(DebuggerUtilTest, InitTextFieldKeepsTheTextAndReturnsTheSameField) {
  auto field = make<TextField>();
  // The text is set before the call, so the test shows that formatting a filled field does not
  // clear it.
  field->set_text("kept");
  auto same = DebuggerUtil::initTextField(field, 4, 5);
  EXPECT_EQ(same, field);
  EXPECT_EQ(field->get_text(), "kept");
  EXPECT_EQ(field->get_x(), 4);
  EXPECT_EQ(field->get_defaultTextFormat()->font, "Kite Sans");
}

TEST(DebuggerUtilTest, FixSizeGivesTheSameBitmapUnchanged) {
  vellum::core::Ref<vellum::display::BitmapData> icon = make<kite::system::debug::GraphicLog>(0, 0);
  const uint32_t corner = icon->getPixel32(2, 1);
  // Compares the references, so a copy with equal pixels would fail.
  EXPECT_EQ(DebuggerUtil::fixSize(icon), icon);
  EXPECT_EQ(icon->getPixel32(2, 1), corner);
  // Null is passed through, so a caller without an icon needs no check of its own.
  EXPECT_EQ(DebuggerUtil::fixSize(nullptr), nullptr);
}

}  // namespace
