#include "kite/editors/ColorIndex.h"

#include "kite/addons/ui/U.h"
#include "kite/editors/ColorPalette.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Reflect.h"

namespace kite::editors {

using kite::addons::ui::StrNameLabel;
using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::OrderedMap;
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
  destroy();
  _map_palettes = std::make_shared<OrderedMap<std::shared_ptr<Names>>>();
  _map_swatches = std::make_shared<OrderedMap<Ref<Swatch>>>();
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
    for (int i = 0; i < 10; ++i) {
      const std::string key = "c" + std::to_string(i);
      if (U::xml_str(s, key).empty()) {
        colors->push_back(0);
        continue;
      }
      auto color = kite::util::KtColor::fromString(U::xml_str(s, key, true));
      colors->push_back(color ? static_cast<uint32_t>(*color) : 0u);
    }
    _map_swatches->set(name, make<Swatch>(name, colors));
  }
}

void ColorIndex::_loadPalettes(const XmlElement& element) {
  for (const XmlElement& p : element.elements("palette")) {
    const std::string name = U::xml_str(p, "name", true);
    if (!p.hasElement("swatch")) continue;
    auto names = std::make_shared<Names>();
    for (const XmlElement& s : p.elements("swatch")) names->push_back(U::xml_str(s, "name", true));
    _map_palettes->set(name, names);
  }
}

void ColorIndex::updateFromSwatches(const std::vector<Ref<Swatch>>& swatches, bool existingOnly) {
  if (!_map_swatches) return;
  for (const Ref<Swatch>& s : swatches) {
    if (!s) continue;
    const std::string name = s->name.value_or(std::string());
    if (Ref<Swatch>* held = _map_swatches->find(name)) {
      // The old record is released; the name keeps its place in the walk.
      Ref<Swatch> old = *held;
      *held = s->copy();
      if (old) old->destroy();
    } else if (!existingOnly) {
      _map_swatches->set(name, s->copy());
    }
  }
}

std::vector<Ref<ColorIndex::Swatch>> ColorIndex::getSwatchList() {
  std::vector<Ref<Swatch>> out;
  if (!_map_swatches) return out;
  for (const auto& [name, swatch] : *_map_swatches) out.push_back(swatch ? swatch->copy() : nullptr);
  return out;
}

std::vector<Ref<StrNameLabel>> ColorIndex::getPaletteList() {
  std::vector<Ref<StrNameLabel>> out;
  if (!_map_palettes) return out;
  for (const auto& [name, list] : *_map_palettes) out.push_back(make<StrNameLabel>(name, name));
  return out;
}

Ref<ColorPalette> ColorIndex::getPalette(const std::string& name) {
  if (name.empty() || name == "null" || !_map_palettes) return nullptr;
  const std::shared_ptr<Names>* names = _map_palettes->find(name);
  if (!names || !*names) return nullptr;
  auto list = std::make_shared<ColorPalette::Swatches>();
  for (const std::string& swatch : **names) list->push_back(getSwatch(swatch));
  return make<ColorPalette>(name, list);
}

Ref<ColorIndex::Swatch> ColorIndex::getSwatch(const std::string& name) {
  if (!_map_swatches) return nullptr;
  const Ref<Swatch>* held = _map_swatches->find(name);
  return held && *held ? (*held)->copy() : nullptr;
}

}  // namespace kite::editors

VELLUM_DEFINE_CLASS(kite::editors::ColorIndex, "kite.editors.ColorIndex", vellum::core::Object) {
  c.constructor();
}
