#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"
#include "vellum/geom/Point.h"

namespace kite::test {

// The largest difference of one channel between two pictures of one size. Each pixel that
// raises it past `tolerance` is reported, so a failure says where the pictures part.
inline int32_t worstChannelDifference(const vellum::display::BitmapData& a,
                                      const vellum::display::BitmapData& b, int32_t tolerance = 1) {
  int32_t worst = 0;
  for (int32_t y = 0; y < a.height(); ++y)
    for (int32_t x = 0; x < a.width(); ++x) {
      const uint32_t pa = a.getPixel32(x, y), pb = b.getPixel32(x, y);
      for (int shift = 0; shift < 32; shift += 8) {
        const int32_t d = std::abs(int32_t((pa >> shift) & 0xFF) - int32_t((pb >> shift) & 0xFF));
        if (d > worst) {
          worst = d;
          if (d > tolerance)
            ADD_FAILURE() << "at " << x << ", " << y << std::hex << ": " << pa << " against " << pb;
        }
      }
    }
  return worst;
}

// How many pixels of a picture differ from one colour.
inline int32_t pixelsOtherThan(const vellum::display::BitmapData& picture, uint32_t color) {
  int32_t n = 0;
  for (int32_t y = 0; y < picture.height(); ++y)
    for (int32_t x = 0; x < picture.width(); ++x)
      if (picture.getPixel32(x, y) != color) ++n;
  return n;
}

// Objects drawn through cameras of the test's own, in either render mode. The cameras are
// destroyed and the game's camera put back after each test.
template <typename Base = CacheTest>
class CameraDrawTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    savedCamera = KtG::camera;
  }
  void TearDown() override {
    for (auto& c : *cameras) c->destroy();
    cameras->clear();
    KtG::camera = savedCamera;
    Base::TearDown();
  }
  static void mode(bool tileMode) {
    KtG::renderTile = tileMode;
    KtG::renderBlit = !tileMode;
  }
  // Made after the render mode is chosen: the camera builds its canvas or its buffer. The
  // first camera made is the game's camera.
  vellum::core::Ref<KtCamera> addCamera(uint32_t bg = 0xFF000000, int32_t width = 100,
                                        int32_t height = 80) {
    auto c = vellum::core::make<KtCamera>(0.0, 0.0, width, height, 1.0);
    c->bgColor = bg;
    cameras->push_back(c);
    KtG::camera = (*cameras)[0];
    return c;
  }
  template <typename T>
  vellum::core::Ref<T> onCameras(vellum::core::Ref<T> object) {
    object->set_cameras(cameras);
    return object;
  }
  // The lock step of the frame: empty stack and background (tile), background (blit).
  static void lock(const vellum::core::Ref<KtCamera>& c) {
    if (KtG::renderTile) {
      c->clearDrawStack();
      c->canvas->get_graphics()->clear();
      c->fill(c->bgColor & 0xFFFFFF, false, (c->bgColor >> 24) / 255.0);
    } else {
      c->fill(c->bgColor, false);
    }
  }
  // What the camera shows, composited as the stage would: the canvas's draw calls, or the
  // buffer.
  static vellum::core::Ref<vellum::display::BitmapData> picture(
      const vellum::core::Ref<KtCamera>& c) {
    auto out = vellum::core::make<vellum::display::BitmapData>(c->width, c->height, true, 0u);
    if (KtG::renderTile) {
      c->render();
      out->draw(*c->canvas);
    } else {
      out->copyPixels(*c->buffer, c->buffer->rect(), vellum::geom::Point(0, 0));
    }
    return out;
  }

  vellum::core::Ref<KtCameraList> cameras = std::make_shared<KtCameraList>();
  vellum::core::Ref<KtCamera> savedCamera;
};

}  // namespace kite::test
