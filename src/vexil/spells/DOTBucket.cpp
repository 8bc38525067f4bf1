/*
 * Sets up one accumulator of damage over time: init stores only the signal, while time and amount
 * start from their zero initialisers.
 */
#include "vexil/spells/DOTBucket.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void DOTBucket::init(int32_t signal_) {
  signal = signal_;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::DOTBucket, "com.corvanta.vexil.DOTBucket",
                    vellum::core::Object) {
  using B = com::corvanta::vexil::DOTBucket;
  c.field("time", &B::time).field("amount", &B::amount).field("signal", &B::signal).constructor();
}
