/*
 * Builds the record: the optional flavour view is copied into an owned string, so the record
 * outlives the text it was read from.
 */
#include "vexil/spells/FlavorInteraction.h"

#include "vexil/enums/Interaction.h"

namespace com::corvanta::vexil {

FlavorInteraction::FlavorInteraction(std::optional<std::string_view> flavor,
                                     std::optional<std::string_view> effect, double amount)
    : flavor(flavor ? std::optional<std::string>(std::string(*flavor)) : std::nullopt),
      effect(enums::Interaction::_new(effect)),
      amount(amount) {}

}  // namespace com::corvanta::vexil
