#pragma once

#include <cstdint>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// One stat of the achievement definitions and its current value. Readers take value_float for
// a fractional stat and value_int otherwise; the checker's setters keep the two together.
class AchievementStatData : public vellum::core::Object {
  VELLUM_CLASS(AchievementStatData)
 public:
  // The stat's element in the definitions: its attributes say what it counts.
  vellum::xml::XmlElement data;
  bool isFloat = false;
  double value_float = 0;
  int32_t value_int = 0;
};

}  // namespace com::corvanta::vexil
