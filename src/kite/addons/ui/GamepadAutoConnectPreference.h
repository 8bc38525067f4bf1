/*
 * Holds a choice of gamepad as a kind plus an index, built through one factory per kind, and
 * describes the kinds as named enum entries.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace kite::addons::ui {

// Which gamepad the cursor takes by itself; GamepadID carries the index into the manager's
// list of active pads.
struct GamepadAutoConnectPreference {
  enum class Kind { Never, FirstActive, LastActive, GamepadID };

  Kind kind = Kind::FirstActive;
  // Means something only with Kind::GamepadID; the other factories put 0 here.
  int32_t padID = 0;

  static GamepadAutoConnectPreference Never() { return {Kind::Never, 0}; }
  static GamepadAutoConnectPreference FirstActive() { return {Kind::FirstActive, 0}; }
  static GamepadAutoConnectPreference LastActive() { return {Kind::LastActive, 0}; }
  static GamepadAutoConnectPreference GamepadID(int32_t id) { return {Kind::GamepadID, id}; }

  // Compares kind and padID, so GamepadID(0) differs from GamepadID(1), while two Never() values
  // match because both carry 0.
  bool operator==(const GamepadAutoConnectPreference&) const = default;
};

}  // namespace kite::addons::ui

template <>
struct vellum::core::EnumInfo<kite::addons::ui::GamepadAutoConnectPreference::Kind> {
  using E = kite::addons::ui::GamepadAutoConnectPreference::Kind;
  static constexpr std::string_view typeName = "GamepadAutoConnectPreference";
  // Follows the order of Kind, numbered 0 to 3; a new kind needs its entry and a larger array.
  static constexpr std::array<EnumEntry<E>, 4> entries{{{E::Never, 0, "Never"},
                                                        {E::FirstActive, 1, "FirstActive"},
                                                        {E::LastActive, 2, "LastActive"},
                                                        {E::GamepadID, 3, "GamepadID"}}};
};
