#pragma once

#include <string>

#include "vellum/core/Dynamic.h"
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

  // By name: [pearl, bonus, difficulty]; a missing element or one of another type is null.
  static vellum::core::Ref<PearlParams> fromArgs(const vellum::core::DynamicArray& args);

  vellum::core::Ref<PearlData> pearl;
  vellum::core::Ref<BonusData> bonus;
  std::string difficulty;

  // By-name access: a value of another type stores null.
  vellum::core::Dynamic get_pearl();
  vellum::core::Dynamic set_pearl(const vellum::core::Dynamic& value);
  vellum::core::Dynamic get_bonus();
  vellum::core::Dynamic set_bonus(const vellum::core::Dynamic& value);
};

}  // namespace com::corvanta::vexil
