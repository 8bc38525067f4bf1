#pragma once

#include "kite/KtObject.h"
#include "vellum/core/Ref.h"

namespace com::corvanta::vexil {

class VEXILEntitySprite;

// An area on the battle map; so far the reach a creature sets on it: its owner, its radius and
// the radius of its hole. Shapes, centres and the collision tests come with the zones.
class Zone : public kite::KtObject {
 public:
  void init(const vellum::core::Ref<VEXILEntitySprite>& owner = nullptr);

  double centerX = 0;
  double centerY = 0;
  double radius = 0;
  double radius2 = 0;
  double min_radius = 0;
  double min_radius2 = 0;
  // Not owned.
  vellum::core::WeakRef<VEXILEntitySprite> ptr_owner;

  virtual vellum::core::Ref<VEXILEntitySprite> set_ptr_owner(
      const vellum::core::Ref<VEXILEntitySprite>& owner);
  virtual double set_radius(double value);
  virtual double set_min_radius(double value);
  void destroy() override;
};

}  // namespace com::corvanta::vexil
