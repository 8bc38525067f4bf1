#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// How a display object or a draw is combined with what lies below it. The numbers are those
// the engine stores; the names are those of scripts and layouts.
enum class BlendMode : int32_t {
  ADD = 0,
  ALPHA = 1,
  DARKEN = 2,
  DIFFERENCE = 3,
  ERASE = 4,
  HARDLIGHT = 5,
  INVERT = 6,
  LAYER = 7,
  LIGHTEN = 8,
  MULTIPLY = 9,
  NORMAL = 10,
  OVERLAY = 11,
  SCREEN = 12,
  SHADER = 13,
  SUBTRACT = 14
};

}  // namespace vellum::display

template <>
struct vellum::core::EnumInfo<vellum::display::BlendMode> {
  using E = vellum::display::BlendMode;
  static constexpr std::string_view typeName = "BlendMode";
  static constexpr std::array<EnumEntry<E>, 15> entries{{{E::ADD, 0, "add"},
                                                         {E::ALPHA, 1, "alpha"},
                                                         {E::DARKEN, 2, "darken"},
                                                         {E::DIFFERENCE, 3, "difference"},
                                                         {E::ERASE, 4, "erase"},
                                                         {E::HARDLIGHT, 5, "hardlight"},
                                                         {E::INVERT, 6, "invert"},
                                                         {E::LAYER, 7, "layer"},
                                                         {E::LIGHTEN, 8, "lighten"},
                                                         {E::MULTIPLY, 9, "multiply"},
                                                         {E::NORMAL, 10, "normal"},
                                                         {E::OVERLAY, 11, "overlay"},
                                                         {E::SCREEN, 12, "screen"},
                                                         {E::SHADER, 13, "shader"},
                                                         {E::SUBTRACT, 14, "subtract"}}};
};
