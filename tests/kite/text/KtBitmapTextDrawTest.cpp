#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtBitmapFont.h"
#include "kite/graphics/tile/KtDrawTilesItem.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtBitmapText.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"

namespace kite::text {
namespace {

using kite::graphics::frames::KtBitmapFont;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

constexpr uint32_t BACKDROP = 0xFF303030;

// Bitmap-font text drawn through cameras, in both render modes.
class KtBitmapTextDrawTest : public kite::test::CacheTest {
 protected:
  using Tiles = kite::graphics::tile::KtDrawTilesItem;
  void SetUp() override {
    CacheTest::SetUp();
    savedCamera = KtG::camera;
  }
  void TearDown() override {
    for (auto& c : *cameras) c->destroy();
    cameras->clear();
    KtG::camera = savedCamera;
    CacheTest::TearDown();
  }
  static void mode(bool tile) {
    KtG::renderTile = tile;
    KtG::renderBlit = !tile;
  }
  // Made after the render mode is chosen, with its background laid as a frame starts.
  Ref<KtCamera> addCamera() {
    auto c = make<KtCamera>(0.0, 0.0, 100, 60, 1.0);
    c->bgColor = BACKDROP;
    cameras->push_back(c);
    KtG::camera = (*cameras)[0];
    if (KtG::renderTile) {
      c->clearDrawStack();
      c->canvas->get_graphics()->clear();
      c->fill(c->bgColor & 0xFFFFFF, false, (c->bgColor >> 24) / 255.0);
    } else {
      c->fill(c->bgColor, false);
    }
    return c;
  }
  // What the camera shows, composited as the stage would.
  static Ref<BitmapData> picture(const Ref<KtCamera>& c) {
    auto out = make<BitmapData>(c->width, c->height, true, 0u);
    if (KtG::renderTile) {
      c->render();
      out->draw(*c->canvas);
    } else {
      out->copyPixels(*c->buffer, c->buffer->rect(), vellum::geom::Point(0, 0));
    }
    return out;
  }
  Ref<KtBitmapText> onCameras(const Ref<KtBitmapText>& t) {
    t->set_cameras(cameras);
    return t;
  }
  Ref<KtCameraList> cameras = std::make_shared<KtCameraList>();
  Ref<KtCamera> savedCamera;
};

struct Look {
  const char* name;
  std::function<void(KtBitmapText&)> set;
};

TEST_F(KtBitmapTextDrawTest, TileAndBlitModesDrawTheSamePicture) {
  const std::vector<Look> looks{
      {"plain", [](KtBitmapText&) {}},
      {"wrapped and centred",
       [](KtBitmapText& t) {
         t.set_autoSize(false);
         t.set_fieldWidth(40);
         t.set_alignment(KtTextAlign::CENTER);
       }},
      {"by characters, right",
       [](KtBitmapText& t) {
         t.set_autoSize(false);
         t.set_wrapByWord(false);
         t.set_fieldWidth(33);
         t.set_alignment(KtTextAlign::RIGHT);
         t.set_lineSpacing(2);
       }},
      {"justified, spaced",
       [](KtBitmapText& t) {
         t.set_alignment(KtTextAlign::JUSTIFY);
         t.set_letterSpacing(1);
         t.set_padding(3);
       }},
      {"text colour",
       [](KtBitmapText& t) {
         t.set_useTextColor(true);
         t.set_textColor(0xFFFF8040);
       }},
      {"background",
       [](KtBitmapText& t) {
         t.set_background(true);
         t.set_backgroundColor(0xFF2040A0);
         t.set_padding(2);
       }},
      // The frame makes no room for a border: the picture form cuts the copies at the
      // frame's edge while the glyph quads go beyond it, so the padding holds the border.
      {"outline",
       [](KtBitmapText& t) {
         t.setBorderStyle(KtTextBorderStyle::OUTLINE, 0xFF000000, 1, 1);
         t.set_padding(1);
       }},
      {"fast outline in red",
       [](KtBitmapText& t) {
         t.setBorderStyle(KtTextBorderStyle::OUTLINE_FAST, 0xFFFF0000, 2, 1);
         t.set_padding(2);
       }},
      {"shadow",
       [](KtBitmapText& t) {
         t.setBorderStyle(KtTextBorderStyle::SHADOW, 0xFF0000FF, 2, 1);
         t.set_padding(2);
       }},
      {"translucent outline over a background",
       [](KtBitmapText& t) {
         t.setBorderStyle(KtTextBorderStyle::OUTLINE, 0x80FF0000, 1, 1);
         t.set_background(true);
         t.set_backgroundColor(0xFF204020);
         t.set_padding(1);
       }},
      {"turned and scaled",
       [](KtBitmapText& t) {
         t.set_angle(90);
         t.scale->set(2, 1);
       }},
      {"tinted", [](KtBitmapText& t) { t.set_color(0x80FF40); }},
      {"faded", [](KtBitmapText& t) { t.set_alpha(0.5); }},
      {"upper case, one line",
       [](KtBitmapText& t) {
         t.set_autoUpperCase(true);
         t.set_multiLine(false);
       }},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    Ref<BitmapData> shown[2];
    for (int m = 0; m < 2; ++m) {
      mode(m == 0);
      emptyCache();
      auto cam = addCamera();
      auto t = onCameras(make<KtBitmapText>());
      t->set_text("Ember Vigil\nhold the gate!");
      t->set_x(7);
      t->set_y(9);
      look.set(*t);
      t->draw();
      shown[m] = picture(cam);
      t->destroy();
      cam->destroy();
      cameras->clear();
    }
    int32_t worst = 0, drawn = 0;
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 100; ++x) {
        const uint32_t tile = shown[0]->getPixel32(x, y), blit = shown[1]->getPixel32(x, y);
        if (blit != BACKDROP) ++drawn;
        for (int shift = 0; shift < 32; shift += 8) {
          const int32_t d =
              std::abs(int32_t((tile >> shift) & 0xFF) - int32_t((blit >> shift) & 0xFF));
          if (d > worst) {
            worst = d;
            if (d > 1)
              ADD_FAILURE() << "at " << x << ", " << y << std::hex << ": tile " << tile << ", blit "
                            << blit;
          }
        }
      }
    EXPECT_LE(worst, 1);
    EXPECT_GT(drawn, 40);  // the text is in view
  }
}

TEST_F(KtBitmapTextDrawTest, TileModeSendsOneBatchOfGlyphQuadsPerCamera) {
  mode(true);
  auto first = addCamera();
  auto second = addCamera();
  auto t = onCameras(make<KtBitmapText>());
  t->set_text("ab c");
  t->setBorderStyle(KtTextBorderStyle::OUTLINE_FAST, 0xFF000000, 1, 1);
  t->draw();
  for (const auto& cam : {first, second}) {
    int32_t batches = 0;
    for (auto item = cam->_headOfDrawStack; item; item = item->next) {
      ++batches;
      auto tiles = std::static_pointer_cast<Tiles>(item);
      // Three glyphs, four border copies each, then the glyphs themselves.
      EXPECT_EQ(tiles->get_numTiles(), 3 * 4 + 3);
      EXPECT_EQ(tiles->graphics, KtBitmapFont::getDefaultFont()->get_parent());
    }
    EXPECT_EQ(batches, 1);
  }
  // A camera that cannot see the text gets nothing.
  auto blind = addCamera();
  blind->scroll->set(500, 0);
  t->draw();
  EXPECT_FALSE(blind->_headOfDrawStack);
}

TEST_F(KtBitmapTextDrawTest, TranslucentTextColourFadesTheGlyphsInTileMode) {
  mode(true);
  auto cam = addCamera();
  auto t = onCameras(make<KtBitmapText>());
  t->set_text("l");
  t->set_useTextColor(true);
  t->set_textColor(0x80FFFFFF);
  t->set_alpha(0.5);
  t->set_x(10);
  t->set_y(10);
  t->draw();
  // "l" is a column of five pixels: 128/255 of the half alpha over the backdrop.
  const uint32_t p = picture(cam)->getPixel32(10, 10);
  const double a = 128.0 / 255 * 0.5;
  EXPECT_NEAR(double((p >> 16) & 0xFF), 0x30 + (0xFF - 0x30) * a, 1.5);
}

}  // namespace
}  // namespace kite::text
