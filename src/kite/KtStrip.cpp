/*
 * Hands a textured triangle mesh to each visible, existing camera in the sprite's list, as views
 * of the owner's vectors. Without a graphic or a vertex list nothing is drawn, which is also the
 * state destroy leaves behind.
 */
#include "kite/KtStrip.h"

#include <span>

#include "kite/KtCamera.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"

namespace kite {

namespace {

// An absent list becomes an empty span, so indices, texture coordinates or colours may be null
// here. The span borrows the vector and must not outlive it.
template <typename T>
std::span<const T> spanOf(const vellum::core::Ref<std::vector<T>>& list) {
  return list ? std::span<const T>(*list) : std::span<const T>();
}

}  // namespace

void KtStrip::init(double x, double y, const kite::system::KtGraphicAsset& simpleGraphic) {
  KtSprite::init(x, y, simpleGraphic);
}

void KtStrip::destroy() {
  vertices = nullptr;
  indices = nullptr;
  uvtData = nullptr;
  colors = nullptr;
  KtSprite::destroy();
}

void KtStrip::draw() {
  if (alpha == 0 || !graphic || !vertices) return;
  const auto cameras = get_cameras();
  if (!cameras) return;
  // By index: a camera may be added to the list while this one draws.
  for (size_t i = 0; i < cameras->size(); ++i) {
    const auto camera = (*cameras)[i];
    if (!camera || !camera->visible || !camera->exists) continue;
    getScreenPosition(_point, camera);
    camera->drawTriangles(graphic, spanOf(vertices), spanOf(indices), spanOf(uvtData),
                          spanOf(colors), _point, blend, repeat, antialiasing);
  }
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::KtStrip, "kite.KtStrip", kite::KtSprite) {
  using kite::KtStrip;
  c.field("repeat", &KtStrip::repeat).constructor();
}
