#include "kite/KtCamera.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"

namespace kite {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::display::Bitmap;
using vellum::display::BitmapData;
using vellum::display::Graphics;
using vellum::display::Sprite;

constinit vellum::core::Ref<KtCameraList> KtCamera::defaultCameras;
constinit double KtCamera::defaultZoom = 1;

void KtCamera::init(double x_, double y_, int32_t width_, int32_t height_, double zoom_) {
  KtBasic::init();
  x = x_;
  y = y_;
  width = width_ < 1 ? KtG::width : width_;
  height = height_ < 1 ? KtG::height : height_;
  zoom = zoom_ == 0 ? defaultZoom : zoom_;
  initialZoom = zoom;
  scroll = KtPoint::get();
  pixelPerfectRender = KtG::renderBlit;
  // The main camera's colour, or opaque black while there is none.
  bgColor = KtG::camera ? KtG::camera->bgColor : 0xFF000000;
  flashSprite = make<Sprite>();
  flashSprite->set_x(x);
  flashSprite->set_y(y);
  if (KtG::renderBlit) {
    buffer = make<BitmapData>(std::max(width, 1), std::max(height, 1), true, 0u);
    screen = make<Bitmap>(buffer);
    flashSprite->addChild(screen);
  } else if (KtG::renderTile) {
    canvas = make<Sprite>();
    flashSprite->addChild(canvas);
  }
}

void KtCamera::destroy() {
  KtBasic::destroy();
  scroll = kite::util::KtDestroyUtil::put(scroll);
  if (screen) screen->set_bitmapData(nullptr);
  if (buffer) buffer->dispose();
  buffer = nullptr;
  screen = nullptr;
  canvas = nullptr;
  flashSprite = nullptr;
}

void KtCamera::update(double /*elapsed*/) {}

void KtCamera::onResize() {
  checkResize();
}

void KtCamera::checkResize() {
  if (!KtG::renderBlit || !screen) return;
  int32_t w = std::max(width, 1), h = std::max(height, 1);
  if (buffer && buffer->width() == w && buffer->height() == h) return;
  if (buffer) buffer->dispose();
  buffer = make<BitmapData>(w, h, true, 0u);
  screen->set_bitmapData(buffer);
  screenDirty = true;
}

void KtCamera::clearDrawStack() {}

void KtCamera::render() {}

void KtCamera::drawFX() {}

void KtCamera::fill(uint32_t color, bool blendAlpha, double fxAlpha, Graphics* graphics) {
  if (KtG::renderBlit) {
    if (!buffer || buffer->disposed()) return;
    uint32_t* px = buffer->data();
    size_t n = static_cast<size_t>(buffer->width()) * static_cast<size_t>(buffer->height());
    uint32_t a = color >> 24;
    if (!blendAlpha || a == 255) {
      std::fill(px, px + n, color);
    } else if (a != 0) {
      // Source over destination, straight alpha.
      for (size_t i = 0; i < n; ++i) {
        uint32_t d = px[i];
        uint32_t da = d >> 24;
        uint32_t outA = a + da * (255 - a) / 255;
        if (outA == 0) continue;
        auto channel = [&](int shift) {
          uint32_t sc = (color >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
          return ((sc * a * 255 + dc * da * (255 - a)) / (outA * 255)) << shift;
        };
        px[i] = (outA << 24) | channel(16) | channel(8) | channel(0);
      }
    }
    buffer->touch();
    return;
  }
  if (fxAlpha == 0) return;
  Graphics* g = graphics ? graphics : (canvas ? canvas->get_graphics().get() : nullptr);
  if (!g) return;
  g->beginFill(color & 0xFFFFFF, fxAlpha);
  g->drawRect(-1, -1, width + 2.0, height + 2.0);
  g->endFill();
}

void KtCamera::drawPixels(const vellum::core::Ref<BitmapData>& /*pixels*/,
                          const vellum::geom::Matrix& /*matrix*/,
                          const vellum::geom::ColorTransform* /*transform*/) {
  ++drawPixelsCalls;
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::KtCamera, "kite.KtCamera", kite::KtBasic) {
  c.field("x", &KtCamera::x)
      .field("y", &KtCamera::y)
      .field("width", &KtCamera::width)
      .field("height", &KtCamera::height)
      .field("zoom", &KtCamera::zoom)
      .field("scroll", &KtCamera::scroll)
      .field("pixelPerfectRender", &KtCamera::pixelPerfectRender)
      .field("bgColor", &KtCamera::bgColor)
      .constructor();
}
