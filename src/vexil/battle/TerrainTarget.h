#pragma once

#include <cstdint>
#include <vector>

#include "kite/math/KtPoint.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The key of a cached walk map: the terrain codes an enemy may cross and its target square.
class TerrainTarget : public vellum::core::Object {
 public:
  void init(std::vector<int32_t> terrain, const vellum::core::Ref<kite::math::KtPoint>& target) {
    this->terrain = std::move(terrain);
    this->target = target;
  }

  std::vector<int32_t> terrain;
  vellum::core::Ref<kite::math::KtPoint> target;
};

}  // namespace com::corvanta::vexil
