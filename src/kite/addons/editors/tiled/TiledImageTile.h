#pragma once

#include <optional>
#include <string>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::editors::tiled {

// One tile of a tile set made of single images.
class TiledImageTile : public vellum::core::Object {
 public:
  // From a "tile" element: its last "image" child gives source and size.
  void init(const vellum::xml::XmlElement& tile);

  // The empty text for a tile without an "image" child; otherwise unset.
  std::optional<std::string> id;
  double width = 0;
  double height = 0;
  // As written in the file.
  std::string source;
};

}  // namespace kite::addons::editors::tiled
