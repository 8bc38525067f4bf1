#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class OmniData;

// Checks a data set the way the game's start-up reads it: an asset library over the one
// folder, the start-up tasks up to the bake (the locale load included), and the bake itself.
// The game's `datacheck` tool.
class DataCheck {
 public:
  DataCheck() = delete;

  // Prints "<field> <count>" for every list of the hub the start-up filled; on the first error
  // prints its message to `err` and returns 1. The default library and Main::OMNI are put back.
  static int run(const std::string& assetsFolder, std::ostream& out, std::ostream& err);
  // The hub's lists that are set, by field name, in declaration order.
  static std::vector<std::pair<std::string, size_t>> listCounts(const OmniData& hub);
};

}  // namespace com::corvanta::vexil
