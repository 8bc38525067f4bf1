/*
 * Defines the kinds of spell action together with the table that ties each one to a number and a
 * name for the enum support in vellum.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "vellum/core/Enum.h"

namespace com::corvanta::vexil {

// What one action of a spell does.
enum class SpellVerb {
  Heal,
  HealPercent,
  Damage,
  GiveStatus,
  Boost,
  RemoveStatus,
  Create,
  Splash,
  Unknown
};

}  // namespace com::corvanta::vexil

template <>
struct vellum::core::EnumInfo<com::corvanta::vexil::SpellVerb> {
  using V = com::corvanta::vexil::SpellVerb;
  static constexpr std::string_view typeName = "SpellVerb";
  // The numbers repeat the enumerators' implicit values, Heal 0 to Unknown 8, so inserting a verb
  // in the middle shifts every later row. A new verb needs its own row and a larger array size.
  static constexpr std::array<EnumEntry<V>, 9> entries{{{V::Heal, 0, "Heal"},
                                                        {V::HealPercent, 1, "HealPercent"},
                                                        {V::Damage, 2, "Damage"},
                                                        {V::GiveStatus, 3, "GiveStatus"},
                                                        {V::Boost, 4, "Boost"},
                                                        {V::RemoveStatus, 5, "RemoveStatus"},
                                                        {V::Create, 6, "Create"},
                                                        {V::Splash, 7, "Splash"},
                                                        {V::Unknown, 8, "Unknown"}}};
};
