/*
 * Carries one pointer position through display object units, game pixels, camera view and world.
 * setGlobalScreenPositionUnsafe stores whole game pixels, and updatePositions then derives the
 * cached view and world values from them for the default camera. getScreenPosition and
 * getWorldPosition compute afresh from the game pixels, while getPosition returns the cache. The
 * cache reflects the camera as it was at the last updatePositions, so it must be refreshed after
 * the camera moves.
 */
#include "kite/input/KtPointer.h"

#include <cmath>

#include "kite/KtBasic.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/math/KtPoint.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::input {

using kite::math::KtPoint;
using kite::util::KtStringUtil;
using kite::util::LabelValuePair;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

// One axis of the scale mode's mapping: game = multiplier * local / scale + offset. The defaults
// leave a position unchanged, which is the result when there is no scale mode.
struct Conversion {
  double multiplier = 1;
  double scale = 1;
  double offset = 0;
};

Conversion conversion(bool horizontal) {
  Conversion c;
  const auto& mode = KtG::scaleMode;
  if (!mode) return c;
  if (mode->pointerMultiplier)
    c.multiplier = horizontal ? mode->pointerMultiplier->x : mode->pointerMultiplier->y;
  if (mode->scale) c.scale = horizontal ? mode->scale->x : mode->scale->y;
  // A scale mode that has not measured the window yet has no scale: read it as 1.
  if (c.scale == 0 || !std::isfinite(c.scale)) c.scale = 1;
  if (mode->pointerOffset) c.offset = horizontal ? mode->pointerOffset->x : mode->pointerOffset->y;
  return c;
}

// Where a camera's view begins on the game screen once zoomed about its middle: a view point
// is (game point - origin) / zoom, both ways.
struct View {
  double originX = 0;
  double originY = 0;
  double zoom = 1;
};

View viewOf(const KtCamera& camera) {
  // Only zoom beyond the initial zoom shifts the origin. With x 0, width 640, initial zoom 1 and
  // zoom 2, originX is -320. Game x 320 then maps to (320 + 320) / 2 = 320, so the middle stays in
  // place.
  const double zoomShift = camera.zoom - camera.initialZoom;
  return {camera.x - camera.width * 0.5 * zoomShift, camera.y - camera.height * 0.5 * zoomShift,
          camera.zoom};
}

}  // namespace

void KtPointer::init() {}

Ref<KtPoint> KtPointer::getScreenPosition(const Ref<KtCamera>& camera_, Ref<KtPoint> point) const {
  const Ref<KtCamera>& camera = camera_ ? camera_ : KtG::camera;
  if (!point) point = KtPoint::get();
  if (!camera || camera->zoom == 0) {
    // No camera yet (or a degenerate one): the view is the game screen itself.
    point->set(_globalScreenX, _globalScreenY);
    return point;
  }
  const View view = viewOf(*camera);
  point->set((_globalScreenX - view.originX) / view.zoom, (_globalScreenY - view.originY) / view.zoom);
  return point;
}

Ref<KtPoint> KtPointer::getGlobalScreenPositionOf(double worldX, double worldY,
                                                  const Ref<KtCamera>& camera_,
                                                  double scrollFactorX, double scrollFactorY,
                                                  Ref<KtPoint> point) {
  const Ref<KtCamera>& camera = camera_ ? camera_ : KtG::camera;
  if (!point) point = KtPoint::get();
  if (!camera || camera->zoom == 0) {
    point->set(worldX, worldY);
    return point;
  }
  // With scroll 100 and factor 0.5, world x 300 lies at view x 250. A factor of 0 ignores the
  // scroll, so the thing stays fixed in the view.
  const double sx = camera->scroll ? camera->scroll->x * scrollFactorX : 0;
  const double sy = camera->scroll ? camera->scroll->y * scrollFactorY : 0;
  const View view = viewOf(*camera);
  point->set((worldX - sx) * view.zoom + view.originX, (worldY - sy) * view.zoom + view.originY);
  return point;
}

Ref<KtPoint> KtPointer::getWorldPosition(const Ref<KtCamera>& camera_, Ref<KtPoint> point) const {
  const Ref<KtCamera>& camera = camera_ ? camera_ : KtG::camera;
  if (!point) point = KtPoint::get();
  // This scratch point is separate from the caller's and goes back to the pool below.
  auto screen = getScreenPosition(camera, KtPoint::get());
  double sx = camera && camera->scroll ? camera->scroll->x : 0;
  double sy = camera && camera->scroll ? camera->scroll->y : 0;
  // Scroll is added after the zoom is undone, because it is measured in world units. With origin
  // -320, zoom 2 and scroll 100, game x 400 gives view x 360 and world x 460.
  point->set(screen->x + sx, screen->y + sy);
  screen->put();
  return point;
}

Ref<KtPoint> KtPointer::getPosition(Ref<KtPoint> point) const {
  if (!point) point = KtPoint::get();
  point->set(x, y);
  return point;
}

bool KtPointer::overlaps(const Ref<KtBasic>& objectOrGroup, const Ref<KtCamera>& camera) const {
  if (!objectOrGroup) return false;
  bool result = false;
  if (auto* group = kite::group::KtTypedGroupBase::resolveGroup(objectOrGroup)) {
    // Every existing member is visited, also after a hit; nested groups recurse through here.
    int32_t length = group->length;
    for (int32_t i = 0; i < length; ++i) {
      auto member = group->basicMemberAt(i);
      if (member && member->exists && overlaps(member, camera)) result = true;
    }
    return result;
  }
  auto object = vellum::core::cast<KtObject>(objectOrGroup);
  // Something that is neither a group nor a KtObject has no area to test and counts as not
  // overlapped.
  if (!object) return false;
  auto p = getPosition();
  result = object->overlapsPoint(p, true, camera ? camera : KtG::camera);
  p->put();
  return result;
}

int32_t KtPointer::toGlobalX(double localX) {
  Conversion c = conversion(true);
  // With multiplier 1, scale 2 and offset 10, local 100 gives 60. Local 101 gives 60.5, which is
  // cut to 60 as well.
  return Num::toInt((c.multiplier * localX) / c.scale + c.offset);
}

int32_t KtPointer::toGlobalY(double localY) {
  Conversion c = conversion(false);
  return Num::toInt((c.multiplier * localY) / c.scale + c.offset);
}

double KtPointer::fromGlobalX(double globalX) {
  Conversion c = conversion(true);
  // Undoes toGlobalX up to the lost fraction: with the same numbers, 60 comes back as 100. A
  // multiplier of 0 cannot be undone, so the result is 0 instead of a division by zero.
  return c.multiplier == 0 ? 0 : (globalX - c.offset) * c.scale / c.multiplier;
}

double KtPointer::fromGlobalY(double globalY) {
  Conversion c = conversion(false);
  return c.multiplier == 0 ? 0 : (globalY - c.offset) * c.scale / c.multiplier;
}

void KtPointer::setGlobalScreenPositionUnsafe(double newX, double newY) {
  // Both game pixel fields must be set before updatePositions, which reads them.
  _globalScreenX = toGlobalX(newX);
  _globalScreenY = toGlobalY(newY);
  updatePositions();
}

void KtPointer::updatePositions() {
  auto s = getScreenPosition(nullptr, KtPoint::get());
  screenX = Num::toInt(s->x);
  screenY = Num::toInt(s->y);
  s->put();
  // Computed from the game pixels again, not from the truncated screenX and screenY, so no
  // fraction is lost early: view x 10.6 with scroll 0.5 gives 11, where 10 + 0.5 would give 10.
  auto w = getWorldPosition(nullptr, KtPoint::get());
  x = Num::toInt(w->x);
  y = Num::toInt(w->y);
  w->put();
}

std::string KtPointer::toString() {
  return KtStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}

}  // namespace kite::input

VELLUM_DEFINE_CLASS(kite::input::KtPointer, "kite.input.KtPointer", vellum::core::Object) {
  using kite::input::KtPointer;
  c.field("x", &KtPointer::x)
      .field("y", &KtPointer::y)
      .field("screenX", &KtPointer::screenX)
      .field("screenY", &KtPointer::screenY)
      .field("_globalScreenX", &KtPointer::_globalScreenX)
      .field("_globalScreenY", &KtPointer::_globalScreenY)
      .constructor();
}
