/*
 * Converts tile kinds between text and code, where the code is a kind's position in KINDS.
 * Reordering that table would therefore change the meaning of stored codes.
 */
#include "vexil/enums/TerrainType.h"

#include <array>

#include "vellum/core/Error.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

namespace {

// In code order.
constexpr auto KINDS = std::to_array<std::string_view>(
    {TerrainType::PATH, TerrainType::WALL, TerrainType::LEGAL, TerrainType::WATER,
     TerrainType::CUSTOM1, TerrainType::CUSTOM2, TerrainType::CUSTOM3});

}  // namespace

std::string TerrainType::_new(std::optional<std::string_view> text) {
  std::string folded = Conventions::lower(Conventions::orEmpty(text));
  for (auto kind : KINDS)
    if (kind == folded) return folded;
  throw vellum::core::Error("Unknown terrain type! (" + folded + ")");
}

std::string TerrainType::fromInt(int32_t code) {
  // UNKNOWN isn't in KINDS, so passing it on makes _new throw: code 3 gives "water", while 7 or -1
  // raises the error.
  return _new(code >= 0 && code < static_cast<int32_t>(KINDS.size()) ? KINDS[code] : UNKNOWN);
}

int32_t TerrainType::toInt(std::string_view terrain) {
  for (size_t i = 0; i < KINDS.size(); ++i)
    if (KINDS[i] == terrain) return static_cast<int32_t>(i);
  // Unlike the other conversions this one doesn't throw, so callers must handle -1.
  return -1;
}

}  // namespace com::corvanta::vexil::enums
