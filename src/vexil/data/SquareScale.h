#pragma once

#include <cstdint>
#include <string>

namespace com::corvanta::vexil {

// The art scale of a battle square and the square sizes the art fills: from the art style's
// heights and the index's tiles per square in the hub.
class SquareScale {
 public:
  SquareScale() = delete;

  // The factor art made for one battle square is drawn with at a square of `size` pixels:
  // size over the "square" height of the art style; in the original style, unless `whole` is
  // false, a whole number of at least 1 (rounded for a square that is one pixel short a tile).
  static double getSquareScale(double size, bool whole = true);
  // The original style's whole step at a square of `size` pixels, whichever style is in force:
  // the size a figure stands at in both styles.
  static double originalSquareScale(double size);
  // The factor a picture's art is drawn with, from the factor the original style draws its
  // original twin with and how many times finer the art in use is (its height over the
  // original's): in the HD style the picture stands at the original's size, drawn from its
  // finer pixels; in the original style the factor as it is. The one rule of a picture's size
  // in both styles: every figure, card, icon and screen picture takes the original style's
  // factor for its twin (never one of the HD style's own) and is drawn at it through here.
  static double figureScale(double originalScale, double fineness);
  // How many times finer the picture file in use is than its original twin: in the HD style,
  // a picture below the HD art's folder ("_hd/") over the one of its name below the
  // original's ("_orig/"), by their heights; 1 in the original style and for a picture with
  // no twin (HD art of its own, drawn as it is).
  static double fineness(const std::string& path);
  // The art style table's entry the original style's whole steps are taken against: the
  // square size its battlefield pictures are drawn for at scale 1. Without one, the art's
  // own "square".
  static constexpr const char* WHOLE_STEP = "battle_square";
  static int32_t wholeStepHeight();
  // Whether the size is k squares whose every tile is one pixel smaller than the art's.
  static bool isSquareSizeOffByOne(double size);
  // size over the "square" height of the art style, unrounded.
  static double getScaleOfBattleSquare(double size);
  // The offered square size snapped to one the art fills: a multiple of the tiles per square;
  // in the original style whole squares of art, or squares one pixel short a tile when the
  // size is at least 0.8 of the way to the next whole one; a size under one square one pixel
  // short a tile is kept (cut to whole tiles), not snapped to nothing.
  static int32_t processSquareSize(double size);
  // The factor the original art is drawn with for a wanted factor: a whole number of at least
  // 1, or, when larger, a whole factor of the 600-row design times the screen's unit (1pt, the
  // game's height over 600). Sizes a screen lays out in that unit thus keep their 800x600
  // picture and grow with the window's height; a factor asked outside it never shrinks.
  static double wholeFactor(double factor);
  // The factor a graphic of `baseHeight` is drawn with for a target height or scale (each
  // present only when above 0) or the height of an art-style name; `wholeFactor`s unless `hd`.
  static double calcScale(bool hd, bool assetIsHD, double targetHeight = -1, double scale = -1,
                          const std::string& styleName = std::string(), double baseHeight = 1);

 private:
  // isSquareSizeOffByOne against tiles of `tile` pixels.
  static bool isOffByOne(double size, int32_t tile);
};

}  // namespace com::corvanta::vexil
