/*
 * Reads the picture of a single tile from its element. Each pass of the loop overwrites all three
 * fields, so a last image without a width gives 0, not the width of an earlier one.
 */
#include "kite/addons/editors/tiled/TiledImageTile.h"

#include "vellum/core/Num.h"

namespace kite::addons::editors::tiled {

using vellum::core::Num;

void TiledImageTile::init(const vellum::xml::XmlElement& tile) {
  const auto images = tile.elements("image");
  if (images.empty()) {
    id = "";
    source = "";
    width = height = 0;
    return;
  }
  for (const auto& image : images) {
    source = image.optionalAttribute("source").value_or("");
    auto w = image.optionalAttribute("width");
    auto h = image.optionalAttribute("height");
    width = w ? Num::parseFloat(*w) : 0;
    height = h ? Num::parseFloat(*h) : 0;
  }
}

}  // namespace kite::addons::editors::tiled
