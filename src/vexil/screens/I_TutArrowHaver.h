#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// A screen that can stand a tutorial pointer of its own at a position. The world map has it
// and shows none; nothing calls it yet.
class I_TutArrowHaver {
 public:
  virtual ~I_TutArrowHaver() = default;
  virtual vellum::core::Ref<vellum::core::Object> showTutArrow(double x, double y,
                                                               const std::string& a,
                                                               const std::string& b,
                                                               const std::string& c) = 0;
};

}  // namespace com::corvanta::vexil
