#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kite::editors {

// The direction an entity graphic looks: the engine's side flags (left 0x1, right 0x10, up
// 0x100, down 0x1000) and the four diagonals made of two of them. Any other value is no
// facing and reads as NONE everywhere.
class Facing {
 public:
  Facing() = delete;

  static constexpr int32_t NONE = 0x0000;
  static constexpr int32_t LEFT = 0x0001;
  static constexpr int32_t RIGHT = 0x0010;
  static constexpr int32_t UP = 0x0100;
  static constexpr int32_t DOWN = 0x1000;
  static constexpr int32_t UP_LEFT = UP | LEFT;
  static constexpr int32_t UP_RIGHT = UP | RIGHT;
  static constexpr int32_t DOWN_LEFT = DOWN | LEFT;
  static constexpr int32_t DOWN_RIGHT = DOWN | RIGHT;
  static constexpr int32_t WEST = LEFT;
  static constexpr int32_t EAST = RIGHT;
  static constexpr int32_t NORTH = UP;
  static constexpr int32_t SOUTH = DOWN;
  static constexpr int32_t NORTH_WEST = UP_LEFT;
  static constexpr int32_t NORTH_EAST = UP_RIGHT;
  static constexpr int32_t SOUTH_WEST = DOWN_LEFT;
  static constexpr int32_t SOUTH_EAST = DOWN_RIGHT;

  static int32_t fromInt(int32_t value);
  // Any of the spellings data files use ("W", "upper-left", "north_west", "LL"): lower-cased,
  // with every "-", "_", " " and "+" taken out. NONE for anything else.
  static int32_t fromStr(const std::optional<std::string>& text);
  // "left", "upper_left", ...; "none" for what is no facing.
  static std::string toDirectionStr(int32_t facing);
  // "west", "north_west", ...; "none" likewise.
  static std::string toCardinalStr(int32_t facing);
};

}  // namespace kite::editors
