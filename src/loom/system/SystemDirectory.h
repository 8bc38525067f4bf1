/*
 * Ties each folder kind that System::getDirectory takes to the number and name listed for
 * reflection; the enum and the table spell these out separately, so a change to one has to be made
 * in the other.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace loom::system {

// The well-known folders of the user and the program.
enum class SystemDirectory : int32_t {
  APPLICATION = 0,
  APPLICATION_STORAGE = 1,
  DESKTOP = 2,
  DOCUMENTS = 3,
  FONTS = 4,
  USER = 5
};

}  // namespace loom::system

template <>
struct vellum::core::EnumInfo<loom::system::SystemDirectory> {
  using E = loom::system::SystemDirectory;
  static constexpr std::string_view typeName = "SystemDirectory";
  // The array's length is fixed, so a new kind needs a larger count too.
  static constexpr std::array<EnumEntry<E>, 6> entries{
      {{E::APPLICATION, 0, "application"},
       {E::APPLICATION_STORAGE, 1, "applicationStorage"},
       {E::DESKTOP, 2, "desktop"},
       {E::DOCUMENTS, 3, "documents"},
       {E::FONTS, 4, "fonts"},
       {E::USER, 5, "user"}}};
};
