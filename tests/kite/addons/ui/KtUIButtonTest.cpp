// The label button: its default label, label styles per pointer state, icons, style copies
// and clones; and the label style record.
#include "kite/addons/ui/KtUIButton.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/ButtonLabelStyle.h"
#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtAssets.h"
#include "kite/ui/KtButtonEvent.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"

namespace kite::addons::ui::testing {
namespace {

using kite::text::KtTextAlign;
using kite::text::KtTextBorderStyle;
using vellum::core::make;
using vellum::core::Ref;
using Style = Ref<ButtonLabelStyle>;

// Builds a style that carries a colour at most, with no font, alignment or border. Passing nullopt
// leaves the colour unset, which is not the same as passing 0, black.
Style colour(std::optional<uint32_t> c) {
  return make<ButtonLabelStyle>(nullptr, std::nullopt, c, nullptr);
}

// Drops the alpha byte, so that 0xFF445566 compares equal to 0x445566 and the tests need not care
// about opacity.
uint32_t rgb(const Ref<KtUIText>& t) { return t->color & 0xFFFFFFu; }

class KtUIButtonTest : public ButtonFixture {
 protected:
  // The button is added to ui at (100, 100). At its default size of 80x20 it covers x from 100 to
  // 180 and y from 100 to 120, so a click at (110, 110) hits it.
  Ref<KtUIButton> button(const char* text = "OK") {
    auto b = make<KtUIButton>(100.0, 100.0, std::string(text));
    ui->add(b);
    return b;
  }
};

TEST_F(KtUIButtonTest, TheDefaultLabelIsDarkGreySizeEightCentredAndAsWideAsTheButton) {
  auto b = button();
  ASSERT_TRUE(b->getLabel());
  EXPECT_EQ(b->label->text, "OK");
  EXPECT_EQ(rgb(b->label), KtUIButton::LABEL_COLOR);
  EXPECT_EQ(b->label->get_size(), 8);
  EXPECT_EQ(b->label->get_alignment(), KtTextAlign::CENTER);
  EXPECT_EQ(b->get_width(), 80);
  EXPECT_EQ(b->label->get_fieldWidth(), 80);
  b->resize(120, 24);
  EXPECT_EQ(b->label->get_fieldWidth(), 120);
  // Without a text there is no label at all. The label calls then return null, and a state handler
  // still has to change the status without touching a label.
  auto none = make<KtUIButton>();
  EXPECT_EQ(none->getLabel(), nullptr);
  EXPECT_EQ(none->setLabelFormat(), nullptr);
  none->forceStateHandler(std::string("over_button"));
  EXPECT_EQ(none->status, KtUIButton::HIGHLIGHT);
}

// Six different colours stand for the six combinations of state and toggle, so a wrong pick shows
// in the failure which style was taken instead. The out event has no style of its own and uses the
// up styles.
TEST_F(KtUIButtonTest, HandlersPickTheStyleOfTheirStateAndToggle) {
  struct Case {
    const char* name;
    const char* event;
    bool toggled;
    uint32_t expected;
  };
  // Styles: up 1, over 2, down 3, toggled 0x11, 0x22, 0x33.
  const std::vector<Case> cases = {
      {"over", "over_button", false, 2},         {"over toggled", "over_button", true, 0x22},
      {"down", "down_button", false, 3},         {"down toggled", "down_button", true, 0x33},
      {"out takes up", "out_button", false, 1},  {"out toggled", "out_button", true, 0x11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = button();
    b->has_toggle = true;
    b->up_style = colour(1u);
    b->over_style = colour(2u);
    b->down_style = colour(3u);
    b->up_toggle_style = colour(0x11u);
    b->over_toggle_style = colour(0x22u);
    b->down_toggle_style = colour(0x33u);
    b->set_toggled(c.toggled);
    b->forceStateHandler(std::string(c.event));
    EXPECT_EQ(rgb(b->label), c.expected);
    // Each pass places a new button on the same spot in ui, so the old one is removed before the
    // next is made.
    b->destroy();
  }
}

TEST_F(KtUIButtonTest, AStyleWithoutColourTurnsTheLabelBlackAndNoStyleChangesNothing) {
  auto b = button();
  b->label->set_color(0xABCDEFu);
  b->forceStateHandler(std::string("over_button"));
  EXPECT_EQ(rgb(b->label), 0xABCDEFu) << "no style";
  // A style that is present but has no colour sets the label to 0 when a handler applies it. This
  // differs from calling apply on such a style directly, which leaves the colour alone, as the
  // last test here shows.
  b->over_style = colour(std::nullopt);
  b->forceStateHandler(std::string("over_button"));
  EXPECT_EQ(rgb(b->label), 0u);
  // A style's border sets all four border properties and leaves font and size.
  auto border = make<BorderDef>(KtTextBorderStyle::OUTLINE, kite::util::KtColor(0xFF00FF00u), 2.0,
                                0.5);
  // No font is given, so the label's font and its size of 8 must come through unchanged while the
  // four border properties are replaced.
  b->down_style = make<ButtonLabelStyle>(nullptr, std::nullopt, 0x0000FFu, border);
  const std::string font = b->label->get_font();
  b->forceStateHandler(std::string("down_button"));
  EXPECT_EQ(b->label->borderStyle, KtTextBorderStyle::OUTLINE);
  EXPECT_EQ(b->label->borderColor, kite::util::KtColor(0xFF00FF00u));
  EXPECT_EQ(b->label->borderSize, 2);
  EXPECT_EQ(b->label->borderQuality, 0.5);
  EXPECT_EQ(b->label->get_font(), font);
  EXPECT_EQ(b->label->get_size(), 8);
}

TEST_F(KtUIButtonTest, AfterAClickTheLabelHasTheUpStyle) {
  auto b = button();
  b->up_style = colour(0x010101u);
  b->over_style = colour(0x020202u);
  // A real click through the pointer, not a forced handler, so the label goes through the whole
  // sequence and ends on the up colour rather than the over colour.
  click(110, 110);
  EXPECT_EQ(rgb(b->label), 0x010101u) << "though the pointer is still over it";
  // A toggle button shows the toggled style on pointer-over once toggled.
  auto t = button();
  t->has_toggle = true;
  t->over_style = colour(0x020202u);
  t->over_toggle_style = colour(0x202020u);
  t->forceStateHandler(std::string("over_button"));
  EXPECT_EQ(rgb(t->label), 0x020202u);
  // With has_toggle set, the click flips the toggled state, so the same over event now picks
  // 0x202020 where it picked 0x020202 before.
  t->forceStateHandler(std::string("click_button"));
  t->forceStateHandler(std::string("over_button"));
  EXPECT_EQ(rgb(t->label), 0x202020u);
}

TEST_F(KtUIButtonTest, IconsAreStampedIntoEveryFrameAtTheStatesLabelOffset) {
  auto iconBits = make<vellum::display::BitmapData>(4, 4, true, 0xFFFF0000u);
  auto icon = make<KtSprite>(0.0, 0.0, kite::system::KtGraphicAsset(iconBits));
  struct Case {
    bool toggle;
    bool centred;
    // The place of the icon's top left corner within a frame. Centred, a 4x4 icon on an 80x20
    // button lands at (80 - 4) / 2 = 38 and (20 - 4) / 2 = 8; otherwise the 5 and 3 passed to
    // addIcon are used as they are.
    int32_t x, y;
  };
  for (const Case& c : {Case{false, true, 38, 8}, Case{true, true, 38, 8},
                        Case{false, false, 5, 3}}) {
    SCOPED_TRACE(std::to_string(c.toggle) + " " + std::to_string(c.centred));
    auto b = button();
    // The last argument asks for the toggle layout, which cuts the graphic into 6 frames instead
    // of 3.
    if (c.toggle) b->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    const std::string base = b->graphic->key.value_or("");
    b->addIcon(icon, 5, 3, c.centred);
    // The icon's key is appended to the base key, so an equal button with the same icon asks for
    // the same key. That is why the second button below ends up with the very same graphic.
    EXPECT_EQ(b->graphic->key, base + ",icon:" + icon->graphic->key.value_or(""));
    auto pixels = b->get_pixels();
    ASSERT_EQ(b->numFrames, c.toggle ? 6 : 3);
    for (int32_t i = 0; i < b->numFrames; ++i) {
      // There are three label offsets but up to six frames, so frames 3 to 5 use the last offset.
      // Frames are stacked 20 pixels apart: frame 4 with a centred icon starts at 4 * 20 + 8 = 88
      // plus the y of offset 2.
      const int32_t k = std::min(i, 2);
      const int32_t top = i * 20 + c.y + static_cast<int32_t>(b->labelOffsets[k]->y);
      EXPECT_EQ(pixels->getPixel32(c.x, top), 0xFFFF0000u) << i;
      // The pixel just above must not be red, which pins the icon's upper edge; checking only the
      // pixel below would also pass for an icon stamped too high.
      EXPECT_NE(pixels->getPixel32(c.x, top - 1), 0xFFFF0000u) << i;
    }
    // Taking it off restores the pixels; a second button on the same base shares the icon.
    auto other = button();
    if (c.toggle) other->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
    other->addIcon(icon, 5, 3, c.centred);
    EXPECT_EQ(other->graphic, b->graphic);
    b->removeIcon();
    // The bitmap was fetched before the removal and is not fetched again, so this expects the
    // pixels to be restored in place in the graphic.
    EXPECT_NE(pixels->getPixel32(c.x, c.y), 0xFFFF0000u);
    b->destroy();
    other->destroy();
  }
  auto plain = button();
  auto before = plain->get_pixels()->getPixel32(40, 10);
  // Removing an icon that was never added must leave the picture alone; (40, 10) is the middle of
  // the button, where a centred icon would sit.
  plain->removeIcon();
  EXPECT_EQ(plain->get_pixels()->getPixel32(40, 10), before);
}

TEST_F(KtUIButtonTest, CopiedStylesShareTheStylesAndTakeTheLabelFormat) {
  auto source = button();
  source->over_style = colour(5u);
  source->label->setFormat(std::nullopt, 12, kite::util::KtColor(0xFF00FF00u), true,
                           KtTextAlign::RIGHT, KtTextBorderStyle::OUTLINE,
                           kite::util::KtColor(0xFFFF0000u));
  // Set after setFormat so that the source's border size differs from the one setFormat leaves.
  // The copy ends with 1, so this value is not carried over.
  source->label->set_borderSize(3);
  auto copy = button("other");
  copy->copyStyle(source);
  // The style is shared by pointer, not duplicated: a later change to the style object shows in
  // both buttons.
  EXPECT_EQ(copy->over_style, source->over_style);
  EXPECT_EQ(copy->label->get_size(), 12);
  EXPECT_EQ(rgb(copy->label), 0x00FF00u);
  EXPECT_EQ(copy->label->get_alignment(), KtTextAlign::RIGHT);
  EXPECT_EQ(copy->label->borderStyle, KtTextBorderStyle::OUTLINE);
  EXPECT_EQ(copy->label->borderColor, kite::util::KtColor(0xFFFF0000u));
  EXPECT_EQ(copy->label->borderSize, 1) << "from setFormat";
  EXPECT_EQ(copy->label->get_font(), kite::system::KtAssets::FONT_DEFAULT);
  // A label on another font passes through its font definition: the font comes along.
  source->label->set_font(U::font("georgia"));
  // Guards the next check: if the lookup gave the default font, the copy would already match and
  // the comparison would prove nothing.
  ASSERT_NE(source->label->get_font(), kite::system::KtAssets::FONT_DEFAULT);
  copy->copyStyle(source);
  EXPECT_EQ(copy->label->get_font(), source->label->get_font());
  EXPECT_EQ(copy->label->get_size(), 12);
  EXPECT_EQ(copy->label->borderStyle, KtTextBorderStyle::OUTLINE);
  EXPECT_EQ(copy->label->text, "other");
}

TEST_F(KtUIButtonTest, AClonePutsTheSameButtonAtTheOrigin) {
  int clicks = 0;
  auto b = make<KtUIButton>(100.0, 50.0, std::string("Go"),
                            vellum::core::Callable<void()>([&clicks] { ++clicks; }));
  // Resized away from the default 80x20 so that the clone's width of 100 can only come from the
  // source.
  b->resize(100, 30);
  b->down_style = colour(7u);
  auto copy = std::dynamic_pointer_cast<KtUIButton>(b->clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->x, 0);
  EXPECT_EQ(copy->y, 0);
  EXPECT_EQ(copy->label->text, "Go");
  EXPECT_EQ(copy->graphic, b->graphic);
  EXPECT_EQ(copy->get_width(), 100);
  EXPECT_EQ(copy->down_style, b->down_style);
  // The click handler is carried over as well: forcing a click on the clone raises the counter
  // captured by the source's callback.
  copy->forceStateHandler(std::string("click_button"));
  EXPECT_EQ(clicks, 1);
  auto unlabelled = std::dynamic_pointer_cast<KtUIButton>(make<KtUIButton>()->clone());
  EXPECT_EQ(unlabelled->label, nullptr);
}

TEST(ButtonLabelStyle, AppliesFontBorderColourThenAlignment) {
  // This test has no fixture, so it resets the shared state itself, here before the first text is
  // made and once more at the end for the tests that follow.
  kite::testing::GameFixture::resetHub();
  // Each block takes a new text with size 10, colour 0x445566 and left alignment, so whatever a
  // style leaves alone can be recognised by these values.
  auto text = [] {
    auto t = make<KtUIText>(0.0, 0.0, 80.0, std::string("t"));
    t->setFormat(std::nullopt, 10, kite::util::KtColor(0xFF445566u), true, KtTextAlign::LEFT);
    return t;
  };
  {
    auto t = text();
    make<ButtonLabelStyle>()->apply(t);
    EXPECT_EQ(rgb(t), 0x445566u);
    EXPECT_EQ(t->get_size(), 10);
    EXPECT_EQ(t->get_alignment(), KtTextAlign::LEFT);
  }
  {
    auto t = text();
    colour(0u)->apply(t);
    EXPECT_EQ(rgb(t), 0u) << "0 is black";
    EXPECT_EQ(t->get_size(), 10);
  }
  {
    auto t = text();
    auto font = FontDef::copyFromKtText(text());
    // The font's colour and alignment are set to disagree with the style's. The result shows the
    // order: the font goes first and its size 14 stays, then the style's own blue and right
    // alignment replace the font's red and centre.
    font->format->color = 0xFF0000u;
    font->format->align = vellum::text::TextFormatAlign::CENTER;
    font->set_size(14);
    make<ButtonLabelStyle>(font, KtTextAlign::RIGHT, 0x0000FFu)->apply(t);
    EXPECT_EQ(rgb(t), 0x0000FFu) << "the style's colour wins over the font's";
    EXPECT_EQ(t->get_alignment(), KtTextAlign::RIGHT);
    EXPECT_EQ(t->get_size(), 14);
  }
  {
    auto t = text();
    auto border = make<BorderDef>(KtTextBorderStyle::SHADOW, kite::util::KtColor(0xFF010203u),
                                  2.0, 2.0);
    make<ButtonLabelStyle>(nullptr, std::nullopt, std::nullopt, border)->apply(t);
    EXPECT_EQ(t->borderStyle, KtTextBorderStyle::SHADOW);
    EXPECT_EQ(t->borderSize, 2);
    EXPECT_EQ(t->get_size(), 10);
    EXPECT_EQ(rgb(t), 0x445566u);
  }
  kite::testing::GameFixture::resetHub();
}

}  // namespace
}  // namespace kite::addons::ui::testing
