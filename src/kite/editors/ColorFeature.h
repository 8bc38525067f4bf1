#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/addons/ui/SwatchData.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite::editors {

class ColorPalette;

// A named, recolourable part of a skin: which entries of the skin's colour list carry the
// four tones of a swatch (hilight, midtone, shadowMid, shadowDark). Owns its index list, its
// palette and its swatch.
class ColorFeature : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(ColorFeature)

 public:
  using Indexes = std::vector<int32_t>;

  // The list, palette and swatch are stored themselves; without a list an empty one.
  void init(std::string name = std::string(), std::shared_ptr<Indexes> colors = nullptr,
            std::string palette_name = std::string(),
            vellum::core::Ref<ColorPalette> palette = nullptr,
            vellum::core::Ref<kite::addons::ui::SwatchData> swatch = nullptr);

  std::string name;
  std::shared_ptr<Indexes> colors;
  vellum::core::Ref<kite::addons::ui::SwatchData> swatch;
  vellum::core::Ref<ColorPalette> palette;
  std::string palette_name;

  // Entry 0..3 of colors, -1 past the end. Setting grows the list with zeros.
  virtual int32_t get_hilight();
  virtual int32_t set_hilight(int32_t value);
  virtual int32_t get_midtone();
  virtual int32_t set_midtone(int32_t value);
  virtual int32_t get_shadowMid();
  virtual int32_t set_shadowMid(int32_t value);
  virtual int32_t get_shadowDark();
  virtual int32_t set_shadowDark(int32_t value);

  // Empties the index list in place, destroys the swatch and palette, drops all three.
  void destroy() override;
  // New list, palette copy and swatch copy.
  virtual vellum::core::Ref<ColorFeature> copy();
  // "\nCF(cape:0,1,2,3) palette=\n...null".
  std::string toString() override;

 private:
  int32_t tone(size_t position) const;
  int32_t setTone(size_t position, int32_t value);
};

}  // namespace kite::editors
