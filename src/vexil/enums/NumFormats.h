#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexil/enums/NumFormat.h"

namespace com::corvanta::vexil::enums {

struct NumFormats {
  static std::vector<NumFormat> getList();
  // Lower-folded ("i", "dec", "float", "%", "percentage"); any other text, the empty one
  // included, raises Error! "<folded text>" is not recognized! (there is no default).
  static NumFormat fromString(std::optional<std::string_view> text);
  static std::string toString(NumFormat format);
};

}  // namespace com::corvanta::vexil::enums
