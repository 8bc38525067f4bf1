#include "kite/tile/KtBaseTilemap.h"

#include "kite/group/KtTypedGroupBase.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace kite::tile {

using kite::group::KtTypedGroupBase;
using kite::math::KtPoint;
using vellum::core::Ref;

void KtBaseTilemap::initVars() {
  KtObject::initVars();
  kiteType = KIND_TILEMAP;
}

bool KtBaseTilemap::overlaps(const Ref<KtBasic>& objectOrGroup, bool inScreenSpace,
                             const Ref<KtCamera>& camera) {
  KtBasic& target = *objectOrGroup;
  if (KtTypedGroupBase* group = KtTypedGroupBase::resolveGroup(&target)) {
    return KtTypedGroupBase::overlaps([this](const Ref<KtBasic>& m, double, double, bool s,
                                             const Ref<KtCamera>& c) { return overlaps(m, s, c); },
                                      group, 0, 0, inScreenSpace, camera);
  }
  auto object = vellum::core::cast<KtObject>(objectOrGroup);
  if (!object) return false;
  return overlapsWithCallback(object);
}

bool KtBaseTilemap::overlapsAt(double atX, double atY, const Ref<KtBasic>& objectOrGroup,
                               bool inScreenSpace, const Ref<KtCamera>& camera) {
  KtBasic& target = *objectOrGroup;
  if (KtTypedGroupBase* group = KtTypedGroupBase::resolveGroup(&target)) {
    return KtTypedGroupBase::overlaps(
        [this](const Ref<KtBasic>& m, double mx, double my, bool s, const Ref<KtCamera>& c) {
          return overlapsAt(mx, my, m, s, c);
        },
        group, atX, atY, inScreenSpace, camera);
  }
  auto object = vellum::core::cast<KtObject>(objectOrGroup);
  if (!object) return false;
  Ref<KtPoint> position = KtPoint::get(atX, atY);
  bool result = overlapsWithCallback(object, nullptr, false, position);
  position->put();
  return result;
}

bool KtBaseTilemap::overlapsWithCallback(const Ref<KtObject>&, const TileCallback&, bool,
                                         const Ref<KtPoint>&) {
  throw vellum::core::Error("overlapsWithCallback must be implemented");
}

}  // namespace kite::tile

VELLUM_DEFINE_CLASS(kite::tile::KtBaseTilemap, "kite.tile.KtBaseTilemap", kite::KtObject) {}
