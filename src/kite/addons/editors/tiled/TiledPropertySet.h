#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::editors::tiled {

// The custom properties of a map, tile set, tile, layer or object: names to text values.
class TiledPropertySet : public vellum::core::Object {
 public:
  void init() {}

  std::map<std::string, std::string> keys;

  virtual std::optional<std::string> get(const std::string& name) const;
  virtual bool contains(const std::string& name) const;
  virtual std::optional<std::string> resolve(const std::string& name) const;
  // The names, in the map's own (sorted) order.
  virtual std::vector<std::string> keysIterator() const;
  // Adds every "property" child of a "properties" element; a later name replaces an earlier.
  virtual void extend(const vellum::xml::XmlElement& source);
};

}  // namespace kite::addons::editors::tiled
