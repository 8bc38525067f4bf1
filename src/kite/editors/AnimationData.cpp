/*
 * Manages an animation's sweet spots in a list indexed by frame position, created on the first
 * write. Reads go through getSweetSpot, which treats a missing list, a position out of range and a
 * null entry alike, so callers need no checks of their own.
 */
#include "kite/editors/AnimationData.h"

#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Reflect.h"

namespace kite::editors {

using vellum::core::make;
using vellum::core::Ref;

void AnimationData::destroy() { sweets = kite::util::KtDestroyUtil::destroyArray(sweets); }

void AnimationData::setSweetSpot(int32_t position, const Ref<AnimSweetSpot>& spot) {
  if (!sweets) sweets = std::make_shared<Sweets>();
  if (position < 0) return;
  const auto at = static_cast<size_t>(position);
  // Setting position 3 in a list of one grows it to four, with entries 1 and 2 null.
  if (at >= sweets->size()) sweets->resize(at + 1);
  (*sweets)[at] = spot;
}

void AnimationData::editSweetSpot(int32_t position, const std::string& name_, double x, double y) {
  if (!sweets) sweets = std::make_shared<Sweets>();
  if (Ref<AnimSweetSpot> held = getSweetSpot(position)) {
    held->name = name_;
    held->x = x;
    held->y = y;
    return;
  }
  // Reached for a null entry as well as for a position past the end; for a negative position
  // setSweetSpot drops the new spot.
  setSweetSpot(position, make<AnimSweetSpot>(name_, x, y));
}

void AnimationData::removeSweetSpot(int32_t position) {
  if (!sweets || position < 0 || static_cast<size_t>(position) >= sweets->size()) return;
  // With spots at positions 1 and 3, removing position 1 leaves the other at 2.
  sweets->erase(sweets->begin() + position);
}

bool AnimationData::hasSweetSpot(int32_t position) { return getSweetSpot(position) != nullptr; }

Ref<AnimSweetSpot> AnimationData::getSweetSpot(int32_t position) {
  if (!sweets || position < 0 || static_cast<size_t>(position) >= sweets->size()) return nullptr;
  return (*sweets)[static_cast<size_t>(position)];
}

}  // namespace kite::editors

VELLUM_DEFINE_CLASS(kite::editors::AnimationData, "kite.editors.AnimationData",
                    vellum::core::Object) {
  c.field("name", &AnimationData::name)
      .field("frameRate", &AnimationData::frameRate)
      .field("looped", &AnimationData::looped)
      .field("flipX", &AnimationData::flipX)
      .field("flipY", &AnimationData::flipY)
      .constructor();
}
