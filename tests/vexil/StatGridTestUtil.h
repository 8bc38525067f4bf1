#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vexil/util/ArrayStringPair.h"

namespace com::corvanta::vexil::testing {

using StatRows = std::vector<std::vector<std::pair<std::string, std::string>>>;

// A skill's per-level stat rows, as the skill data gives them: one pair list a level.
inline std::shared_ptr<std::vector<ArrayStringPair>> statGrid(const StatRows& rows) {
  auto out = std::make_shared<std::vector<ArrayStringPair>>();
  for (const auto& row : rows) {
    auto pairs = ArrayStringPair::_new();
    for (const auto& [a, b] : row) ArrayStringPair::push(pairs, a, b);
    out->push_back(pairs);
  }
  return out;
}

}  // namespace com::corvanta::vexil::testing
