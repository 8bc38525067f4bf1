#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace com::corvanta::vexil::enums {

// A leading sign split off a text: the operator (or comparer) code it names and the rest.
struct OperatorSplit {
  int32_t op = 0;  // "operator" is a keyword here
  std::optional<std::string> string;
};

}  // namespace com::corvanta::vexil::enums
