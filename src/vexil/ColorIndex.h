#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/SwatchData.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

class ColorPalette;

// The named colour swatches and palettes (a palette: swatch names) of the colour data. A
// lookup always hands out copies, so nothing a caller does reaches the index.
class ColorIndex : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Swatch = kite::addons::ui::SwatchData;

  void init();

  // Both absent until `fromXML` and again after `destroy`.
  std::shared_ptr<std::map<std::string, std::shared_ptr<std::vector<std::string>>>> _map_palettes;
  std::shared_ptr<std::map<std::string, vellum::core::Ref<Swatch>>> _map_swatches;

  void destroy() override;
  // Replaces the contents with the swatches of the first "swatch_data" and the palettes of
  // the first "palette_data" of the root.
  virtual void fromXML(const vellum::xml::XmlElement& root);
  // A new palette of fresh swatch copies (null where the index holds no such swatch); none
  // for "", "null" or a name the index does not hold.
  virtual vellum::core::Ref<ColorPalette> getPalette(const std::string& name);
  virtual vellum::core::Ref<Swatch> getSwatch(const std::string& name);
  virtual void _loadSwatches(const vellum::xml::XmlElement& element);
  virtual void _loadPalettes(const vellum::xml::XmlElement& element);
};

}  // namespace com::corvanta::vexil
