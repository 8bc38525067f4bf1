#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The geometry a battle map is loaded with: its size in squares, a square's size in pixels,
// tiles along a square's side and the tileset style. Values are stored as given.
class DefaultMapInfo : public vellum::core::Object {
 public:
  void init(int32_t widthInSquares, int32_t heightInSquares, int32_t squareWidth,
            int32_t squareHeight, int32_t tilesPerSquare = 1,
            const std::string& tilesetStyle = "ev2");

  int32_t widthInSquares = 0;
  int32_t heightInSquares = 0;
  int32_t squareWidth = 0;
  int32_t squareHeight = 0;
  int32_t tilesPerSquare = 1;
  std::string tilesetStyle = "ev2";

  // Six lines, each ended by a line feed, the last without a closing brace.
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
