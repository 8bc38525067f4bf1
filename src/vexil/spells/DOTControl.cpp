/*
 * Gathers damage per signal and pays it out in lumps. takeDOT gets its bucket from getDOT, which
 * makes the map and the bucket when needed, so the control can be used again after destroy.
 */
#include "vexil/spells/DOTControl.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void DOTControl::destroy() {
  if (index) index->clear();
  index = nullptr;
}

vellum::core::Ref<DOTBucket> DOTControl::getDOT(int32_t signal) {
  if (!index) index = std::make_shared<std::map<int32_t, vellum::core::Ref<DOTBucket>>>();
  auto it = index->find(signal);
  if (it != index->end()) return it->second;
  auto bucket = vellum::core::make<DOTBucket>(signal);
  index->emplace(signal, bucket);
  return bucket;
}

double DOTControl::takeDOT(double amount, double time, int32_t signal) {
  auto bucket = getDOT(signal);
  bucket->time += time;
  bucket->amount += amount;
  if (bucket->time < 1) return 0;
  // Only one second is taken off, so the surplus counts towards the next release: 0.75 gathered
  // plus 0.5 leaves 0.25.
  bucket->time -= 1;
  const double released = bucket->amount;
  bucket->amount = 0;
  return released;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::DOTControl, "com.corvanta.vexil.DOTControl",
                    vellum::core::Object) {
  using D = com::corvanta::vexil::DOTControl;
  c.method("getDOT", &D::getDOT).method("takeDOT", &D::takeDOT).constructor();
}
