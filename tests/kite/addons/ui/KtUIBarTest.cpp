/*
 * Drives a bar widget in two render modes and checks the images it builds from a style, how it
 * resizes and clones, and how it is created and changed by name. The fixture picks the mode from
 * the test parameter, and its helpers hide where each mode keeps its images: in graphics with keys
 * for tile mode, in the bar's own bitmaps for the other. Setting a style is what builds the
 * images, so a style is filled in first and assigned afterwards.
 */
#include "kite/addons/ui/KtUIBar.h"

#include <gtest/gtest.h>

#include "kite/CameraDrawTest.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::test {
namespace {

using kite::addons::ui::KtUIBar;
using kite::addons::ui::KtUIBarStyle;
using kite::ui::KtBarFillDirection;
using vellum::core::make;
using vellum::core::Ref;

class KtUIBarTest : public CameraDrawTest<>, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    CameraDrawTest<>::SetUp();
    // The mode is set here, before a test body runs, so that the bars a test makes are built under
    // it.
    mode(GetParam());
  }
  bool tile() const { return GetParam(); }
  // The empty and the filled image's pixel at (x, y), whichever mode holds them.
  uint32_t emptyAt(const Ref<KtUIBar>& bar, int32_t x, int32_t y) {
    return tile() ? bar->graphic->bitmap->getPixel32(x, y) : bar->_emptyBar->getPixel32(x, y);
  }
  uint32_t filledAt(const Ref<KtUIBar>& bar, int32_t x, int32_t y) {
    // The filled graphic is reached through the front frames' parent, which is locked and used at
    // once, so that graphic must still be alive when this is called.
    return tile() ? bar->frontFrames->parent.lock()->bitmap->getPixel32(x, y)
                  : bar->_filledBar->getPixel32(x, y);
  }
  // Only meaningful in tile mode, so callers guard it with tile(). A graphic without a key reads
  // as an empty string, which matches none of the expected keys.
  std::string emptyKey(const Ref<KtUIBar>& bar) { return bar->graphic->key.value_or(""); }
};

TEST_P(KtUIBarTest, StylesBuildTheImages) {
  struct Case {
    const char* name;
    std::function<void(KtUIBarStyle&)> fill;
    // Expected colours are 0xAARRGGBB, read at pixel (0, 0). That corner lies inside the border
    // when there is one, so the border case expects the border's colour in both images.
    uint32_t empty, filled;
    const char* tileKey;
  };
  const std::vector<Case> cases = {
      {"solid only", [](KtUIBarStyle& s) { s.filledColor = 0xFF00FF00; }, 0xFF000000, 0xFF00FF00,
       "empty: 100x10:0xFF000000"},
      {"solid and gradient: the gradient",
       [](KtUIBarStyle& s) {
         // Both stops are the same red, so the gradient is one flat colour and the corner pixel is
         // exact. Red instead of green shows that the gradient wins over the solid colour.
         s.filledColor = 0xFF00FF00;
         s.filledColors = std::vector<uint32_t>{0xFFFF0000, 0xFFFF0000};
       },
       0xFF000000, 0xFFFF0000, "Gradient:100x10,colors:[0xFF000000,],chunkSize: 1,rotation: 180"},
      {"transparent border still a border",
       [](KtUIBarStyle& s) {
         // A border colour of 0 is a set value, not a missing one: the key gains its border part
         // and the corner becomes fully transparent.
         s.filledColor = 0xFF00FF00;
         s.borderColor = 0x00000000;
       },
       0x00000000, 0x00000000, "empty: 100x10:0xFF000000,border: 0x00000000"},
      {"filled image, empty solid",
       [](KtUIBarStyle& s) {
         s.filledImgSrc = "test/bar-fill";
         s.emptyColor = 0xFF222222;
       },
       0xFF222222, 0xFF3366CC, "empty: 100x10:0xFF222222"},
  };
  // Registered before the loop because the "filled image" case names this graphic by its key,
  // test/bar-fill.
  kite::graphics::KtGraphic::fromBitmapData(
      make<vellum::display::BitmapData>(100, 10, true, 0xFF3366CCu), false, "test/bar-fill");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bar = make<KtUIBar>();
    auto style = make<KtUIBarStyle>();
    c.fill(*style);
    bar->set_style(style);
    EXPECT_EQ(emptyAt(bar, 0, 0), c.empty);
    EXPECT_EQ(filledAt(bar, 0, 0), c.filled);
    if (tile()) {
      EXPECT_EQ(emptyKey(bar), c.tileKey);
    }
  }
}

TEST_P(KtUIBarTest, ResizeCloneAndTheWidgetFields) {
  auto bar = make<KtUIBar>();
  EXPECT_FALSE(bar->broadcastToKtUI);
  bar->resize(40, 6);
  EXPECT_EQ(bar->barWidth, 40) << "without a style only the size changes";
  auto style = make<KtUIBarStyle>();
  style->filledColor = 0xFF00FF00;
  bar->set_style(style);
  bar->set_value(42);
  // Fractions are cut off, not rounded: 150.7 becomes 150, where rounding would give 151. The
  // value 42 survives, and a bar 150 wide gives 150 / 100 = 1.5 pixels per percent.
  bar->resize(150.7, 12.2);
  EXPECT_EQ(bar->barWidth, 150);
  EXPECT_EQ(bar->barHeight, 12);
  EXPECT_DOUBLE_EQ(bar->value, 42);
  EXPECT_DOUBLE_EQ(bar->pxPerPercent, 1.5);
  if (tile()) {
    EXPECT_EQ(emptyKey(bar), "empty: 150x12:0xFF000000");
  }

  bar->resize(100, 10);
  auto plain = std::dynamic_pointer_cast<KtUIBar>(bar->clone());
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->barWidth, 100);
  EXPECT_EQ(plain->style, style);
  EXPECT_DOUBLE_EQ(plain->value, 42);
  // The style object is shared with the bar and the first clone, so it is assigned again to run
  // the setter with the border in place. With a border the clone loses 2 in each direction: 100x10
  // gives 98x8.
  style->borderColor = 0xFFFFFFFF;
  bar->set_style(style);
  auto bordered = std::dynamic_pointer_cast<KtUIBar>(bar->clone());
  EXPECT_EQ(bordered->barWidth, 98);
  EXPECT_EQ(bordered->barHeight, 8);
  EXPECT_EQ(bordered->style, style);
  EXPECT_DOUBLE_EQ(bordered->value, 42);

  auto params = vellum::core::Dynamic::array({"a", 1});
  EXPECT_EQ(bar->set_params(params), params);
  EXPECT_EQ(bar->get_params(), params);
  kite::addons::ui::IHasParams* carrier = bar.get();
  EXPECT_EQ(carrier->get_params(), params);

  // By name: the ten arguments; a write of the style by name runs the setter.
  auto byName = std::dynamic_pointer_cast<KtUIBar>(vellum::core::Reflect::createInstance(
      "kite.addons.ui.KtUIBar", {0, 0, "RIGHT_TO_LEFT", 60, 8}));
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->fillDirection, KtBarFillDirection::RIGHT_TO_LEFT);
  vellum::core::Reflect::setProperty(*byName, "style", vellum::core::Dynamic(style));
  EXPECT_EQ(byName->style, style);
  if (tile()) {
    // The border appears here because this is the same style object that was given a white border
    // above; the size 60x8 comes from the by-name arguments.
    EXPECT_EQ(emptyKey(byName), "empty: 60x8:0xFF000000,border: 0xFFFFFFFF");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, KtUIBarTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Tile" : "Blit"; });

}  // namespace
}  // namespace kite::test
