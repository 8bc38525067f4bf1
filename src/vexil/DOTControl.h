#pragma once

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A creature's damage over time, gathered per kind and released in one-second lumps. So far
// only what the creature's release needs.
class DOTControl : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  void destroy() override {}
};

}  // namespace com::corvanta::vexil
