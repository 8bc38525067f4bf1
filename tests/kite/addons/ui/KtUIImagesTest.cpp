// The image widgets (UI sprite, tile test, line) and the layout's image elements: scaled
// sources, regions, nine-slice panels, boxes, lines, sprites, tile tests and bars, over
// pictures the tests draw into an in-memory library on an 800 x 600 game.
#include <gtest/gtest.h>

#include <functional>

#include "kite/KtG.h"
#include "kite/addons/ui/AssetFixture.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUILine.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUITileTest.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui::testing {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::xml::XmlElement;

// Parsing yields a document, so the element under test is its first child.
XmlElement xml(const std::string& text) {
  return XmlElement::parse(text, "images.xml").firstElement();
}

// Returns an empty string when nothing is thrown. Other exception types pass through and fail the
// test.
std::string errorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const vellum::core::Error& e) {
    return e.message();
  }
  return "";
}

// The game size is global, so it is saved, set to 800 x 600 and put back afterwards. The 4:3 shape
// decides which screen_ratio children match.
class KtUIImagesTest : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    _w = KtG::width;
    _h = KtG::height;
    KtG::width = 800;
    KtG::height = 600;
    ui = make<KtUI>();
  }
  void TearDown() override {
    // The layout is released before the base fixture takes down what it was built on.
    ui = nullptr;
    KtG::width = _w;
    KtG::height = _h;
    AssetFixture::TearDown();
  }
  // An opaque w x h picture under "assets/gfx/<name>.png".
  std::string picture(const std::string& name, int32_t w, int32_t h) {
    // A gradient lets a test tell from a pixel which part of the picture was cut. The returned
    // path is also the key of the loaded graphic.
    addImage("assets/gfx/" + name + ".png", gradient(w, h));
    return "assets/gfx/" + name + ".png";
  }
  Ref<KtUI> ui;
  int32_t _w = 0, _h = 0;
};

// --- UI sprite ---

TEST_F(KtUIImagesTest, SpriteDefaultsAndReflection) {
  auto sprite = make<KtUISprite>(0.0, 0.0);
  EXPECT_TRUE(sprite->broadcastToKtUI);
  EXPECT_EQ(sprite->resize_ratio_axis, 1);
  EXPECT_FALSE(sprite->scale_on_resize);
  EXPECT_FALSE(sprite->recycled);
  EXPECT_EQ(sprite->_originalKey, "");
  EXPECT_FALSE(sprite->resize_point);
  sprite->recycle();
  EXPECT_TRUE(sprite->recycled);
  auto made = vellum::core::Reflect::createInstance("kite.addons.ui.KtUISprite");
  // Fields are reached by their text names here, the same route a bar uses to follow a variable.
  EXPECT_EQ(vellum::core::Reflect::getField(*made, "scale_on_resize").asBool(), false);
  vellum::core::Reflect::setField(*made, "resize_ratio", vellum::core::Dynamic(2.0));
  EXPECT_EQ(std::dynamic_pointer_cast<KtUISprite>(made)->resize_ratio, 2.0);
}

// The ratio is width ÷ height on both axes; the request reaches the scaled copy's key.
TEST_F(KtUIImagesTest, SpriteRatioChoosesTheDerivedSide) {
  // With ratio 2, a request of 100 x 80 becomes 100 / 2 = 50 high on the Y axis, or 80 * 2 = 160
  // wide on the X axis. The unknown axis gives the same as X.
  const std::string k = picture("ratio", 100, 40);
  struct Case {
    int32_t axis;
    double w, h;
    const char* key;
  } cases[] = {
      {KtUISprite::RESIZE_RATIO_Y, 100, 80, "_100x50"},
      {KtUISprite::RESIZE_RATIO_X, 100, 80, "_160x80"},
      {KtUISprite::RESIZE_RATIO_UNKNOWN, 100, 80, "_160x80"},
      {KtUISprite::RESIZE_RATIO_Y, 100, 50, "_100x50"},  // the ratio holds already
  };
  for (const Case& c : cases) {
    auto sprite = make<KtUISprite>(0.0, 0.0, k);
    sprite->set_resize_ratio(2);
    sprite->resize_ratio_axis = c.axis;
    sprite->resize(c.w, c.h);
    ASSERT_TRUE(sprite->graphic) << c.key;
    EXPECT_EQ(sprite->graphic->key.value_or(""), k + c.key) << c.axis;
  }
}

// Scaled copies are keyed by the source path plus the size in whole pixels, so 50.9 becomes 50.
// Asking for the source's own size goes back to the source itself, with no suffix.
TEST_F(KtUIImagesTest, SpriteShowsScaledCopiesOfItsSource) {
  const std::string k = picture("k", 100, 40);
  auto sprite = make<KtUISprite>(0.0, 0.0, k);
  EXPECT_EQ(sprite->_originalKey, k);
  sprite->resize(50.9, 20);
  EXPECT_EQ(sprite->graphic->key.value_or(""), k + "_50x20");
  EXPECT_EQ(sprite->get_width(), 50);
  EXPECT_EQ(sprite->get_height(), 20);
  // Later sizes are scaled from the source; if the copy took its place, each resize would lose
  // detail and stack suffixes on the key.
  EXPECT_EQ(sprite->_originalKey, k) << "a scaled copy does not replace the source";
  sprite->resize(100, 40);
  EXPECT_EQ(sprite->graphic->key.value_or(""), k);
  EXPECT_EQ(sprite->get_width(), 100);

  auto other = make<KtUISprite>(0.0, 0.0);
  other->loadGraphicAtScale(k, 25, 10);
  EXPECT_EQ(other->graphic->key.value_or(""), k + "_25x10");
  EXPECT_EQ(other->_originalKey, k);
}

// The resize point is a fraction of the size that stays where it is. At (1, 1), growing from 10 x
// 10 to 30 x 20 moves the sprite by 10 - 30 = -20 and 10 - 20 = -10, to (80, 90).
TEST_F(KtUIImagesTest, SpriteResizePointKeepsItsPlace) {
  // A stretching sprite anchored at its bottom-right corner.
  auto sprite = make<KtUISprite>(100.0, 100.0);
  sprite->makeGraphic(10, 10, 0xFFFF0000u, true);
  sprite->scale_on_resize = true;
  sprite->set_resize_point(KtPoint::get(1, 1));
  sprite->resize(30, 20);
  EXPECT_EQ(sprite->x, 80);
  EXPECT_EQ(sprite->y, 90);
  EXPECT_EQ(sprite->get_width(), 30);
  EXPECT_EQ(sprite->get_height(), 20);

  // A made graphic has no source: the image stays, only the point moves it.
  auto made = make<KtUISprite>(0.0, 0.0);
  made->makeGraphic(10, 10, 0xFF00FF00u, true);
  made->set_resize_point(KtPoint::get(0.5, 0.5));
  auto graphic = made->graphic;
  // The size does not change, so there is no difference for the point to make up and x stays 0.
  made->resize(40, 40);
  EXPECT_EQ(made->graphic, graphic);
  EXPECT_EQ(made->x, 0);

  // No graphic at all, stretching: nothing to scale, so the size and place stay.
  auto empty = make<KtUISprite>(5.0, 5.0);
  empty->scale_on_resize = true;
  empty->set_resize_point(KtPoint::get(1, 1));
  const double w = empty->get_width();
  empty->resize(50, 50);
  EXPECT_EQ(empty->get_width(), w);
  EXPECT_EQ(empty->x, 5);
}

// --- Tile test pattern ---

TEST_F(KtUIImagesTest, TilePatterns) {
  // The bitmap has one pixel per tile and the widget scales it up, so the expected rows are
  // compared pixel by pixel.
  const uint32_t c1 = 0xFF808080u, c2 = 0xFFC4C4C4u;
  struct Case {
    int32_t wide, tall;
    std::vector<std::string> rows;  // '2' where colour 2 shows
  } cases[] = {
      {3, 2, {"2.2", ".2."}},        // a checkerboard
      {2, 2, {"22", ".."}},          // both even: rows alternate
      {3, 3, {"222", "...", "222"}}, // both odd: rows alternate
  };
  for (const Case& c : cases) {
    // Tiles are square and take the smaller side, here 10 out of 10 x 16.
    auto tiles = make<KtUITileTest>(0, 0, 10, 16, c.wide, c.tall, c1, c2);
    EXPECT_EQ(tiles->get_widthInTiles(), c.wide);
    EXPECT_EQ(tiles->get_heightInTiles(), c.tall);
    EXPECT_EQ(tiles->get_width(), 10 * c.wide);
    EXPECT_EQ(tiles->get_height(), 10 * c.tall);
    auto bitmap = tiles->get_pixels();
    for (int32_t y = 0; y < c.tall; ++y)
      for (int32_t x = 0; x < c.wide; ++x)
        EXPECT_EQ(bitmap->getPixel32(x, y), c.rows[y][x] == '2' ? c2 : c1)
            << c.wide << "x" << c.tall << " at " << x << "," << y;
    // A resize works from the tile size, so 500 x 500 leaves a 3 x 2 pattern at 30 x 20.
    tiles->resize(500, 500);
    EXPECT_EQ(tiles->get_width(), 10 * c.wide) << "the requested size is not used";
  }
}

// With rounding asked for, a tile of 7 becomes 6 and two of them are 12 wide; 8 is kept and gives
// 16.
TEST_F(KtUIImagesTest, TileSizeRounding) {
  auto seven = make<KtUITileTest>(0, 0, 7, 7, 2, 2, 0xFF000000u, 0xFFFFFFFFu, true);
  EXPECT_EQ(seven->get_width(), 12);
  auto eight = make<KtUITileTest>(0, 0, 8, 8, 2, 2, 0xFF000000u, 0xFFFFFFFFu, true);
  EXPECT_EQ(eight->get_width(), 16);

  auto based = make<KtUITileTest>(0, 0, 10, 10, 2, 2, 0xFF000000u, 0xFFFFFFFFu);
  based->baseTileSize = 4;
  EXPECT_EQ(based->get_width(), 20) << "the base size waits for the next drawing";
  // The arguments do not matter; the call just draws again. The tile of 10 then drops to 8, a
  // multiple of the base 4, and 2 * 8 = 16.
  based->resize(1, 1);
  EXPECT_EQ(based->get_width(), 16);

  auto none = make<KtUITileTest>(0, 0, 5, 5, 0, -3, 0xFF000000u, 0xFFFFFFFFu);
  EXPECT_EQ(none->get_widthInTiles(), 1) << "counts below 1 read as 1";
  EXPECT_EQ(none->get_height(), 5);
}

// Tile counts and the first colour select the bitmap, and it shows the latest drawing. Pixel (0,
// 0) takes colour 2 in a 3 x 2 pattern, so the first widget now reads the second one's colour.
TEST_F(KtUIImagesTest, TileTestsOfOneSizeAndFirstColourShareTheirBitmap) {
  auto first = make<KtUITileTest>(0, 0, 4, 4, 3, 2, 0xFF112233u, 0xFFAA0000u);
  auto second = make<KtUITileTest>(0, 0, 4, 4, 3, 2, 0xFF112233u, 0xFF00BB00u);
  EXPECT_EQ(first->get_pixels(), second->get_pixels());
  EXPECT_EQ(first->get_pixels()->getPixel32(0, 0), 0xFF00BB00u);
}

// --- Line ---

TEST_F(KtUIImagesTest, LinesTakeTheirAxisLengthAndThickness) {
  // Lines are a white bitmap scaled to size and tinted, so the colour is read from the sprite and
  // not from the pixels.
  auto line = make<KtUILine>(0, 0, LineAxis::HORIZONTAL, 100.0, 2.0, 0xFFFF0000u);
  EXPECT_EQ(line->get_width(), 100);
  EXPECT_EQ(line->get_height(), 2);
  EXPECT_EQ(line->color & 0xFFFFFFu, 0xFF0000u) << "the colour tints the white bitmap";
  EXPECT_EQ(line->get_pixels()->getPixel32(0, 0), 0xFFFFFFFFu);
  // Changing the axis swaps the sides on screen, 100 x 2 to 2 x 100, while length and thickness
  // keep their values.
  line->set_axis(LineAxis::VERTICAL);
  EXPECT_EQ(line->get_width(), 2);
  EXPECT_EQ(line->get_height(), 100);
  EXPECT_EQ(line->length, 100);

  // resize takes screen sides and sorts them by axis: 50 x 3 means length 50 and thickness 3 for a
  // horizontal line, but length 3 and thickness 50 for a vertical one.
  auto across = make<KtUILine>(0, 0, LineAxis::HORIZONTAL, 10.0, 1.0, 0xFFFFFFFFu);
  across->resize(50, 3);
  EXPECT_EQ(across->length, 50);
  EXPECT_EQ(across->thickness, 3);
  auto down = make<KtUILine>(0, 0, LineAxis::VERTICAL, 10.0, 1.0, 0xFFFFFFFFu);
  down->resize(50, 3);
  EXPECT_EQ(down->length, 3);
  EXPECT_EQ(down->thickness, 50);
  EXPECT_EQ(down->get_width(), 50);
  EXPECT_EQ(down->get_height(), 3);

  auto none = make<KtUILine>(0, 0, std::nullopt, 30.0, 4.0, 0xFFFFFFFFu);
  EXPECT_EQ(none->get_width(), 4) << "no axis draws vertical";
  EXPECT_EQ(toString(LineAxis::HORIZONTAL), "LineAxis.HORIZONTAL");
  EXPECT_EQ(vellum::core::Enum<LineAxis>::fromInt(1), LineAxis::VERTICAL);
}

// --- Scaled sources ---

TEST_F(KtUIImagesTest, ScaledSourcesFollowTheScaleChildren) {
  // The game is 800 / 600 = 1.33, so a child for 1.78 is passed over and one for 1.33 applies: 30
  // x 20 doubled is 60 x 40. A child without a ratio serves when no other matches.
  const std::string pic = picture("pic", 30, 20);
  picture("pic_wide", 30, 20);
  struct Case {
    const char* element;
    std::string result;
  } cases[] = {
      {R"(<sprite src="pic"><scale screen_ratio="1.78" scale="3"/><scale screen_ratio="1.33" scale="2"/></sprite>)",
       pic + "_60x40"},
      {R"(<sprite src="pic"><scale screen_ratio="1.78" scale="3"/></sprite>)", pic},
      {R"(<sprite src="pic"><scale screen_ratio="1.78" scale="3"/><scale scale="4"/></sprite>)",
       pic + "_120x80"},
      {R"(<sprite src="pic"><scale to_height="40"/></sprite>)", pic + "_60x40"},
      {R"(<sprite src="pic"><scale scale_x="2"/></sprite>)", pic},
      {R"(<sprite src="pic"><scale scale_x="2" width="15" height="10"/></sprite>)", pic + "_15x10"},
      {R"(<sprite src="pic"><scale scale="1"/></sprite>)", pic},
      {R"(<sprite src="pic"><scale suffix="_wide" scale="2"/></sprite>)",
       "assets/gfx/pic_wide.png_60x40"},
      {R"(<sprite src="missing"><scale scale="2"/></sprite>)", "assets/gfx/missing.png"},
      {R"(<sprite/>)", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui->loadScaledSrc(xml(c.element)), c.result) << c.element;
  }
  // Scaled copies are recorded in a list of their own, so the layout can tell them from the assets
  // they were made from.
  EXPECT_NE(std::find(ui->_scaledAssets->begin(), ui->_scaledAssets->end(), pic + "_60x40"),
            ui->_scaledAssets->end());
  EXPECT_EQ(std::find(ui->_scaledAssets->begin(), ui->_scaledAssets->end(), pic),
            ui->_scaledAssets->end())
      << "the plain path is no scaled asset";

  // A three-frame strip scaled by 2 tile by tile.
  picture("strip", 10, 30);
  // The strip is one frame wide and three high, each 10 x 10. Scaling frame by frame gives 20 x 20
  // each, so the sheet is 20 x 60, and the key ends in the factor instead of a size.
  const std::string sheet =
      ui->loadScaledSrc(xml(R"(<b src="strip"><scale scale="2"/></b>)"), "src", "scale", 1, 3);
  EXPECT_EQ(sheet, "assets/gfx/strip.png_x2");
  auto sheetBitmap = U::getBmp(sheet);
  ASSERT_TRUE(sheetBitmap);
  EXPECT_EQ(sheetBitmap->width(), 20);
  EXPECT_EQ(sheetBitmap->height(), 60);
}

// A missing smooth attribute takes the fallback and "1" counts as true, but "yes" does not, even
// with a true fallback.
TEST_F(KtUIImagesTest, SmoothingAndBitmapRectangles) {
  struct Case {
    const char* element;
    bool fallback, smooth;
  } cases[] = {
      {"<s/>", true, true},
      {"<s/>", false, false},
      {R"(<s antialias="false"/>)", true, true},  // antialias only stands in for an empty smooth
      {R"(<s smooth="" antialias="false"/>)", true, false},
      {R"(<s smooth="1"/>)", false, true},
      {R"(<s smooth="yes"/>)", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui->loadSmooth(xml(c.element), c.fallback), c.smooth) << c.element;

  picture("sheet", 8, 8);
  // The four numbers are x, y, width and height, and a blank after a comma is accepted.
  auto cut = KtUI::_loadBitmapRect("sheet", "2, 3,4,5");
  EXPECT_EQ(cut->width(), 4);
  EXPECT_EQ(cut->height(), 5);
  // Comparing with the source at (2, 3) proves that the cut starts at the right place, which its
  // size alone would not.
  EXPECT_EQ(cut->getPixel32(0, 0), gradient(8, 8)->getPixel32(2, 3));
  // Too few or too many numbers, a non-number, a negative width and an empty text are all
  // rejected. The message must name the picture and quote the text, so that a layout author can
  // find the element.
  for (const char* bad : {"1,2,3", "1,2,3,x", "1,2,3,4,5", "0,0,-1,2", ""}) {
    const std::string error = errorOf([&] { KtUI::_loadBitmapRect("sheet", bad); });
    EXPECT_NE(error.find("sheet"), std::string::npos) << bad << ": " << error;
    EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
  }
  EXPECT_NE(errorOf([] { KtUI::_loadBitmapRect("nothing", "0,0,1,1"); }).find("nothing"),
            std::string::npos);
}

// --- Regions and nine-slice panels ---

TEST_F(KtUIImagesTest, RegionsAndTileRules) {
  // An element with no size is 10 x 10 and visible unless it says otherwise.
  auto plain = ui->_loadRegion(xml("<region/>"));
  EXPECT_EQ(plain->get_width(), 10);
  EXPECT_EQ(plain->get_height(), 10);
  EXPECT_TRUE(plain->visible);
  EXPECT_FALSE(ui->_loadRegion(xml(R"(<region visible="false"/>)"))->visible);
  // The minimum wins over the stated size: 4 is raised to 30.
  auto raised = ui->_loadRegion(xml(R"(<region width="4"><min_size width="30"/></region>)"));
  EXPECT_EQ(raised->get_width(), 30);

  // Words are matched without regard to case, and an unknown one means no tiling instead of an
  // error.
  struct Rule {
    const char* word;
    int32_t rule;
  } rules[] = {{"hV", KtUI9SliceSprite::TILE_BOTH}, {"all", KtUI9SliceSprite::TILE_BOTH},
               {"Horizontal", KtUI9SliceSprite::TILE_H}, {"v", KtUI9SliceSprite::TILE_V},
               {"sideways", KtUI9SliceSprite::TILE_NONE}};
  for (const Rule& r : rules)
    EXPECT_EQ(ui->_loadTileRule(xml(std::string("<n tile=\"") + r.word + "\"/>")), r.rule)
        << r.word;
  EXPECT_EQ(ui->_loadTileRule(xml("<n/>")), KtUI9SliceSprite::TILE_NONE);
}

TEST_F(KtUIImagesTest, NineSlicePanels) {
  // A width of 0 yields no panel at all, so callers must expect null. A malformed grid is an error
  // that names the element and repeats the text.
  EXPECT_FALSE(ui->_load9SliceSprite(xml(R"(<chrome width="0"/>)")));
  const std::string error =
      errorOf([&] { ui->_load9SliceSprite(xml(R"(<nine_slice slice9="1,2,3"/>)")); });
  EXPECT_NE(error.find("nine_slice"), std::string::npos) << error;
  EXPECT_NE(error.find("1,2,3"), std::string::npos) << error;

  // Without a src, the style name passed in picks the default picture.
  auto tab = ui->_load9SliceSprite(xml("<chrome/>"), "tab_menu");
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->_asset_id, "kite/kite-ui/img/chrome_flat.png");

  picture("panel", 16, 16);
  auto panel = ui->_load9SliceSprite(
      xml(R"(<chrome src="panel" slice9="6,6,11,11" width="40" height="30"/>)"));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->get_width(), 40);
  EXPECT_EQ(panel->get_height(), 30);

  // A scaled copy of a source asks for a doubled grid and cleans the source up.
  auto scaled = ui->_load9SliceSprite(xml(
      R"(<chrome src="panel" slice9="6,6,11,11" width="60" height="60"><scale_src scale="2"/></chrome>)"));
  ASSERT_TRUE(scaled);
  // Exact lists, so they also show that the unscaled panel above added nothing to either.
  EXPECT_EQ(*ui->_assetsToCleanUp, std::vector<std::string>{"assets/gfx/panel.png"});
  // The 16 x 16 source at a scale of 2 gives the 32 x 32 in the key.
  EXPECT_EQ(*ui->_scaledAssets, std::vector<std::string>{"assets/gfx/panel.png_32x32"});
}

TEST_F(KtUIImagesTest, GridsFollowTheScaledCopy) {
  picture("grid", 16, 16);
  const XmlElement element = xml(R"(<chrome src="grid"/>)");
  const std::string path = "assets/gfx/grid.png";
  const std::string key = *U::loadScaledImage("grid", 32, 32);
  // The grid is given in source pixels, so it is multiplied by the copy's size over the source's:
  // 32 / 16 = 2 turns 6 and 11 into 12 and 22. Left as it was, the cuts would fall at the wrong
  // places in the larger picture.
  auto grid = ui->load9SliceSprite_scaleSub(std::vector<int32_t>{6, 6, 11, 11}, element, key);
  EXPECT_EQ(grid, (std::vector<int32_t>{12, 12, 22, 22}));
  // The source measured against itself gives a ratio of 1.
  EXPECT_EQ(ui->load9SliceSprite_scaleSub(std::vector<int32_t>{6, 6, 11, 11}, element, path),
            (std::vector<int32_t>{6, 6, 11, 11}));
  // No grid in, no grid out; the scaling does not invent one.
  EXPECT_FALSE(ui->load9SliceSprite_scaleSub(std::nullopt, element, key));
  // Not cached: the source measures itself, ratio 1.
  EXPECT_EQ(ui->load9SliceSprite_scaleSub(std::vector<int32_t>{6, 6, 11, 11}, element, "nope"),
            (std::vector<int32_t>{6, 6, 11, 11}));
  // Within 0.1 %: unchanged.
  picture("big", 1000, 1000);
  // The ratio is 1001 / 1000 = 1.001, small enough to count as a rounding difference.
  const std::string near = *U::loadScaledImage("big", 1001, 1000);
  EXPECT_EQ(ui->load9SliceSprite_scaleSub(std::vector<int32_t>{6, 6, 11, 11},
                                          xml(R"(<chrome src="big"/>)"), near),
            (std::vector<int32_t>{6, 6, 11, 11}));
  // No unscaled image to measure: the grid stays.
  EXPECT_EQ(ui->load9SliceSprite_scaleSub(std::vector<int32_t>{1, 2, 3, 4},
                                          xml(R"(<chrome src="gone"/>)"), key),
            (std::vector<int32_t>{1, 2, 3, 4}));
}

// --- Boxes, lines and sprites ---

TEST_F(KtUIImagesTest, BoxesShareTheirFrameBitmap) {
  auto box = ui->_loadBox(xml("<box/>"));
  EXPECT_EQ(box->get_width(), 10);
  EXPECT_EQ(box->get_height(), 10);
  ASSERT_TRUE(box->graphic);
  // The key holds the size and the colour as a signed 32-bit number: 0xFF000000 is 4278190080, and
  // minus 4294967296 that is -16777216. Boxes that agree on the key share one graphic, so drawing
  // into one would change the others.
  EXPECT_EQ(box->graphic->key.value_or(""), "10x10:-16777216:1");
  auto bitmap = box->get_pixels();
  // Just the outermost pixels are coloured; one step inwards, at (1, 1) and (8, 8), the box is
  // transparent.
  EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(bitmap->getPixel32(9, 5), 0xFF000000u);
  EXPECT_EQ(bitmap->getPixel32(1, 1), 0u);
  EXPECT_EQ(bitmap->getPixel32(8, 8), 0u);
  auto again = ui->_loadBox(xml("<box/>"));
  EXPECT_EQ(again->graphic, box->graphic);

  // Each side is raised on its own, 3 to 12 and 2 to 14.
  auto limited = ui->_loadBox(xml(R"(<box width="3" height="2"><min_size width="12" height="14"/></box>)"));
  EXPECT_EQ(limited->get_width(), 12);
  EXPECT_EQ(limited->get_height(), 14);
  // An unreadable box colour throws, unlike the second tile test colour further down, which falls
  // back to 0.
  EXPECT_NE(errorOf([&] { ui->_loadBox(xml(R"(<box color="pinkish"/>)")); })
                .find("U.parseHex() unable to parse hex String pinkish"),
            std::string::npos);
}

// The thickness is 1 unless given. A known axis reads its length from the matching side and
// ignores the other: "v" with height 12 and width 7 is 1 x 12. Without an axis, 25 x 9 gives a
// horizontal line of 25 x 1, while an unknown word with 6 x 20 gives a vertical one that uses both
// sides.
TEST_F(KtUIImagesTest, LineElements) {
  struct Case {
    const char* element;
    LineAxis axis;
    double w, h;
  } cases[] = {
      {R"(<line axis="vert" thickness="3" height="40"/>)", LineAxis::VERTICAL, 3, 40},
      {R"(<line axis="h" width="50"/>)", LineAxis::HORIZONTAL, 50, 1},
      {R"(<line width="25" height="9"/>)", LineAxis::HORIZONTAL, 25, 1},
      {R"(<line axis="v" height="12" width="7"/>)", LineAxis::VERTICAL, 1, 12},
      {R"(<line axis="slanted" width="6" height="20"/>)", LineAxis::VERTICAL, 6, 20},
  };
  for (const Case& c : cases) {
    auto line = ui->_loadLine(xml(c.element));
    EXPECT_EQ(line->axis, c.axis) << c.element;
    EXPECT_EQ(line->get_width(), c.w) << c.element;
    EXPECT_EQ(line->get_height(), c.h) << c.element;
  }
  auto red = ui->_loadLine(xml(R"(<line color="0xffff0000"/>)"));
  EXPECT_EQ(red->color & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(KtUIImagesTest, SpriteElements) {
  const std::string src = picture("face", 40, 20);
  // With one side and a ratio, the other side is derived: 100 / 2 = 50 here and 50 * 2 = 100
  // below. The axis is set to suit the side that was given, so later resizes go on deriving the
  // same one.
  auto byWidth = ui->_loadSprite(xml(R"(<sprite src="face" width="100" resize_ratio="2"/>)"));
  EXPECT_EQ(byWidth->get_height(), 50);
  EXPECT_EQ(byWidth->resize_ratio_axis, 1);
  EXPECT_EQ(byWidth->resize_ratio, 2);
  auto byHeight = ui->_loadSprite(xml(R"(<sprite src="face" height="50" resize_ratio="2"/>)"));
  EXPECT_EQ(byHeight->get_width(), 100);
  EXPECT_EQ(byHeight->resize_ratio_axis, 0);

  auto own = ui->_loadSprite(xml(R"(<sprite src="face"/>)"));
  // No size asked for, so the source itself is shown and no copy is made.
  EXPECT_EQ(own->graphic->key.value_or(""), src);
  EXPECT_EQ(own->get_width(), 40);
  auto copy = ui->_loadSprite(xml(R"(<sprite src="face" width="80" height="10"/>)"));
  EXPECT_EQ(copy->graphic->key.value_or(""), src + "_80x10");
  EXPECT_FALSE(copy->scale_on_resize);
  // A scalable sprite stretches the source on screen and keeps its key, where the one above got a
  // copy made for 80 x 10. Both measure the same, so the key is what tells them apart.
  auto stretched =
      ui->_loadSprite(xml(R"(<sprite src="face" width="80" height="10" scalable="true"/>)"));
  EXPECT_EQ(stretched->graphic->key.value_or(""), src);
  EXPECT_TRUE(stretched->scale_on_resize);
  EXPECT_EQ(stretched->get_width(), 80);
  EXPECT_EQ(stretched->get_height(), 10);
  // "se" names the bottom-right corner, which as a fraction of the size is 1 across.
  auto anchored =
      ui->_loadSprite(xml(R"(<sprite src="face" width="8" height="8" resize_point="se"/>)"));
  ASSERT_TRUE(anchored->resize_point);
  EXPECT_EQ(anchored->resize_point->x, 1);

  // Without a src the sprite gets a made graphic, transparent unless a colour is given.
  auto clear = ui->_loadSprite(xml(R"(<sprite width="6" height="4"/>)"));
  EXPECT_EQ(clear->get_width(), 6);
  EXPECT_EQ(clear->get_pixels()->getPixel32(0, 0), 0u);
  auto dot = ui->_loadSprite(xml(R"(<sprite color="0xff00ff00"/>)"));
  EXPECT_EQ(dot->get_width(), 1) << "an unset side is one pixel";
  EXPECT_EQ(dot->get_pixels()->getPixel32(0, 0), 0xFF00FF00u);

  // Ids from layouts reach files only through the asset library's check.
  EXPECT_NE(errorOf([&] { ui->_loadSprite(xml(R"(<sprite src="raw:../../etc/passwd"/>)")); }),
            "");
}

// --- Tile test elements ---

TEST_F(KtUIImagesTest, TileTestElements) {
  struct Case {
    const char* element;
    double w, h;
  } cases[] = {
      {R"(<tile_test tiles_w="4" tiles_h="2"/>)", 8, 4},
      {R"(<tile_test tiles_w="5" tiles_h="3" width="100" height="60"/>)", 100, 60},
      {R"(<tile_test tiles_w="4" tiles_h="4" width="100" height="100"><max_size width="60"/></tile_test>)",
       60, 60},
      {R"(<tile_test tiles_w="10" tiles_h="10" width="5" height="5"/>)", 20, 20},
      {R"(<tile_test tiles_w="0" tiles_h="-2" width="5" height="5"/>)", 5, 5},
      {R"(<tile_test width="4" height="4"><min_size width="40" height="40"/></tile_test>)", 40, 40},
  };
  for (const Case& c : cases) {
    auto tiles = ui->_loadTileTest(xml(c.element));
    EXPECT_EQ(tiles->get_width(), c.w) << c.element;
    EXPECT_EQ(tiles->get_height(), c.h) << c.element;
  }
  // Loading keeps the tile of 20, so the width is 5 * 20 = 100. The next drawing brings it down to
  // 16, a multiple of 8, and 5 * 16 = 80.
  auto based = ui->_loadTileTest(
      xml(R"(<tile_test tiles_w="5" tiles_h="3" width="100" height="60" base_tile_size="8"/>)"));
  EXPECT_EQ(based->get_width(), 100);
  based->resize(0, 0);
  EXPECT_EQ(based->get_width(), 80);
  auto coloured = ui->_loadTileTest(xml(R"(<tile_test color1="0x80102030" color2="zzz"/>)"));
  // The alpha written in the text is kept, not forced to opaque.
  EXPECT_EQ(coloured->_color1, 0x80102030u);
  EXPECT_EQ(coloured->_color2, 0u);
  EXPECT_EQ(ui->_loadTileTest(xml("<tile_test/>"))->_color1, 0xFF808080u);
}

// --- Bars ---

TEST_F(KtUIImagesTest, BarElements) {
  // The value starts at the maximum, so a bar without attributes shows full.
  auto plain = ui->_loadBar(xml("<bar/>"));
  EXPECT_EQ(plain->barWidth, 100);
  EXPECT_EQ(plain->barHeight, 10);
  EXPECT_EQ(plain->fillDirection, kite::ui::KtBarFillDirection::LEFT_TO_RIGHT);
  EXPECT_EQ(plain->style->filledColor, 0xFFFF0000u);
  EXPECT_EQ(plain->min, 0);
  EXPECT_EQ(plain->max, 100);
  EXPECT_EQ(plain->value, 100);
  EXPECT_FALSE(plain->style->borderColor);
  EXPECT_EQ(plain->style->chunkSize, 1);
  EXPECT_EQ(plain->style->gradRotation, 90);

  EXPECT_EQ(ui->_loadBar(xml(R"(<bar color="0xff0000ff"/>)"))->style->filledColor, 0xFF0000FFu);
  // filled_color wins when both are given; color is the short form.
  EXPECT_EQ(ui->_loadBar(xml(R"(<bar color="0xff0000ff" filled_color="0xff00ff00"/>)"))
                ->style->filledColor,
            0xFF00FF00u);
  auto graded = ui->_loadBar(xml(R"(<bar colors="0xff000000,0xffffffff"/>)"));
  // The single colour is cleared whenever several colours or a picture are set, so the style
  // describes one kind of fill at a time.
  EXPECT_FALSE(graded->style->filledColor);
  EXPECT_EQ(graded->style->filledColors, (std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu}));
  picture("fill", 20, 4);
  auto imaged = ui->_loadBar(xml(R"(<bar src="fill" width="20" height="4"/>)"));
  EXPECT_EQ(imaged->style->filledImgSrc, "assets/gfx/fill.png");
  EXPECT_FALSE(imaged->style->filledColor);
  // The direction is matched without regard to case, and an unknown word falls back to left to
  // right.
  EXPECT_EQ(ui->_loadBar(xml(R"(<bar fill_direction="Bottom_To_TOP"/>)"))->fillDirection,
            kite::ui::KtBarFillDirection::BOTTOM_TO_TOP);
  EXPECT_EQ(ui->_loadBar(xml(R"(<bar fill_direction="diagonal"/>)"))->fillDirection,
            kite::ui::KtBarFillDirection::LEFT_TO_RIGHT);
  // A side that is given leaves the other at its default: 100 wide here, 10 high for the bar
  // below.
  auto tall = ui->_loadBar(xml(R"(<bar height="30"/>)"));
  EXPECT_EQ(tall->barWidth, 100);
  EXPECT_EQ(tall->barHeight, 30);
  auto wide = ui->_loadBar(xml(R"(<bar width="30" min="10" max="20" value="15"/>)"));
  EXPECT_EQ(wide->barHeight, 10);
  EXPECT_EQ(wide->value, 15);

  // A border colour turns the border on: the frame shows in that colour.
  auto bordered = ui->_loadBar(xml(R"(<bar border_color="0xff0000ff"/>)"));
  // The frame is compared with that of the plain bar, since storing the colour alone would not
  // prove that it is drawn.
  EXPECT_EQ(bordered->style->borderColor, 0xFF0000FFu);
  EXPECT_NE(bordered->get_pixels()->getPixel32(0, 0), plain->get_pixels()->getPixel32(0, 0));
}

// The bar follows the named widget's field through the reflection registry.
TEST_F(KtUIImagesTest, BarsFollowTheirVariableByName) {
  // The bar refers to its parent weakly, so this variable has to keep the widget alive through the
  // test.
  auto owner = make<KtUISprite>(0.0, 0.0);
  owner->resize_ratio = 25;
  ui->_asset_index["owner"] = owner;
  // The reference is written "Owner" and found under "owner", so keys in the index are expected in
  // lower case.
  auto bar = ui->_loadBar(xml(R"(<bar parent_ref="Owner" variable="resize_ratio"/>)"));
  EXPECT_EQ(bar->parent.lock(), owner);
  // The value is read from the field on update: resize_ratio is 25, within the default 0 to 100,
  // so the bar shows 25.
  bar->update(0.016);
  EXPECT_EQ(bar->value, 25);
  // An unknown name still gives a bar, just one without a parent to follow.
  EXPECT_FALSE(ui->_loadBar(xml(R"(<bar parent_ref="nobody"/>)"))->parent.lock());
}

}  // namespace
}  // namespace kite::addons::ui::testing
