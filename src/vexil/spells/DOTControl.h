#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vexil/spells/DOTBucket.h"

namespace com::corvanta::vexil {

// A creature's damage over time, one bucket per damage kind, each released in a lump once a
// second of it has gathered.
class DOTControl : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(DOTControl)
 public:
  // Made on first use.
  std::shared_ptr<std::map<int32_t, vellum::core::Ref<DOTBucket>>> index;

  // Drops the buckets.
  void destroy() override;
  // The bucket of that kind, made when missing.
  virtual vellum::core::Ref<DOTBucket> getDOT(int32_t signal);
  // Gathers the amount over the time; the second's damage once a second has gathered, else 0.
  virtual double takeDOT(double amount, double time, int32_t signal = 4);
};

}  // namespace com::corvanta::vexil
