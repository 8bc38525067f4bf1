/*
 * Turns a bitmap into coloured particles that drift, slow down and fade. setBitmap clones the
 * source and runs reset, which has getPixelList rebuild the particles; update then moves them and
 * advances the clock, and draw shows those whose end time is still ahead. A particle is one index
 * shared by the position, velocity, colour and time lists, so the four must grow together. Its
 * colour is also the key of the sprite that draws it.
 */
#include "vexil/effects/KtPixelWind.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtRandom.h"
#include "kite/util/KtArrayUtil.h"
#include "vellum/core/Reflect.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

void KtPixelWind::init(double x, double y, const Ref<BitmapData>& bitmap) {
  KtObject::init(x, y, 0, 0);
  drawOffset = {x, y};
  if (bitmap) setBitmap(bitmap);
}

kite::math::KtRandom& KtPixelWind::rnd() const { return random ? *random : *kite::KtG::random; }

size_t KtPixelWind::maxParticles(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  // Widening before the multiplication avoids signed 32-bit overflow. The division rounds down: 16
  // by 16 gives 32, while 3 by 2 gives 0 and so no particles.
  return static_cast<size_t>(width) * static_cast<size_t>(height) / 8;
}

void KtPixelWind::destroy() {
  KtObject::destroy();
  clearArrays();
  _timeList.clear();
  for (auto& [colour, sprite] : _pixels)
    if (sprite) sprite->destroy();
  _pixels.clear();
  if (bmp_src) bmp_src->dispose();
  bmp_src = nullptr;
  _hasContent = false;
}

void KtPixelWind::reset(double x, double y) {
  clearArrays();
  KtObject::reset(x, y);
  getPixelList();
}

void KtPixelWind::clearArrays() {
  kite::util::KtArrayUtil::clearArray(_posList);
  kite::util::KtArrayUtil::clearArray(_colList);
  kite::util::KtArrayUtil::clearArray(_velocityList);
}

void KtPixelWind::setBitmap(const Ref<BitmapData>& bitmap, double lifeTime) {
  if (!bitmap) {
    _hasContent = false;
    return;
  }
  life_time = lifeTime;
  if (bmp_src) bmp_src->dispose();
  bmp_src = bitmap->clone();
  // life_time has to be set by now, because getPixelList, reached through reset, draws the
  // particles' end times from it.
  reset(x, y);
  drawOffset = {x, y};
  _hasContent = true;
  time_elapsed = 0;
}

void KtPixelWind::getPixelList() {
  _velocityList.clear();
  _posList.clear();
  _timeList.clear();
  _colList.clear();
  for (auto& [colour, sprite] : _pixels)
    if (sprite) sprite->destroy();
  _pixels.clear();
  if (!bmp_src) return;
  const int32_t w = bmp_src->width(), h = bmp_src->height();
  const size_t cap = maxParticles(w, h);
  const double cx = w * 0.5, cy = h * 0.5;
  auto& r = rnd();
  for (int32_t i = 0; i < w && _colList.size() < cap; ++i)
    for (int32_t j = 0; j < h && _colList.size() < cap; ++j) {
      if (r.float_(0, 1) > 0.125) continue;
      const uint32_t colour = bmp_src->getPixel32(i, j);
      if (colour == 0) continue;
      const int32_t size = r.int_(0, 2);
      // The map holds exactly the colours of _colList: a lookup, not a walk of the list.
      if (_pixels.find(colour) == _pixels.end()) {
        auto blob = make<kite::KtSprite>(0.0, 0.0);
        const std::string path = BLOB_IMAGES[size];
        const auto key = kite::addons::ui::U::loadImageScaleToHeight(
            path, UU::pt600(BLOB_HEIGHTS[size]));
        blob->loadGraphic(key.value_or(path));
        // The map key keeps the alpha byte but the tint drops it, so pixels of equal RGB and
        // different alpha get separate sprites.
        blob->set_color(colour & 0x00FFFFFFu);
        _pixels.emplace(colour, blob);
      }
      _colList.push_back(colour);
      double rx = r.float_(0, 1);
      double ry = r.float_(0, 1);
      if (r.float_(0, 100) < 50) rx = -rx;
      if (r.float_(0, 100) < 50) ry = -ry;
      const double f = JITTER[size];
      double dx = cx - i, dy = cy - j;
      const double length = std::sqrt(dx * dx + dy * dy);
      if (length > 0) {
        dx /= length;
        dy /= length;
      }
      // The pull is a unit vector towards the centre times SPEED, with jitter on top. With the
      // default speed and size 0, a pixel level with the centre on its left gets 250 plus or minus
      // up to 187.5 across. A pixel exactly at the centre has no pull, just jitter.
      _velocityList.push_back(
          {rx * f * SPEED * 0.75 + dx * SPEED, ry * f * SPEED * 0.75 + dy * SPEED});
      _posList.push_back({static_cast<double>(i), static_cast<double>(j)});
      _timeList.push_back(r.float_(life_time * 0.5, life_time));
    }
}

void KtPixelWind::update(double elapsed) {
  // Nothing to move before a bitmap was ever set.
  if (!bmp_src) return;
  KtObject::update(elapsed);
  for (size_t k = 0; k < _posList.size(); ++k) {
    Vec& p = _posList[k];
    Vec& v = _velocityList[k];
    p.x += v.x * elapsed;
    p.y += v.y * elapsed;
    // This equals v * (1 - (1 - SLOWDOWN) * elapsed): at 0.99, a speed of 250 drops to 247.5 over
    // a step of one second.
    v.x = v.x * (1 - elapsed) + v.x * SLOWDOWN * elapsed;
    v.y = v.y * (1 - elapsed) + v.y * SLOWDOWN * elapsed;
  }
  time_elapsed += elapsed;
  alpha = time_elapsed > life_time ? 0 : 1 - time_elapsed / life_time;
}

void KtPixelWind::draw() {
  if (!_hasContent || alpha <= 0) return;
  const double fade = life_time * 0.5;
  for (size_t k = 0; k < _posList.size(); ++k) {
    const double end = _timeList[k];
    if (end <= time_elapsed) continue;
    auto it = _pixels.find(_colList[k]);
    if (it == _pixels.end() || !it->second) continue;
    // One sprite serves every particle of its colour, so position and alpha must be set again
    // before each draw.
    kite::KtSprite& blob = *it->second;
    blob.x = drawOffset.x + _posList[k].x;
    blob.y = drawOffset.y + _posList[k].y;
    // A particle stays opaque until half a lifetime before its end: with life_time 10 and an end
    // of 7, it fades from second 2 to second 7.
    blob.set_alpha(std::clamp(fade > 0 ? (end - time_elapsed) / fade : 0.0, 0.0, 1.0));
    blob.draw();
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::KtPixelWind, "com.corvanta.vexil.KtPixelWind",
                    kite::KtObject) {}
