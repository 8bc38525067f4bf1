#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/addons/editors/tiled/TiledMap.h"
#include "kite/addons/editors/tiled/TiledPropertySet.h"
#include "kite/graphics/atlas/KtAtlas.h"

namespace com::corvanta::vexil {

// The overworld's Tiled map, turned into display objects for the world map view: a named tile
// map for each tile layer (its tiles one strip of the tile set's images) and a group of sprites
// for each object layer (their frames from atlases packed per image-collection tile set). Tile
// sets are walked in file order. A map that breaks the layer rules (a tile layer without a
// usable tile set, a tile object whose tile set has no image for it) raises an error naming
// the layer or tile set and the map file.
class OverworldTiledMap : public kite::addons::editors::tiled::TiledMap {
 public:
  using TiledMap::init;
  using Atlases = std::vector<vellum::core::Ref<kite::graphics::atlas::KtAtlas>>;

  // The side above which a packed image shows as a magenta square instead.
  static constexpr int32_t MAX_IMAGE_SIDE = 1024;

  // By tile set name, in the order they were made ("_0", "_1", ... when one is full).
  std::map<std::string, Atlases> atlases;
  // The tile layer "terrain"'s size; 0 without one.
  int32_t widthInPixels = 0;
  int32_t heightInPixels = 0;

  // Packs the atlases anew and returns, in layer order, a KtNamedTilemap a tile layer and a
  // KtUIGroup an object layer (image layers give nothing).
  virtual std::vector<vellum::core::Ref<kite::KtBasic>> getLayers();
  // The images of its tile sets, as getLayers reads them, in set order: what an opening may
  // have decoded ahead. A source escaping the asset folders raises the error getLayers would.
  std::vector<std::string> tileImages() const;
  // "key:" and the value and a blank for each entry, in key order; empty without a set.
  virtual std::string propToStr(const vellum::core::Ref<kite::addons::editors::tiled::TiledPropertySet>& set);

  // Frees every atlas (their graphics leave the bitmap cache) and forgets them.
  virtual void disposeAtlases();
};

}  // namespace com::corvanta::vexil
