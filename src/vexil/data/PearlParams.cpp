#include "vexil/data/PearlParams.h"

#include "vellum/core/Reflect.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/PearlData.h"

namespace com::corvanta::vexil {

void PearlParams::init(const vellum::core::Ref<PearlData>& pearl_,
                       const vellum::core::Ref<BonusData>& bonus_,
                       const std::string& difficulty_) {
  pearl = pearl_;
  bonus = bonus_;
  difficulty = difficulty_;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::PearlParams, "com.corvanta.vexil.PearlParams",
                    vellum::core::Object) {
  c.field("difficulty", &PearlParams::difficulty).constructor();
}
