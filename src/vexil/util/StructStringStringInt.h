#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// Two texts and an integer.
class StructStringStringInt : public vellum::core::Object {
 public:
  // A missing text becomes the empty text.
  void init(std::optional<std::string> a = std::nullopt,
            std::optional<std::string> b = std::nullopt, int32_t x = 0);

  std::optional<std::string> a;
  std::optional<std::string> b;
  int32_t x = 0;

  virtual vellum::core::Ref<StructStringStringInt> copy();
  // "{a:hp, b:max, x:3}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
