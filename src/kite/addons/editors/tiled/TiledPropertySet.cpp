/*
 * Stores named text values merged from one or more "properties" elements. Lookups tell a missing
 * name, which gives no value, from one whose value is empty text.
 */
#include "kite/addons/editors/tiled/TiledPropertySet.h"

namespace kite::addons::editors::tiled {

std::optional<std::string> TiledPropertySet::get(const std::string& name) const {
  auto it = keys.find(name);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

bool TiledPropertySet::contains(const std::string& name) const {
  return keys.count(name) != 0;
}

std::optional<std::string> TiledPropertySet::resolve(const std::string& name) const {
  return get(name);
}

// Returns a copy of the names, so the set may change while a caller walks the list.
std::vector<std::string> TiledPropertySet::keysIterator() const {
  std::vector<std::string> out;
  out.reserve(keys.size());
  for (const auto& entry : keys) out.push_back(entry.first);
  return out;
}

// Adds to what is already there; for a repeated name the later value wins, within one element or
// across calls.
void TiledPropertySet::extend(const vellum::xml::XmlElement& source) {
  for (const vellum::xml::XmlElement& property : source.elements("property")) {
    std::string name = property.attribute("name");
    keys[std::move(name)] = property.attribute("value");
  }
}

}  // namespace kite::addons::editors::tiled
