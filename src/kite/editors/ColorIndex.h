#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/StrNameLabel.h"
#include "kite/addons/ui/SwatchData.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/core/OrderedMap.h"
#include "vellum/xml/XmlElement.h"

namespace kite::editors {

class ColorPalette;

// The named colour swatches and palettes (a palette: swatch names) of the colour data. A
// lookup always hands out copies, so nothing a caller does reaches the index. Names read
// from the file are lower-cased; lookups use the name they are given. The maps walk in the
// order their names were first read.
class ColorIndex : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(ColorIndex)

 public:
  using Swatch = kite::addons::ui::SwatchData;
  using Names = std::vector<std::string>;

  void init();

  // Both absent until `fromXML` and again after `destroy`; every lookup on absent maps
  // answers empty.
  std::shared_ptr<vellum::core::OrderedMap<std::shared_ptr<Names>>> _map_palettes;
  std::shared_ptr<vellum::core::OrderedMap<vellum::core::Ref<Swatch>>> _map_swatches;

  void destroy() override;
  // Replaces the contents with the swatches of the first "swatch_data" and the palettes of
  // the first "palette_data" of the root.
  virtual void fromXML(const vellum::xml::XmlElement& root);
  // Copies of the given swatches replace those of their names (and, unless existingOnly,
  // join the index); the caller keeps its swatches.
  virtual void updateFromSwatches(const std::vector<vellum::core::Ref<Swatch>>& swatches,
                                  bool existingOnly);
  virtual std::vector<vellum::core::Ref<Swatch>> getSwatchList();
  virtual std::vector<vellum::core::Ref<kite::addons::ui::StrNameLabel>> getPaletteList();
  // A new palette of fresh swatch copies (null where the index holds no such swatch); none
  // for "", "null" or a name the index does not hold.
  virtual vellum::core::Ref<ColorPalette> getPalette(const std::string& name);
  virtual vellum::core::Ref<Swatch> getSwatch(const std::string& name);
  virtual void _loadSwatches(const vellum::xml::XmlElement& element);
  virtual void _loadPalettes(const vellum::xml::XmlElement& element);
};

}  // namespace kite::editors
