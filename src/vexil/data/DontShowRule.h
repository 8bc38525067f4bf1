#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A town shop's hiding rule: the item of this class and type at level `dontShow` is not offered
// while the party holds the one of the same class and type at level `ifHave`.
class DontShowRule : public vellum::core::Object {
 public:
  void init(const std::string& itemClass = std::string(),
            const std::string& itemType = std::string(), int32_t dontShow = 0, int32_t ifHave = 0);

  std::string itemClass;
  std::string itemType;
  int32_t dontShow = 0;
  int32_t ifHave = 0;
};

}  // namespace com::corvanta::vexil
