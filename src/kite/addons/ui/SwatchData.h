#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::addons::ui {

// A named colour scheme: 32-bit ARGB colours, highlight first. The list is held by
// reference, so holders of the same list see each other's changes and `destroy` empties it
// for all of them.
class SwatchData : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(SwatchData)
 public:
  using Colors = std::vector<uint32_t>;
  using ColorsRef = std::shared_ptr<Colors>;

  // Without a list the four default tones, white to black.
  void init(std::optional<std::string> name = std::nullopt, ColorsRef colors = nullptr);

  std::optional<std::string> name;
  ColorsRef colors;

  // Extends the list with 0 entries up to the index; a negative index stores nothing.
  virtual uint32_t setColor(int32_t index, uint32_t color);
  // The entry; 0 at the length or below 0, opaque black past the length (so reading the
  // named colours of a short list and writing them back pads it with 0).
  virtual uint32_t getColor(int32_t index);
  virtual uint32_t get_hilight() { return getColor(0); }
  virtual uint32_t set_hilight(uint32_t c) { return setColor(0, c); }
  virtual uint32_t get_midtone() { return getColor(1); }
  virtual uint32_t set_midtone(uint32_t c) { return setColor(1, c); }
  virtual uint32_t get_shadowMid() { return getColor(2); }
  virtual uint32_t set_shadowMid(uint32_t c) { return setColor(2, c); }
  virtual uint32_t get_shadowDark() { return getColor(3); }
  virtual uint32_t set_shadowDark(uint32_t c) { return setColor(3, c); }
  void destroy() override;
  virtual vellum::core::Ref<SwatchData> copy();
  // Summed RGB distances index by index, 765 for every colour one list lacks; with
  // skipTransparent, this list's 0 entries count nothing.
  virtual int32_t getRawDifference(const vellum::core::Ref<SwatchData>& other = nullptr,
                                   const ColorsRef& otherColors = nullptr,
                                   bool skipTransparent = false);
  // Equal lengths and equal full 32-bit entries; two absent lists are equal.
  virtual bool doColorsEqual(const vellum::core::Ref<SwatchData>& other = nullptr,
                             const ColorsRef& otherColors = nullptr);
  // |Δr| + |Δg| + |Δb|, alpha ignored: 0 to 765.
  virtual int32_t getRGBdelta(uint32_t a, uint32_t b);
  // "(#FFFFFF,#888888,#444444,#000000,name=dummy)": red, green and blue of each colour.
  std::string toString() override;

  // The list by reference, boxed, for by-name access (null when absent).
  vellum::core::Dynamic get_colorsBoxed();
  vellum::core::Dynamic set_colorsBoxed(const vellum::core::Dynamic& value);

  // "#RRGGBB" of a colour, alpha dropped.
  static std::string hexRGB(uint32_t color);
};

}  // namespace kite::addons::ui
