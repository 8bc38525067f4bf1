#pragma once

#include <optional>
#include <string>
#include "vexil/util/StructStringStringPair.h"

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// Three texts: a pair with a third text c.
class StructStringStringString : public StructStringStringPair {
 public:
  // A missing text becomes the empty text.
  void init(std::optional<std::string> a = std::nullopt,
            std::optional<std::string> b = std::nullopt,
            std::optional<std::string> c = std::nullopt);

  std::optional<std::string> c;

  // Built empty, then the three texts assigned, so a missing text stays missing.
  vellum::core::Ref<StructStringStringPair> copy() override;
  // "{a:b:c}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
