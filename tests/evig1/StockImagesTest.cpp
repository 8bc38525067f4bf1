// The stock widget images that make-content draws, found by their ids through the program's
// library over the source tree's manifest (the tests' set-up runs make-content there).
#include <gtest/gtest.h>

#include <string>

#include "evig1/DefaultAssetLibrary.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "vellum/display/BitmapData.h"

namespace {

using kite::addons::ui::KtUIAssets;

TEST(StockImagesTest, EveryStockImageResolvesByItsIdAndHasTheFramesItsUsersCut) {
  auto library = vellum::core::make<DefaultAssetLibrary>();
  const int32_t side = KtUIAssets::IMG_BUTTON_SIZE;
  struct Row {
    const char* id;
    int32_t width, height;  // 0: larger than the slice's far corner, given as `atLeast`
    int32_t atLeast;
  };
  const Row rows[] = {
      {KtUIAssets::IMG_BUTTON, side, 3 * side, 0},
      {KtUIAssets::IMG_BUTTON_THIN, side, 3 * side, 0},
      {KtUIAssets::IMG_BUTTON_TOGGLE, side, 6 * side, 0},
      {KtUIAssets::IMG_BUTTON_ARROW_DOWN, side, 3 * side, 0},
      {KtUIAssets::IMG_BUTTON_ARROW_LEFT, side, 3 * side, 0},
      {KtUIAssets::IMG_BUTTON_ARROW_RIGHT, side, 3 * side, 0},
      {KtUIAssets::IMG_BUTTON_ARROW_UP, side, 3 * side, 0},
      // Square frames of the smaller side, stacked.
      {KtUIAssets::IMG_CHECK_BOX, 16, 48, 0},
      // One picture: the radio group shows its box whole.
      {KtUIAssets::IMG_RADIO, 16, 16, 0},
      {KtUIAssets::IMG_CHROME, 0, 0, 8},
      {KtUIAssets::IMG_CHROME_LIGHT, 0, 0, 8},
      {KtUIAssets::IMG_CHROME_FLAT, 0, 0, 8},
      {KtUIAssets::IMG_CHROME_INSET, 0, 0, 8},
      {KtUIAssets::IMG_TAB, 0, 0, 12},
      {KtUIAssets::IMG_TAB_BACK, 0, 0, 12},
      {KtUIAssets::IMG_BOX, 0, 0, 15},
      {KtUIAssets::IMG_HILIGHT, 0, 0, 4},
      {KtUIAssets::IMG_INVIS, 0, 0, 4},
      {KtUIAssets::IMG_CHECK_MARK, 0, 0, 1},
      {KtUIAssets::IMG_RADIO_DOT, 0, 0, 1},
      {KtUIAssets::IMG_DROPDOWN, 0, 0, 1},
      {KtUIAssets::IMG_PLUS, 0, 0, 1},
      {KtUIAssets::IMG_MINUS, 0, 0, 1},
      {KtUIAssets::IMG_SWATCH, 0, 0, 1},
      {KtUIAssets::IMG_TOOLTIP_ARROW, 0, 0, 1},
      {KtUIAssets::IMG_FINGER_SMALL, 0, 0, 1},
      {KtUIAssets::IMG_FINGER_BIG, 0, 0, 1},
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(library->exists(row.id, "IMAGE")) << row.id;
    auto image = library->getImage(row.id);
    ASSERT_TRUE(image) << row.id;
    if (row.width) {
      EXPECT_EQ(image->width(), row.width) << row.id;
      EXPECT_EQ(image->height(), row.height) << row.id;
    } else {
      EXPECT_GE(image->width(), row.atLeast) << row.id;
      EXPECT_GE(image->height(), row.atLeast) << row.id;
    }
  }
  for (const char* id : {"assets/gfx/_hd/ui/doodads/white_rectangle.png",
                         "assets/gfx/_hd/ui/doodads/white_rectangle_soft.png"}) {
    auto image = library->getImage(id);
    ASSERT_TRUE(image) << id;
    EXPECT_EQ(image->width(), image->height()) << id;
  }
  // The engine's own button stays a built-in of another id.
  EXPECT_TRUE(library->exists("kite/images/ui/button.png", "IMAGE"));
}

}  // namespace
