#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// One tile layer of a battle map: the colour of its terrain in the map image, the tile art that
// draws it, its draw layer, whether the art is one single tile, and the second colour that marks
// its squares that also carry doodads.
class MapTileLayer : public vellum::core::Object {
 public:
  // Opaque dark purple: the doodad colour of black tiles and of the default layer.
  static constexpr uint32_t DEFAULT_DOODAD_RGB = 0xFF400040u;

  void init(uint32_t rgb = 0, const std::string& asset_id = "", int32_t layer = 0,
            int32_t size_mult = 1, int32_t sheet = 0, uint32_t doodad_rgb = 0,
            double doodad_density = 1.0, const std::string& raw_id = "");

  uint32_t rgb = 0;
  uint32_t doodad_rgb = 0;
  double doodad_density = 1.0;
  std::string asset_id;
  int32_t size_mult = 1;
  int32_t layer = 0;
  int32_t sheet = 0;
  std::string raw_id;

  // One `tile` element; no attribute is required and a colour that is no colour reads as 0.
  static vellum::core::Ref<MapTileLayer> fromXml(const vellum::xml::XmlElement& xml,
                                                 bool hd = false);
  // "assets/gfx/tiles/tile_<id>.png", or the "tiles/hd/" image when hd and it exists.
  static std::string getTileAssetId(const std::string& id, bool hd = false);
  // By layer, lowest first: -1, 0 or 1. Lists are sorted with it stably.
  static int32_t sort(const vellum::core::Ref<MapTileLayer>& a,
                      const vellum::core::Ref<MapTileLayer>& b);
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
