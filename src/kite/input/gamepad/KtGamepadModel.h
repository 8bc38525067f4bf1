#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::input::gamepad {

// Controller family; decides which mapping a gamepad reads its device through.
enum class KtGamepadModel : int32_t {
  LOGITECH = 0,
  OUYA = 1,
  PS4 = 2,
  PSVITA = 3,
  XINPUT = 4,
  MAYFLASH_WII_REMOTE = 5,
  WII_REMOTE = 6,
  MFI = 7,
  UNKNOWN = 8,
};

}  // namespace kite::input::gamepad

template <>
struct vellum::core::EnumInfo<kite::input::gamepad::KtGamepadModel> {
  using E = kite::input::gamepad::KtGamepadModel;
  static constexpr std::string_view typeName = "KtGamepadModel";
  static constexpr std::array<EnumEntry<E>, 9> entries{{
      {E::LOGITECH, 0, "LOGITECH"},
      {E::OUYA, 1, "OUYA"},
      {E::PS4, 2, "PS4"},
      {E::PSVITA, 3, "PSVITA"},
      {E::XINPUT, 4, "XINPUT"},
      {E::MAYFLASH_WII_REMOTE, 5, "MAYFLASH_WII_REMOTE"},
      {E::WII_REMOTE, 6, "WII_REMOTE"},
      {E::MFI, 7, "MFI"},
      {E::UNKNOWN, 8, "UNKNOWN"},
  }};
};
