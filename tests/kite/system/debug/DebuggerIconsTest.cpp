// The debugger's embedded icons, its resize grip and its empty overlay shell.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kite/system/KtResources.h"
#include "kite/system/debug/GraphicArrowRight.h"
#include "kite/system/debug/GraphicCloseButton.h"
#include "kite/system/debug/GraphicDrawDebug.h"
#include "kite/system/debug/GraphicKite.h"
#include "kite/system/debug/GraphicLog.h"
#include "kite/system/debug/GraphicStats.h"
#include "kite/system/debug/GraphicWindowHandle.h"
#include "kite/system/debug/KtDebugger.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"

namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// Makes an icon through reflection, so the class must be registered under exactly this name. The
// result is null when the object made is not a BitmapData.
Ref<BitmapData> byName(const std::string& name, vellum::core::DynamicArray args = {0, 0}) {
  auto made = vellum::core::Reflect::createInstance(name, args);
  return std::dynamic_pointer_cast<BitmapData>(
      static_cast<std::shared_ptr<vellum::core::Object>>(made));
}

// Ties the name a class is made by to the name of its embedded picture and the size that picture
// must have.
struct Icon {
  const char* className;
  const char* resourceName;
  int32_t width, height;
};

// The resource name follows from the class name: each dot becomes an underscore behind a fixed
// prefix. A part that already starts with an underscore therefore gives two, as "stats._Stats"
// becomes "stats__Stats".
const Icon ICONS[] = {
    {"kite.system.debug.stats._Stats.GraphicMaximizeButton",
     "__ASSET__:bitmap_kite_system_debug_stats__Stats_GraphicMaximizeButton", 10, 10},
    {"kite.system.debug.stats._Stats.GraphicMinimizeButton",
     "__ASSET__:bitmap_kite_system_debug_stats__Stats_GraphicMinimizeButton", 10, 10},
    {"kite.system.debug.GraphicCloseButton",
     "__ASSET__:bitmap_kite_system_debug_GraphicCloseButton", 8, 8},
    {"kite.system.debug.GraphicArrowRight", "__ASSET__:bitmap_kite_system_debug_GraphicArrowRight",
     11, 11},
    {"kite.system.debug.GraphicArrowLeft", "__ASSET__:bitmap_kite_system_debug_GraphicArrowLeft",
     11, 11},
    {"kite.system.debug.GraphicConsole", "__ASSET__:bitmap_kite_system_debug_GraphicConsole", 11,
     11},
    {"kite.system.debug.GraphicBitmapLog", "__ASSET__:bitmap_kite_system_debug_GraphicBitmapLog",
     11, 11},
    {"kite.system.debug.GraphicWatch", "__ASSET__:bitmap_kite_system_debug_GraphicWatch", 11, 11},
    {"kite.system.debug.GraphicStats", "__ASSET__:bitmap_kite_system_debug_GraphicStats", 11, 11},
    {"kite.system.debug.GraphicLog", "__ASSET__:bitmap_kite_system_debug_GraphicLog", 11, 11},
    {"kite.system.debug._KtDebugger.GraphicDrawDebug",
     "__ASSET__:bitmap_kite_system_debug__KtDebugger_GraphicDrawDebug", 11, 11},
    {"kite.system.debug._KtDebugger.GraphicKite",
     "__ASSET__:bitmap_kite_system_debug__KtDebugger_GraphicKite", 12, 12},
    {"kite.system.debug._Window.GraphicWindowHandle",
     "__ASSET__:bitmap_kite_system_debug__Window_GraphicWindowHandle", 10, 10},
};

// Reads four bytes, highest first, as PNG stores its integers. The casts come before the shifts
// because a byte would otherwise be promoted to a signed int, which a shift by 24 can overflow.
// There is no range check: the caller makes sure that at + 3 is inside the vector.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(DebuggerIconsTest, EveryIconIsAnRgbaPngOfItsSizeWhateverSizeItIsMadeWith) {
  for (const Icon& icon : ICONS) {
    SCOPED_TRACE(icon.className);
    const auto* bytes = kite::system::KtResources::get(icon.resourceName);
    ASSERT_NE(bytes, nullptr);
    // The PNG signature takes 8 bytes and the header chunk 25, together 33. The assertion ends the
    // test on shorter data, so the fixed offsets read below, up to 28, stay in range.
    ASSERT_GT(bytes->size(), 33u);
    EXPECT_EQ(be32(*bytes, 0), 0x89504E47u);  // "\x89PNG"
    EXPECT_EQ(be32(*bytes, 16), uint32_t(icon.width));
    EXPECT_EQ(be32(*bytes, 20), uint32_t(icon.height));
    EXPECT_EQ((*bytes)[24], 8) << "bits per channel";
    EXPECT_EQ((*bytes)[25], 6) << "colour type RGBA";
    EXPECT_EQ((*bytes)[28], 0) << "not interlaced";
    // The picture replaces whatever bitmap the constructor arguments ask for, so an empty and an
    // oddly shaped request must both end at the icon's own size.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{3, 200}}) {
      auto bitmap = byName(icon.className, {w, h});
      ASSERT_TRUE(bitmap);
      EXPECT_EQ(bitmap->width(), icon.width);
      EXPECT_EQ(bitmap->height(), icon.height);
    }
    // Shapes are white; only the logo has colours.
    auto bitmap = byName(icon.className);
    const std::string name = icon.className;
    // The search is case-sensitive: the package "kite." and the class "_KtDebugger" do not match
    // "Kite", only the logo does. The grip is left out as well, as it has black stripes.
    const bool white =
        name.find("Kite") == std::string::npos && name.find("Handle") == std::string::npos;
    bool drawn = false;
    for (int32_t y = 0; y < bitmap->height(); ++y) {
      for (int32_t x = 0; x < bitmap->width(); ++x) {
        const uint32_t p = bitmap->getPixel32(x, y);
        // Fully transparent pixels show nothing, so their colour bits are not compared.
        if (!(p >> 24)) continue;
        drawn = true;
        if (white) {
          EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
        }
      }
    }
    // Without this an icon that is clear everywhere would pass, since the colour check above would
    // never run.
    EXPECT_TRUE(drawn);
  }
  EXPECT_EQ(std::string(kite::system::debug::GraphicDrawDebug::resourceName),
            "__ASSET__:bitmap_kite_system_debug__KtDebugger_GraphicDrawDebug");
}

TEST(DebuggerIconsTest, TheGripHasBlackAndWhiteStripesInTheLowerRightTriangle) {
  auto grip = make<kite::system::debug::GraphicWindowHandle>(0, 0);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      // x + y is constant along a rising diagonal, and the stripes start at the one where it is 9.
      // From there they repeat in threes: (9, 0) is black, (9, 1) white, (9, 2) clear and (9, 3)
      // black again. Pixels above that diagonal stay clear.
      uint32_t expected = 0;
      if (x + y >= 9 && (x + y - 9) % 3 == 0) expected = 0xA6000000u;
      if (x + y >= 9 && (x + y - 9) % 3 == 1) expected = 0xA6FFFFFFu;
      EXPECT_EQ(grip->getPixel32(x, y), expected) << x << "," << y;
    }
}

TEST(DebuggerIconsTest, TheShapesStandWhereTheirPicturesSay) {
  // Arrow: the whole left edge and the middle of the right edge, the right corners clear.
  auto arrow = make<kite::system::debug::GraphicArrowRight>(0, 0);
  // Rows 0 and 10 are left out and anything more than half opaque counts, so softened edges do not
  // fail the check.
  for (int32_t y = 1; y < 10; ++y) EXPECT_GT(arrow->getPixel32(0, y) >> 24, 0x80u) << y;
  EXPECT_GT(arrow->getPixel32(9, 5) >> 24, 0x80u);
  EXPECT_EQ(arrow->getPixel32(10, 0) >> 24, 0u);
  EXPECT_EQ(arrow->getPixel32(10, 10) >> 24, 0u);
  // Cross: both diagonals, the middles of the edges clear.
  auto cross = make<kite::system::debug::GraphicCloseButton>(0, 0);
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_GT(cross->getPixel32(i, i) >> 24, 0x80u) << i;
    EXPECT_GT(cross->getPixel32(7 - i, i) >> 24, 0x80u) << i;
  }
  EXPECT_EQ(cross->getPixel32(3, 0) >> 24, 0u);
  EXPECT_EQ(cross->getPixel32(0, 4) >> 24, 0u);
  // Bars 3, 6 and 8 high above the base line in row 10.
  auto stats = make<kite::system::debug::GraphicStats>(0, 0);
  // Counts upwards from row 9 and stops at the first pixel that is not fully opaque. Row 10 is
  // left out because the base line fills it and would add one to each bar. A height of 3 means
  // rows 9, 8 and 7.
  auto columnHeight = [&](int32_t x) {
    int32_t h = 0;
    for (int32_t y = 9; y >= 0 && (stats->getPixel32(x, y) >> 24) == 0xFF; --y) ++h;
    return h;
  };
  EXPECT_EQ(columnHeight(1), 3);
  EXPECT_EQ(columnHeight(5), 6);
  EXPECT_EQ(columnHeight(9), 8);
  for (int32_t x = 0; x < 11; ++x) EXPECT_EQ(stats->getPixel32(x, 10), 0xFFFFFFFFu) << x;
  // Five lines of seven pixels, with a clear row between.
  auto log = make<kite::system::debug::GraphicLog>(0, 0);
  int32_t lines = 0;
  for (int32_t y = 0; y < 11; ++y) {
    int32_t lit = 0;
    // Each comparison adds 1 for an opaque white pixel. A row with none is taken as a gap and
    // skipped; any other row must have exactly seven.
    for (int32_t x = 0; x < 11; ++x) lit += log->getPixel32(x, y) == 0xFFFFFFFFu;
    if (lit) {
      EXPECT_EQ(lit, 7) << y;
      ++lines;
    }
  }
  EXPECT_EQ(lines, 5);
  // The logo's four fields by their corners, the diamond in the middle.
  auto logo = make<kite::system::debug::GraphicKite>(0, 0);
  EXPECT_EQ(logo->getPixel32(4, 1), 0xFFF08A24u);
  EXPECT_EQ(logo->getPixel32(7, 1), 0xFFD8342Cu);
  EXPECT_EQ(logo->getPixel32(4, 10), 0xFF2E5FD0u);
  EXPECT_EQ(logo->getPixel32(7, 10), 0xFF2CC4D8u);
  EXPECT_EQ(logo->getPixel32(6, 6), 0xFF3CB84Au);
}

TEST(DebuggerIconsTest, WithoutItsResourceAnIconStaysAsTheBitmapWasMade) {
  using kite::system::KtResources;
  using kite::system::debug::GraphicCloseButton;
  // Puts three bytes that are no picture in place of the icon's resource. The table is shared with
  // the other tests in this process, so the real picture goes back as soon as both bitmaps are
  // made, before anything is checked.
  KtResources::add(GraphicCloseButton::resourceName, [] { return std::vector<uint8_t>{1, 2, 3}; });
  auto empty = make<GraphicCloseButton>(0, 0);
  // An opaque bitmap with its own fill colour shows that a failed load leaves the pixels alone as
  // well as the size.
  auto filled = make<GraphicCloseButton>(3, 2, false, 0xFF204060u);
  KtResources::addPicture(GraphicCloseButton::resourceName, &GraphicCloseButton::draw);
  EXPECT_EQ(empty->width(), 0);
  EXPECT_EQ(empty->height(), 0);
  EXPECT_EQ(filled->width(), 3);
  EXPECT_EQ(filled->height(), 2);
  EXPECT_EQ(filled->getPixel32(2, 1), 0xFF204060u);
  EXPECT_EQ(make<GraphicCloseButton>(0, 0)->width(), 8) << "the picture is back";
}

TEST(DebuggerIconsTest, TwoInstancesShareNoPixels) {
  auto a = make<kite::system::debug::GraphicDrawDebug>(0, 0);
  auto b = make<kite::system::debug::GraphicDrawDebug>(0, 0);
  const uint32_t before = b->getPixel32(5, 5);
  // Flipping the alpha and green bits gives a value that differs from the old one whatever that
  // was, so the write is sure to be visible in the first bitmap.
  a->setPixel32(5, 5, before ^ 0xFF00FF00u);
  EXPECT_EQ(b->getPixel32(5, 5), before);
  EXPECT_NE(a->getPixel32(5, 5), before);
}

TEST(DebuggerIconsTest, ANewDebuggerShellDrawsNothing) {
  auto made = vellum::core::Reflect::createInstance("kite.system.debug.KtDebugger");
  auto shell = std::dynamic_pointer_cast<kite::system::debug::KtDebugger>(
      static_cast<std::shared_ptr<vellum::core::Object>>(made));
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->get_numChildren(), 0);
  auto parent = make<vellum::display::Sprite>();
  parent->addChild(shell);
  // The canvas starts with a colour that is neither clear nor opaque, so that drawing over it
  // would show. The shell is drawn through a parent, as a child on a display list is.
  auto canvas = make<BitmapData>(16, 16, true, 0x11223344u);
  canvas->draw(*parent);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(canvas->getPixel32(x, y), 0x11223344u);
}

}  // namespace
