#pragma once

#include <cstdint>
#include <string>

#include "kite/addons/editors/tiled/TiledLayer.h"

namespace kite::addons::editors::tiled {

// An "imagelayer" element: one image and the layer's position.
class TiledImageLayer : public TiledLayer {
 public:
  void init(const vellum::xml::XmlElement& source, const vellum::core::Ref<TiledMap>& map);

  // As written in the file.
  std::string imagePath;
  int32_t x = 0;
  int32_t y = 0;
};

}  // namespace kite::addons::editors::tiled
