#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::corvanta::vexil {

// A flavour tied to what a hit of it does to a creature (an Interaction) and the factor
// or chance that uses. A record of values: copies never share anything.
struct FlavorInteraction {
  std::optional<std::string> flavor;  // unchanged; an absent flavour stays absent
  std::string effect;                 // always a canonical Interaction text
  double amount = 0;

  // The effect text goes through the Interaction parse ("Evade" is stored as "dodge").
  FlavorInteraction(std::optional<std::string_view> flavor, std::optional<std::string_view> effect,
                    double amount);

  FlavorInteraction clone() const { return *this; }
  // A new list, in order, of clones of the records.
  static std::vector<FlavorInteraction> copyArray(const std::vector<FlavorInteraction>& list) {
    return list;
  }
};

}  // namespace com::corvanta::vexil
