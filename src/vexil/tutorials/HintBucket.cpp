#include "vexil/tutorials/HintBucket.h"

#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

void HintBucket::init(IVEXILState* owner) {
  state = owner;
  getHintLoc = HintLoc::bind(this, &HintBucket::_getHintLoc);
}

void HintBucket::destroy() {
  state = nullptr;
  getHintLoc = nullptr;
}

void HintBucket::checkHint(const std::string&, const std::string&, const std::string&) {}

vellum::core::Ref<kite::math::KtPoint> HintBucket::_getHintLoc(double x, double y) {
  return vellum::core::make<kite::math::KtPoint>(UU::pt600(x), UU::pt600(y));
}

}  // namespace com::corvanta::vexil
