#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vellum/core/Enum.h"

namespace loom::graphics {

// How a window's pictures reach the screen. This platform composes every frame on the CPU
// and reports that as CAIRO, the software kind; OPENGL is never reported.
enum class RendererType : int32_t { CAIRO, CANVAS, CONSOLE, CUSTOM, DOM, FLASH, OPENGL };

}  // namespace loom::graphics

template <>
struct vellum::core::EnumInfo<loom::graphics::RendererType> {
  using E = loom::graphics::RendererType;
  static constexpr std::string_view typeName = "RendererType";
  static constexpr std::array<EnumEntry<E>, 7> entries{{{E::CAIRO, 0, "cairo"},
                                                        {E::CANVAS, 1, "canvas"},
                                                        {E::CONSOLE, 2, "console"},
                                                        {E::CUSTOM, 3, "custom"},
                                                        {E::DOM, 4, "dom"},
                                                        {E::FLASH, 5, "flash"},
                                                        {E::OPENGL, 6, "opengl"}}};
};
