/*
 * Defines the manufacturer values and the reflection data that pairs each one with its number and
 * name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::input::gamepad::mappings {

// Declared for the mapping's manufacturer field; nothing assigns or reads it.
enum class Manufacturer : int32_t {
  GooglePepper = 0,
  AdobeWindows = 1,
  Unknown = 2,
};

}  // namespace kite::input::gamepad::mappings

template <>
struct vellum::core::EnumInfo<kite::input::gamepad::mappings::Manufacturer> {
  using E = kite::input::gamepad::mappings::Manufacturer;
  static constexpr std::string_view typeName = "Manufacturer";
  // Each number repeats the enumerator's value above and must change with it; a new enumerator
  // also needs a row and a larger array size.
  static constexpr std::array<EnumEntry<E>, 3> entries{{
      {E::GooglePepper, 0, "GooglePepper"},
      {E::AdobeWindows, 1, "AdobeWindows"},
      {E::Unknown, 2, "Unknown"},
  }};
};
