/*
 * Checks a colour held as one 32-bit ARGB integer: its channels, its text forms, its conversions
 * to and from HSB, HSL and CMYK, and the blends, gradients and harmonies built on them. Most tests
 * are tables that pair a computed colour with the expected hexadecimal value, and ColorPrinting.h
 * makes a failure show both as hexadecimal. The values also pin down how numbers become channels:
 * constructors round, interpolation truncates, and excess values are clamped instead of wrapping
 * into a neighbouring channel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "kite/util/ColorPrinting.h"
#include "kite/util/KtColor.h"

using kite::util::KtColor;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Takes an unsigned value so that colours with the top alpha bit set can be written as plain
// literals.
KtColor c(uint32_t v) {
  return KtColor(v);
}

}  // namespace

// ---- The value and its channels ----

TEST(KtColorTest, IsThePlainIntegerWithUnsignedChannels) {
  static_assert(sizeof(KtColor) == 4);
  KtColor color = c(0x80FF1020);
  // The stored integer is signed, so this colour is negative, yet its alpha below must read as 128
  // and not as a negative number.
  EXPECT_EQ(color.getThis(), static_cast<int32_t>(0x80FF1020u));
  EXPECT_EQ(KtColor::fromInt(color.getThis()), color);
  EXPECT_EQ(KtColor::_new(), KtColor::TRANSPARENT);
  EXPECT_EQ(color.get_alpha(), 0x80);
  EXPECT_EQ(color.get_red(), 0xFF);
  EXPECT_EQ(color.get_green(), 0x10);
  EXPECT_EQ(color.get_blue(), 0x20);
  EXPECT_EQ(c(0xFF000000).get_alpha(), 255);
  EXPECT_DOUBLE_EQ(c(0x80000000).get_alphaFloat(), 128 / 255.0);
  EXPECT_EQ(c(0x80FF0000).to24Bit(), c(0x00FF0000));
}

TEST(KtColorTest, NamedColoursAndLookup) {
  const std::pair<const char*, uint32_t> named[] = {
      {"TRANSPARENT", 0x00000000}, {"WHITE", 0xFFFFFFFF},   {"GRAY", 0xFF808080},
      {"BLACK", 0xFF000000},       {"GREEN", 0xFF008000},   {"LIME", 0xFF00FF00},
      {"YELLOW", 0xFFFFFF00},      {"ORANGE", 0xFFFFA500},  {"RED", 0xFFFF0000},
      {"PURPLE", 0xFF800080},      {"BLUE", 0xFF0000FF},    {"BROWN", 0xFF8B4513},
      {"PINK", 0xFFFFC0CB},        {"MAGENTA", 0xFFFF00FF}, {"CYAN", 0xFF00FFFF}};
  const auto& lookup = KtColor::colorLookup();
  // The exact count catches an entry that is in the lookup but not in this table.
  EXPECT_EQ(lookup.size(), 15u);
  for (const auto& [name, value] : named) EXPECT_EQ(lookup.at(name), c(value)) << name;
  // GREEN is the half-bright one; full green is called LIME.
  EXPECT_EQ(KtColor::GREEN, c(0xFF008000));
  EXPECT_EQ(KtColor::LIME, c(0xFF00FF00));
}

TEST(KtColorTest, FromString) {
  struct Case {
    const char* text;
    std::optional<uint32_t> expected;
  };
  // A text is either a name in any letter case or one prefix, # or 0x, with exactly six or eight
  // digits; blanks around it are dropped. Six digits get alpha FF. Three, four, seven or ten
  // digits are refused, so the short web form #F00 is not a colour here.
  const Case cases[] = {
      {"#FF0000", 0xFFFF0000},
      {"0xFF0000", 0xFFFF0000},
      {"0x80ff0000", 0x80FF0000},
      {"0X80FF0000", 0x80FF0000},
      {"#00000000", 0x00000000},
      {"  #00ff00\t\n", 0xFF00FF00},
      {"\v\f#abcdef\r", 0xFFABCDEF},
      {"red", 0xFFFF0000},
      {"Red", 0xFFFF0000},
      {" RED ", 0xFFFF0000},
      {"transparent", 0x00000000},
      {"bRoWn", 0xFF8B4513},
      {"#F00", std::nullopt},
      {"#F00F", std::nullopt},
      {"FF0000", std::nullopt},
      {"#FF00000", std::nullopt},
      {"0x12345678AB", std::nullopt},
      {"#GG0000", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"grey", std::nullopt},
      {"light blue", std::nullopt},
      {"#FF0000 x", std::nullopt},
      {"##FF0000", std::nullopt},
      {"0x#FF0000", std::nullopt},
      {"#FF0000\n#00FF00", std::nullopt},  // one colour, not one per line
      {"r\xC3\xA9"
       "d",
       std::nullopt},
  };
  for (const auto& tc : cases) {
    auto got = KtColor::fromString(tc.text);
    if (tc.expected) {
      // Stops the test before an empty result is dereferenced on the next line.
      ASSERT_TRUE(got.has_value()) << '"' << tc.text << '"';
      EXPECT_EQ(*got, c(*tc.expected)) << '"' << tc.text << '"';
    } else {
      EXPECT_FALSE(got.has_value()) << '"' << tc.text << '"';
    }
  }
}

TEST(KtColorTest, FromRGBClampsIntegersAndRoundsFractions) {
  struct Case {
    KtColor got;
    uint32_t expected;
  };
  // Integers are clamped, so 300 becomes 255 and -5 becomes 0. Fractions are scaled by 255 and
  // rounded: 0.5 gives 127.5 and then 128, or 0x80. NaN counts as 0. In the last case 16843009 *
  // 255 is 4294967295, which a wrapping 32-bit cast would turn into -1 and so into 0 instead of
  // 255.
  const Case cases[] = {
      {KtColor::fromRGB(300, -5, 128), 0xFFFF0080},
      {KtColor::fromRGB(1, 2, 3, 0), 0x00010203},
      {KtColor::fromRGB(1, 2, 3, 999), 0xFF010203},
      {KtColor::fromRGBFloat(0.5, 0.5, 0.5), 0xFF808080},
      {KtColor::fromRGBFloat(1.5, -0.1, 0.2), 0xFFFF0033},
      {KtColor::fromRGBFloat(NaN, 1, 0, NaN), 0x0000FF00},
      // Far outside 0..1 a 32-bit cast would wrap; these clamp like any other excess.
      {KtColor::fromRGBFloat(1e10, -1e10, INF, -INF), 0x00FF00FF},
      {KtColor::fromRGBFloat(16843009.0, 0, 0), 0xFFFF0000},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, c(cases[i].expected)) << "case " << i;
  EXPECT_EQ(KtColor::boundChannel(256), 255);
  EXPECT_EQ(KtColor::boundChannel(-1), 0);
  EXPECT_EQ(KtColor::boundChannel(17), 17);
}

TEST(KtColorTest, SettersChangeOneChannelAndReturnTheGivenValue) {
  KtColor color = c(0xFF000000);
  EXPECT_DOUBLE_EQ(color.set_redFloat(0.5), 0.5);
  EXPECT_EQ(color, c(0xFF800000));
  // The setter returns its argument as given, while the stored channel is clamped to 255.
  EXPECT_EQ(color.set_red(300), 300);
  EXPECT_EQ(color, c(0xFFFF0000));
  EXPECT_EQ(color.set_alpha(-3), -3);
  EXPECT_EQ(color, c(0x00FF0000));
  color.set_green(0x12);
  color.set_blue(0x34);
  EXPECT_EQ(color, c(0x00FF1234));
  color.set_alphaFloat(2.0);
  color.set_greenFloat(NaN);
  color.set_blueFloat(1 / 255.0);
  // Alpha 2.0 is clamped to FF, red is untouched, NaN makes green 0, and 1/255 makes blue exactly
  // 1.
  EXPECT_EQ(color, c(0xFFFF0001));

  KtColor replaced = c(0x12345678);
  // The omitted alpha defaults to full, so the old 0x12 is overwritten and not kept.
  EXPECT_EQ(replaced.setRGB(1, 2, 3), c(0xFF010203));
  EXPECT_EQ(replaced, c(0xFF010203));
  EXPECT_EQ(replaced.setRGBFloat(0, 0, 1, 0), c(0x000000FF));
}

TEST(KtColorTest, HexadecimalTexts) {
  KtColor color = c(0x80FF0000);
  EXPECT_EQ(color.toHexString(), "0x80FF0000");
  // The first flag chooses the alpha digits and the second the 0x prefix.
  EXPECT_EQ(color.toHexString(false), "0xFF0000");
  EXPECT_EQ(color.toHexString(true, false), "80FF0000");
  EXPECT_EQ(color.toHexString(false, false), "FF0000");
  EXPECT_EQ(color.toWebString(), "#FF0000");
  // Leading zeros are kept, as fromString needs a fixed number of digits.
  EXPECT_EQ(c(0x0A0B0C0D).toHexString(), "0x0A0B0C0D");
  EXPECT_EQ(c(0xFFABCDEF).toWebString(), "#ABCDEF");
  // Printing and parsing agree.
  EXPECT_EQ(KtColor::fromString(c(0x01FEDCBA).toHexString()), c(0x01FEDCBA));
}

// ---- Colour spaces and colour maths ----

TEST(KtColorTest, DerivedComponents) {
  KtColor orange = KtColor::ORANGE;
  // Computed as atan2(sqrt(3) * (g - b), 2r - g - b). For 255, 165, 0 that is atan2(285.8, 345),
  // about 39.64 degrees; the usual six-sector formula gives 60 * 165 / 255 = 38.82.
  EXPECT_NEAR(orange.get_hue(), 39.6374, 1e-4);  // the circular hue, not 38.82
  EXPECT_DOUBLE_EQ(orange.get_saturation(), 1);
  EXPECT_DOUBLE_EQ(orange.get_brightness(), 1);
  EXPECT_DOUBLE_EQ(orange.get_lightness(), 0.5);
  EXPECT_DOUBLE_EQ(orange.maxColor(), 1);
  EXPECT_DOUBLE_EQ(orange.minColor(), 0);

  struct HueCase {
    uint32_t color;
    double hue;
  };
  // Greys, white and black have no hue of their own and report 0.
  const HueCase hues[] = {{0xFFFF0000, 0},   {0xFF00FF00, 120}, {0xFF0000FF, 240},
                          {0xFF00FFFF, 180}, {0xFFFF00FF, 300}, {0xFF808080, 0},
                          {0xFFFFFFFF, 0},   {0xFF000000, 0}};
  for (const auto& h : hues) EXPECT_NEAR(c(h.color).get_hue(), h.hue, 1e-9) << std::hex << h.color;

  KtColor black = KtColor::BLACK;
  // For black, dividing by the brightness, or by 1 - black for the inks, would be 0 / 0, so these
  // components must come out as plain zeros.
  EXPECT_EQ(black.get_saturation(), 0);
  EXPECT_EQ(black.get_black(), 1);
  EXPECT_EQ(black.get_cyan(), 0);
  EXPECT_EQ(black.get_magenta(), 0);
  EXPECT_EQ(black.get_yellow(), 0);
  KtColor red = KtColor::RED;
  EXPECT_DOUBLE_EQ(red.get_cyan(), 0);
  EXPECT_DOUBLE_EQ(red.get_magenta(), 1);
  EXPECT_DOUBLE_EQ(red.get_yellow(), 1);
  EXPECT_DOUBLE_EQ(red.get_black(), 0);
}

TEST(KtColorTest, ConstructorsFromColourSpaces) {
  struct Case {
    KtColor got;
    uint32_t expected;
  };
  // Channels are rounded as in fromRGBFloat: brightness 0.5 gives 0x80. The hue -1e-14 is a trap,
  // because adding 360 to it rounds to exactly 360, which must still count as red. A hue of NaN or
  // infinity fits no sector, so the new colour stays at its initial 0, alpha included.
  const Case cases[] = {
      {KtColor::fromHSB(0, 1, 1), 0xFFFF0000},
      {KtColor::fromHSB(120, 1, 1), 0xFF00FF00},
      {KtColor::fromHSB(240, 1, 0.5), 0xFF000080},
      {KtColor::fromHSB(360, 1, 1), 0xFFFF0000},
      {KtColor::fromHSB(30, 1, 1, 0.5), 0x80FF8000},
      {KtColor::fromHSB(0, 0, 0.5), 0xFF808080},
      {KtColor::fromHSL(0, 1, 0.5), 0xFFFF0000},
      {KtColor::fromHSL(120, 1, 0.25), 0xFF008000},
      {KtColor::fromHSL(240, 0, 1), 0xFFFFFFFF},
      {KtColor::fromCMYK(0, 1, 1, 0), 0xFFFF0000},
      {KtColor::fromCMYK(0, 0, 0, 0.5), 0xFF808080},
      {KtColor::fromCMYK(0, 0, 0, 1, 0), 0x00000000},
      // Hues below 0 go round the circle: -30 is 330, -360 is 0.
      {KtColor::fromHSB(-30, 1, 1), 0xFFFF0080},
      {KtColor::fromHSB(-360, 1, 1), 0xFFFF0000},
      {KtColor::fromHSB(-1e-14, 1, 1), 0xFFFF0000},
      {KtColor::fromHSB(330 + 720, 1, 1), 0xFFFF0080},
      // A hue that is not a number leaves the starting colour.
      {KtColor::fromHSB(NaN, 1, 1), 0x00000000},
      {KtColor::fromHSB(INF, 1, 1), 0x00000000},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, c(cases[i].expected)) << "case " << i;

  // On an existing colour the same rule keeps the whole old value; even the alpha passed along is
  // not applied.
  KtColor kept = c(0x11223344);
  kept.setHSB(NaN, 1, 1, 1);
  EXPECT_EQ(kept, c(0x11223344));
}

TEST(KtColorTest, ComponentSettersKeepTheOtherComponents) {
  KtColor black = KtColor::BLACK;
  // Black has saturation 0, so raising its brightness gives a grey.
  EXPECT_DOUBLE_EQ(black.set_brightness(0.5), 0.5);
  EXPECT_EQ(black, c(0xFF808080));
  black = KtColor::BLACK;
  black.set_black(0.25);
  // 0.75 * 255 is 191.25, which rounds to 191, or 0xBF.
  EXPECT_EQ(black, c(0xFFBFBFBF));

  KtColor red = c(0x80FF0000);
  red.set_hue(120);
  EXPECT_EQ(red, c(0x8000FF00));  // alpha kept
  // Saturation goes to 0 while brightness stays 1, so green turns white.
  red.set_saturation(0);
  EXPECT_EQ(red, c(0x80FFFFFF));

  KtColor cyan = KtColor::WHITE;
  // The steps build on each other: full cyan removes red, magenta then removes green, and yellow
  // removes the remaining blue.
  cyan.set_cyan(1);
  EXPECT_EQ(cyan, c(0xFF00FFFF));
  cyan.set_magenta(1);
  EXPECT_EQ(cyan, c(0xFF0000FF));
  cyan.set_yellow(1);
  EXPECT_EQ(cyan, c(0xFF000000));

  // The HSL step receives the HSB saturation, so this is no round trip.
  KtColor pinkish = c(0xFFFF8080);
  // Hue 0, lightness about 0.751 and the HSB saturation 0.498 give a spread of 0.248 around the
  // lightness: 0.875 is 0xDF and 0.627 is 0xA0. The HSL saturation of this colour would be 1.
  pinkish.set_lightness(pinkish.get_lightness());
  EXPECT_EQ(pinkish, c(0xFFDFA0A0));
}

TEST(KtColorTest, BlendsAndAdjustments) {
  struct Case {
    KtColor got;
    uint32_t expected;
  };
  // The default factor is 0.2. Darkening scales the lightness, so red goes from 0.5 to 0.4 and its
  // channel to 204, or 0xCC; lightening moves it a fifth of the way to 1. Factors outside 0..1 are
  // clamped. These two and the inversion keep alpha, while multiply, add and subtract return
  // opaque colours whatever their inputs. Multiply divides by 255: 128 * 128 / 255 is 64, or 0x40.
  const Case cases[] = {
      {KtColor::BLACK.getLightened(), 0xFF333333},
      {KtColor::RED.getDarkened(), 0xFFCC0000},
      {KtColor::RED.getLightened(), 0xFFFF3333},
      {KtColor::RED.getDarkened(5), 0xFF000000},
      {KtColor::RED.getDarkened(-5), 0xFFFF0000},
      {KtColor::RED.getLightened(1), 0xFFFFFFFF},
      {c(0x40FF0000).getDarkened(), 0x40CC0000},
      {c(0x80FF0000).getInverted(), 0x8000FFFF},
      {KtColor::multiply(c(0xFF808080), c(0xFF808080)), 0xFF404040},
      {KtColor::multiply(c(0x00808080), c(0x10808080)), 0xFF404040},
      {KtColor::add(c(0xFF808080), c(0xFF808080)), 0xFFFFFFFF},
      {KtColor::add(c(0x00010203), c(0x00010101)), 0xFF020304},
      {KtColor::subtract(c(0xFF805030), c(0xFF204010)), 0xFF601020},
      {KtColor::subtract(c(0x00100000), c(0x00200000)), 0xFF000000},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, c(cases[i].expected)) << "case " << i;
}

TEST(KtColorTest, InterpolateAndGradient) {
  struct Case {
    uint32_t from, to;
    double factor;
    uint32_t expected;
  };
  // Alpha is blended like the other channels: in the fourth case a quarter of 255 is 63.75, cut to
  // 0x3F, and red falls to 191.25, cut to 0xBF. A factor of 2 doubles the distance, 0x40 + 2 *
  // 0x40 = 0xC0.
  const Case cases[] = {
      {0xFF000000, 0xFFFFFFFF, 0.5, 0xFF7F7F7F},  // 127.5 truncates
      {0xFF000000, 0xFFFFFFFF, 0, 0xFF000000},
      {0xFF000000, 0xFFFFFFFF, 1, 0xFFFFFFFF},
      {0x00FF0000, 0xFF0000FF, 0.25, 0x3FBF003F},
      {0xFF404040, 0xFF808080, 2, 0xFFC0C0C0},     // extrapolates
      {0xFF404040, 0xFF808080, -2, 0xFF000000},    // and clamps
      {0xFF404040, 0xFF808080, 1e12, 0xFFFFFFFF},  // far out, still clamped
      {0xFF404040, 0xFF808080, NaN, 0x00000000},
  };
  for (const auto& tc : cases)
    EXPECT_EQ(KtColor::interpolate(c(tc.from), c(tc.to), tc.factor), c(tc.expected))
        << "factor " << tc.factor;
  // The factor defaults to 0.5.
  EXPECT_EQ(KtColor::interpolate(KtColor::BLACK, KtColor::WHITE), c(0xFF7F7F7F));

  using List = std::vector<KtColor>;
  // Step i of n uses the ratio i / (n - 1), here 0, 0.5 and 1, so both end colours are included.
  EXPECT_EQ(KtColor::gradient(KtColor::BLACK, KtColor::WHITE, 3),
            (List{c(0xFF000000), c(0xFF7F7F7F), c(0xFFFFFFFF)}));
  EXPECT_TRUE(KtColor::gradient(KtColor::BLACK, KtColor::WHITE, 0).empty());
  EXPECT_TRUE(KtColor::gradient(KtColor::BLACK, KtColor::WHITE, -4).empty());
  // One step is the start colour (the ratio would be 0 / 0).
  EXPECT_EQ(KtColor::gradient(KtColor::RED, KtColor::BLUE, 1), List{KtColor::RED});
  auto squared = [](double t) { return t * t; };
  // The easing function reshapes the ratio before blending: 0.5 becomes 0.25, and a quarter of 100
  // is 25, or 0x19.
  EXPECT_EQ(KtColor::gradient(KtColor::BLACK, c(0xFF646464), 3, squared),
            (List{c(0xFF000000), c(0xFF191919), c(0xFF646464)}));
}

TEST(KtColorTest, Harmonies) {
  // The hue turns by 180 degrees while brightness is kept, so a half-bright red gives a
  // half-bright cyan.
  EXPECT_EQ(c(0xFF800000).getComplementHarmony(), c(0xFF008080));
  EXPECT_EQ(c(0x80FF0000).getComplementHarmony(), c(0x8000FFFF));

  // The default threshold is 30 degrees; the warmer colour lies below the original hue and the
  // colder one above it.
  auto analogous = KtColor::RED.getAnalogousHarmony();
  EXPECT_EQ(analogous.original, KtColor::RED);
  EXPECT_EQ(analogous.warmer, c(0xFFFF0080));  // hue 330
  EXPECT_EQ(analogous.colder, c(0xFFFF8000));  // hue 30

  // The same 30 degrees are counted from the opposite hue, 180, here.
  auto split = KtColor::RED.getSplitComplementHarmony();
  EXPECT_EQ(split.original, KtColor::RED);
  EXPECT_EQ(split.warmer, c(0xFF00FF80));  // hue 150
  EXPECT_EQ(split.colder, c(0xFF0080FF));  // hue 210

  auto triadic = KtColor::RED.getTriadicHarmony();
  EXPECT_EQ(triadic.color1, KtColor::RED);
  EXPECT_EQ(triadic.color2, KtColor::LIME);
  EXPECT_EQ(triadic.color3, KtColor::BLUE);

  // Rotations wrap on the whole-degree circle: hue 200 + 180 is 20, hue 10 − 30 is 340.
  KtColor at200 = c(0xFF00A6FF);
  // The harmonies work on the truncated hue, so the sample must have 200 as its whole degree for
  // the expected result at hue 20 to hold: 20 / 60 * 255 = 85, or 0x55.
  ASSERT_EQ(static_cast<int>(at200.get_hue()), 200);
  EXPECT_EQ(at200.getComplementHarmony(), c(0xFFFF5500));
  KtColor at10 = c(0xFFFF3000);
  ASSERT_EQ(static_cast<int>(at10.get_hue()), 10);
  EXPECT_EQ(at10.getAnalogousHarmony().warmer, c(0xFFFF0055));
  // Any threshold lands on the circle, however large.
  EXPECT_EQ(KtColor::RED.getAnalogousHarmony(360 * 1000 + 30).colder, c(0xFFFF8000));
  // INT32_MAX % 360 is 127, so the expected hue is 127; adding the threshold to the hue unreduced
  // could overflow.
  EXPECT_EQ(KtColor::RED.getAnalogousHarmony(INT32_MAX).colder,
            KtColor::fromHSB(INT32_MAX % 360, 1, 1));
  // INT32_MIN cannot be negated in 32 bits, so the remainder is taken first: it is -128, and
  // subtracting it from hue 0 gives 128.
  EXPECT_EQ(KtColor::RED.getAnalogousHarmony(INT32_MIN).warmer,
            KtColor::fromHSB(-(INT32_MIN % 360) % 360, 1, 1));
}

TEST(KtColorTest, ColourWheel) {
  auto wheel = KtColor::getHSBColorWheel();
  // The index is the hue in whole degrees; 360 itself is left out because it would repeat red.
  ASSERT_EQ(wheel.size(), 360u);
  EXPECT_EQ(wheel[0], c(0xFFFF0000));
  EXPECT_EQ(wheel[120], c(0xFF00FF00));
  EXPECT_EQ(wheel[240], c(0xFF0000FF));
  for (int hue = 0; hue < 360; ++hue) {
    EXPECT_EQ(wheel[hue].get_alpha(), 255);
    EXPECT_EQ(wheel[hue], KtColor::fromHSB(hue, 1, 1)) << hue;
  }
  auto clear = KtColor::getHSBColorWheel(0);
  // The argument sets the alpha, so a wheel made with 0 keeps the same colour channels.
  for (int hue = 0; hue < 360; ++hue) EXPECT_EQ(clear[hue], wheel[hue].to24Bit());
}

TEST(KtColorTest, ColorInfo) {
  // Numbers are shown with at most two decimals and no trailing zeros, hence 1 and 0.5.
  EXPECT_EQ(KtColor::RED.getColorInfo(),
            "0xFFFF0000\nAlpha: 255 Red: 255 Green: 0 Blue: 0\n"
            "Hue: 0 Saturation: 1 Brightness: 1 Lightness: 0.5");
  EXPECT_EQ(c(0x80FFA500).getColorInfo(),
            "0x80FFA500\nAlpha: 128 Red: 255 Green: 165 Blue: 0\n"
            "Hue: 39.64 Saturation: 1 Brightness: 1 Lightness: 0.5");
  // The saturation is (153 - 51) / 153 = 0.667, shown as 0.67, and the lightness is (153 + 51) / 2
  // / 255 = 0.4.
  EXPECT_EQ(c(0xFF336699).getColorInfo(),
            "0xFF336699\nAlpha: 255 Red: 51 Green: 102 Blue: 153\n"
            "Hue: 210 Saturation: 0.67 Brightness: 0.6 Lightness: 0.4");
}
