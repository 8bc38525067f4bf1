/*
 * Reads a map's tile elements into layer records and answers what their users need from them: the
 * art path, the draw order and a text form. fromXml fills in a value for each absent attribute,
 * resolves the art through getTileAssetId and hands the results to init.
 */
#include "vexil/battle/MapTileLayer.h"

#include <cstdio>

#include "kite/addons/ui/U.h"
#include "kite/util/KtColor.h"
#include "vellum/Assets.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using kite::util::KtColor;

namespace {

// 0 doubles as "no colour" here, and fromXml relies on that when it tests the doodad colour.
uint32_t colourOr0(const std::string& text) {
  std::optional<KtColor> c = KtColor::fromString(text);
  return c ? static_cast<uint32_t>(*c) : 0u;
}

}  // namespace

void MapTileLayer::init(uint32_t rgb_, const std::string& asset_id_, int32_t layer_,
                        int32_t size_mult_, int32_t sheet_, uint32_t doodad_rgb_,
                        double doodad_density_, const std::string& raw_id_) {
  rgb = rgb_;
  asset_id = asset_id_;
  layer = layer_;
  size_mult = size_mult_;
  sheet = sheet_;
  doodad_rgb = doodad_rgb_;
  doodad_density = doodad_density_;
  raw_id = raw_id_;
}

vellum::core::Ref<MapTileLayer> MapTileLayer::fromXml(const vellum::xml::XmlElement& xml, bool hd) {
  uint32_t rgb = colourOr0(U::xml_str(xml, "rgb", true, "0x000000"));
  uint32_t doodad = colourOr0(U::xml_str(xml, "doodad", true, "0x00000000"));
  // Without a doodad colour, the terrain colour darkened by 0.25 stands in; 0xFF000000 has nothing
  // left to darken, so it gets the fixed default.
  if (doodad == 0)
    doodad = rgb == 0xFF000000u ? DEFAULT_DOODAD_RGB
                                : static_cast<uint32_t>(KtColor(rgb).getDarkened(0.25));
  double density = U::xml_f(xml, "doodad_density", 0.4);
  std::string value = U::xml_str(xml, "value", true);
  int32_t sizeMult = U::xml_i(xml, "size_mult", 1);
  int32_t layer = U::xml_i(xml, "layer", 0);
  int32_t sheet = U::xml_str(xml, "tile_sheet", true) == "single" ? 1 : 0;
  return vellum::core::make<MapTileLayer>(rgb, getTileAssetId(value, hd), layer, sizeMult, sheet,
                                          doodad, density, value);
}

std::string MapTileLayer::getTileAssetId(const std::string& id, bool hd) {
  if (hd) {
    std::string path = "assets/gfx/tiles/hd/tile_" + id + ".png";
    if (vellum::Assets::exists(path)) return path;
  }
  return "assets/gfx/tiles/tile_" + id + ".png";
}

// A three-way result, not a less-than test: -1 and 1 would both count as true if passed as a sort
// predicate.
int32_t MapTileLayer::sort(const vellum::core::Ref<MapTileLayer>& a,
                           const vellum::core::Ref<MapTileLayer>& b) {
  if (a->layer < b->layer) return -1;
  return a->layer > b->layer ? 1 : 0;
}

std::string MapTileLayer::toString() {
  // Six digits and the closing zero need 7 bytes; the mask drops alpha, so 0xFF400040 prints as
  // 400040.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%06X", rgb & 0xFFFFFFu);
  return "MTL{rgb:0x" + std::string(hex) + " asset_id:" + asset_id +
         " size_mult:" + std::to_string(size_mult) + " layer:" + std::to_string(layer) +
         " sheet:" + std::to_string(sheet) + "}";
}

}  // namespace com::corvanta::vexil
