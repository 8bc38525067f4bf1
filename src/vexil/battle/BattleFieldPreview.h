#pragma once

#include <cstdint>
#include <string>

#include "kite/group/KtTypedGroup.h"

namespace kite {
class KtObject;
}

namespace com::corvanta::vexil {

// A small picture of a battle map for the map preview: its tile layers, art and features at a
// whole number of screen pixels a tile inside a black frame, a black square with a marker on
// every start, end, teleport, ally and boss location (bosses on top), fixed to the screen.
// Built whole at construction; a map without its image or XML leaves the picture empty.
class BattleFieldPreview : public kite::group::KtGroup {
 public:
  // (x, y): the screen pixel of the map's top-left tile; scale: pixels a tile, at least 1.
  void init(int32_t x, int32_t y, const std::string& mapId, const std::string& difficulty,
            int32_t scale);

  // The markers' and start sigils' pictures any map may show, decoded ahead with its preview.
  static std::vector<std::string> pictures();
  // The frame's thickness at a game height: twice the even part of height / 600, at least 2.
  static int32_t frameThickness(int32_t gameHeight);
  // The colour an ally's star is tinted with by its place among the allies (from 0); none
  // (white) from the fourth on.
  static uint32_t allyTint(int32_t index);

 private:
  void addFixed(const vellum::core::Ref<kite::KtObject>& object);
  void addBlack(double x, double y, int32_t width, int32_t height);
  void addMarker(const std::string& image, double x, double y, int32_t size, uint32_t tint);
};

}  // namespace com::corvanta::vexil
