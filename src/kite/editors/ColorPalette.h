#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/SwatchData.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite::editors {

// A named, ordered list of colour swatches; it owns them. An entry may be null (a swatch
// the colour index did not hold).
class ColorPalette : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Swatch = kite::addons::ui::SwatchData;
  using Swatches = std::vector<vellum::core::Ref<Swatch>>;

  // Takes the list itself, not a copy.
  void init(std::optional<std::string> name = std::nullopt,
            std::shared_ptr<Swatches> list_colors = nullptr);

  std::optional<std::string> name;
  std::shared_ptr<Swatches> list_colors;

  // Destroys the swatches from the last to the first, empties the list and drops it.
  void destroy() override;
  // The same name and a copy of each swatch; a null entry stays null.
  virtual vellum::core::Ref<ColorPalette> copy();
  // "Pallete(skin)[A,B]" with each swatch's own text; "null" for a missing list or entry.
  std::string toString() override;
};

}  // namespace kite::editors
