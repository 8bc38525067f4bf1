/*
 * Stores a map's geometry unchecked and prints it as text.
 */
#include "vexil/data/DefaultMapInfo.h"

namespace com::corvanta::vexil {

void DefaultMapInfo::init(int32_t w, int32_t h, int32_t sw, int32_t sh, int32_t tps,
                          const std::string& style) {
  widthInSquares = w;
  heightInSquares = h;
  squareWidth = sw;
  squareHeight = sh;
  tilesPerSquare = tps;
  tilesetStyle = style;
}

// Sizes print as pairs, width first: 10 by 8 squares gives "sizeInSquares=(10,8)". The style is
// inserted as it stands, so a line feed in it would add a line.
std::string DefaultMapInfo::toString() {
  return "DefaultMapInfo\n{\n sizeInSquares=(" + std::to_string(widthInSquares) + "," +
         std::to_string(heightInSquares) + ")\n squareSize=(" + std::to_string(squareWidth) + "," +
         std::to_string(squareHeight) + ")\n tilesPerSquare=" + std::to_string(tilesPerSquare) +
         "\n tilesetStyle=" + tilesetStyle + "\n";
}

}  // namespace com::corvanta::vexil
