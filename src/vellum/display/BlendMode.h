#pragma once

#include <array>
#include <string_view>

#include "vellum/core/Enum.h"

namespace vellum::display {

// How a drawn pixel combines with the pixel under it. The numbers are the platform's (scripts
// and saved data use them); the names are the lower-case forms layouts and scripts use.
// Layer and Shader draw as Normal: a bitmap draw is already its own layer, and there is no
// shader stage on the CPU.
enum class BlendMode : int32_t {
  Add = 0,
  Alpha = 1,
  Darken = 2,
  Difference = 3,
  Erase = 4,
  Hardlight = 5,
  Invert = 6,
  Layer = 7,
  Lighten = 8,
  Multiply = 9,
  Normal = 10,
  Overlay = 11,
  Screen = 12,
  Shader = 13,
  Subtract = 14,
};

}  // namespace vellum::display

namespace vellum::core {

template <>
struct EnumInfo<vellum::display::BlendMode> {
  using B = vellum::display::BlendMode;
  static constexpr std::string_view typeName = "BlendMode";
  static constexpr std::array<EnumEntry<B>, 15> entries{{
      {B::Add, 0, "add"},
      {B::Alpha, 1, "alpha"},
      {B::Darken, 2, "darken"},
      {B::Difference, 3, "difference"},
      {B::Erase, 4, "erase"},
      {B::Hardlight, 5, "hardlight"},
      {B::Invert, 6, "invert"},
      {B::Layer, 7, "layer"},
      {B::Lighten, 8, "lighten"},
      {B::Multiply, 9, "multiply"},
      {B::Normal, 10, "normal"},
      {B::Overlay, 11, "overlay"},
      {B::Screen, 12, "screen"},
      {B::Shader, 13, "shader"},
      {B::Subtract, 14, "subtract"},
  }};
};

}  // namespace vellum::core
