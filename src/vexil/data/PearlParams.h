#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class BonusData;
class PearlData;

// The hand-over from the world map's preview to the transition hub: the site or the bonus
// mission to enter and the difficulty chosen for it.
class PearlParams : public vellum::core::Object {
  VELLUM_CLASS(PearlParams)
 public:
  void init(const vellum::core::Ref<PearlData>& pearl = nullptr,
            const vellum::core::Ref<BonusData>& bonus = nullptr,
            const std::string& difficulty = std::string());

  vellum::core::Ref<PearlData> pearl;
  vellum::core::Ref<BonusData> bonus;
  std::string difficulty;
};

}  // namespace com::corvanta::vexil
