#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A text and an integer; built empty, the caller assigns the fields.
class StructStringIntPair : public vellum::core::Object {
 public:
  std::optional<std::string> str = std::string();
  int32_t val = 0;

  virtual vellum::core::Ref<StructStringIntPair> copy();
};

}  // namespace com::corvanta::vexil
