#include "kite/KtCamera.h"

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Reflect.h"

namespace kite {

using kite::math::KtPoint;

constinit vellum::core::Ref<KtCameraList> KtCamera::defaultCameras;
constinit double KtCamera::defaultZoom = 1;

void KtCamera::init(double x_, double y_, int32_t width_, int32_t height_, double zoom_) {
  KtBasic::init();
  x = x_;
  y = y_;
  width = width_ < 1 ? KtG::width : width_;
  height = height_ < 1 ? KtG::height : height_;
  zoom = zoom_ == 0 ? defaultZoom : zoom_;
  scroll = KtPoint::get();
  pixelPerfectRender = KtG::renderBlit;
  // The main camera's colour, or opaque black while there is none.
  bgColor = KtG::camera ? KtG::camera->bgColor : 0xFF000000;
}

void KtCamera::destroy() {
  KtBasic::destroy();
  scroll = kite::util::KtDestroyUtil::put(scroll);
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
