/*
 * Parses swatches and palettes from XML into two name-keyed maps and answers lookups from them. A
 * palette is stored as a list of swatch names, so its swatches are resolved at lookup time and not
 * at load. Until fromXML has run, and again after destroy, both lookups return null.
 */
#include "vexil/ColorIndex.h"

#include "kite/addons/ui/U.h"
#include "kite/util/KtColor.h"
#include "vexil/ColorPalette.h"

namespace com::corvanta::vexil {

using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

void ColorIndex::init() {}

void ColorIndex::destroy() {
  if (_map_palettes) {
    for (auto& [name, list] : *_map_palettes)
      if (list) list->clear();
    _map_palettes->clear();
  }
  if (_map_swatches) {
    for (auto& [name, swatch] : *_map_swatches)
      if (swatch) swatch->destroy();
    _map_swatches->clear();
  }
  _map_palettes = nullptr;
  _map_swatches = nullptr;
}

void ColorIndex::fromXML(const XmlElement& root) {
  // Emptying the index first makes a second load a replacement and not a merge. The new maps must
  // exist before the loaders run, since those write through them unchecked.
  destroy();
  _map_palettes =
      std::make_shared<std::map<std::string, std::shared_ptr<std::vector<std::string>>>>();
  _map_swatches = std::make_shared<std::map<std::string, Ref<Swatch>>>();
  if (root.hasElement("swatch_data")) {
    XmlElement data = root.element("swatch_data");
    if (data.hasElement("swatch")) _loadSwatches(data);
  }
  if (root.hasElement("palette_data")) {
    XmlElement data = root.element("palette_data");
    if (data.hasElement("palette")) _loadPalettes(data);
  }
}

void ColorIndex::_loadSwatches(const XmlElement& element) {
  for (const XmlElement& s : element.elements("swatch")) {
    const std::string name = U::xml_str(s, "name", true);
    auto colors = std::make_shared<Swatch::Colors>();
    // A blank slot still pushes 0, so a colour's position equals its number: with only c0 and c2
    // given, c2 stays at index 2.
    for (int i = 0; i < 10; ++i) {
      const std::string key = "c" + std::to_string(i);
      if (U::xml_str(s, key).empty()) {
        colors->push_back(0);
        continue;
      }
      auto color = kite::util::KtColor::fromString(U::xml_str(s, key, true));
      colors->push_back(color ? static_cast<uint32_t>(*color) : 0u);
    }
    (*_map_swatches)[name] = make<Swatch>(name, colors);
  }
}

void ColorIndex::_loadPalettes(const XmlElement& element) {
  for (const XmlElement& p : element.elements("palette")) {
    const std::string name = U::xml_str(p, "name", true);
    // A palette without swatch children is not stored, so looking it up gives null and not an
    // empty palette.
    if (!p.hasElement("swatch")) continue;
    auto names = std::make_shared<std::vector<std::string>>();
    for (const XmlElement& s : p.elements("swatch")) names->push_back(U::xml_str(s, "name", true));
    (*_map_palettes)[name] = names;
  }
}

Ref<ColorPalette> ColorIndex::getPalette(const std::string& name) {
  if (name.empty() || name == "null" || !_map_palettes) return nullptr;
  auto it = _map_palettes->find(name);
  if (it == _map_palettes->end() || !it->second) return nullptr;
  auto list = std::make_shared<ColorPalette::Swatches>();
  // A missing swatch still takes a place in the list, which keeps the later ones at their
  // positions.
  for (const std::string& swatch : *it->second) list->push_back(getSwatch(swatch));
  return make<ColorPalette>(name, list);
}

Ref<ColorIndex::Swatch> ColorIndex::getSwatch(const std::string& name) {
  if (!_map_swatches) return nullptr;
  auto it = _map_swatches->find(name);
  return it == _map_swatches->end() || !it->second ? nullptr : it->second->copy();
}

}  // namespace com::corvanta::vexil
