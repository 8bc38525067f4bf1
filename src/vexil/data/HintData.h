#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// Where and how one map hint shows (effect, sound, position) for a situation named by its
// type, value and parameter.
class HintData : public vellum::core::Object {
 public:
  std::string id;
  std::string type;
  std::string value;
  std::string param;
  std::string effect;
  std::string sound;
  double x = 10;
  double y = 10;
};

}  // namespace com::corvanta::vexil
