/*
 * A value pair of integers that default to zero; the fields are public, so a pair can change after
 * it is built.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// Two integers.
class StructIntIntPair : public vellum::core::Object {
 public:
  void init(int32_t x = 0, int32_t y = 0);

  int32_t x = 0;
  int32_t y = 0;

  virtual vellum::core::Ref<StructIntIntPair> copy();
  // "{3,-1}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
