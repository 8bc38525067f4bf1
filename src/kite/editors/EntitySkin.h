#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/SwatchData.h"
#include "kite/editors/EntityColorLayer.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/display/BlendMode.h"
#include "vellum/xml/XmlElement.h"

namespace kite::editors {

class ColorFeature;
class ColorPalette;

// One look of an entity graphics definition: the image, its frame size, offset, scale, blend
// mode and how it is recoloured (mode, colours, pixel palette, colour layers, colour
// features). Owns its lists and features; features are found by exact name, first wins.
class EntitySkin : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(EntitySkin)

 public:
  using Colors = std::vector<uint32_t>;
  using Layers = std::vector<EntityColorLayer>;
  using Features = std::vector<vellum::core::Ref<ColorFeature>>;

  std::optional<std::string> name;
  std::optional<std::string> path;
  int32_t width = 0;
  int32_t height = 0;
  int32_t off_x = 0;
  int32_t off_y = 0;
  double scaleX = 1.0;
  double scaleY = 1.0;
  std::optional<std::string> asset_src;
  std::optional<std::string> asset_meta;
  bool isDefault = false;
  std::optional<vellum::display::BlendMode> blend;
  // One of EntityGraphics::COLOR_CHANGE_*.
  int32_t color_change_mode = 0;
  std::shared_ptr<Colors> list_colors;
  // The colours the definition's file gave, kept aside from list_colors (which a creature's
  // own colours replace): one that has no colours of its own, or fewer, wears these.
  std::shared_ptr<const Colors> list_default_colors;
  std::shared_ptr<Colors> list_original_pixel_colors;
  std::shared_ptr<Layers> list_color_layers;
  std::shared_ptr<Features> list_color_features;
  std::string using_structure;
  bool using_default_structure = false;

  // Empties the lists in place (other holders see them empty), destroys the features and
  // drops the lists; safe twice.
  void destroy() override;
  virtual void removeColorFeature(const std::string& name);
  // A new swatch of the colours the feature points at (0 where it points nowhere).
  virtual vellum::core::Ref<kite::addons::ui::SwatchData> getSwatchFromColorFeature(
      const std::string& name);
  // Stores the feature itself.
  virtual void addColorFeature(const vellum::core::Ref<ColorFeature>& feature);
  // The feature takes the palette (owning it) and its name, and the new name when one is
  // given. The palette the feature already holds changes nothing.
  virtual void changeColorFeaturePalette(const std::string& name,
                                         const vellum::core::Ref<ColorPalette>& palette,
                                         const std::string& newName = std::string());
  // A copy of the given feature takes the named one's place; the feature itself changes
  // nothing.
  virtual void replaceColorFeature(const std::string& name,
                                   const vellum::core::Ref<ColorFeature>& feature);
  // Writes the swatch's tones into the colour entries the feature names.
  virtual void changeColorFeature(const std::string& name,
                                  const vellum::core::Ref<kite::addons::ui::SwatchData>& swatch);
  // The given colours, then the file's for the entries they do not reach: a new list, or the
  // given one itself when the file gave none past it.
  std::shared_ptr<Colors> colorsOver(const std::shared_ptr<Colors>& own) const;
  // "0xFF0000,0xFF00FF00".
  virtual std::string colorString();
  virtual vellum::core::Ref<EntitySkin> copy();
  // A new "skin" element in the entity graphic format.
  virtual vellum::xml::XmlElement toXML();
  // "0x" and upper-case hexadecimal, six digits at least.
  virtual std::string hexColor(uint32_t color);

  // The hexadecimal digits alone, as colour keys use them.
  static std::string hexDigits(uint32_t color);

 private:
  vellum::core::Ref<ColorFeature> feature(const std::string& name, size_t* position = nullptr);
};

}  // namespace kite::editors
