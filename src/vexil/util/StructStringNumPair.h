/*
 * A record of an optional text and a double, where the text starts out missing, not empty, unless
 * init is given one.
 */
#pragma once

#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A text and a number.
class StructStringNumPair : public vellum::core::Object {
 public:
  void init(std::optional<std::string> str = std::nullopt, double num = 0);

  std::optional<std::string> str;
  double num = 0;

  virtual vellum::core::Ref<StructStringNumPair> copy();
  // "(speed,0.25)"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
