#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/StrNameLabel.h"
#include "kite/editors/AnimationData.h"
#include "kite/editors/EntityColorLayer.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/core/OrderedMap.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/xml/XmlElement.h"

namespace vellum::display {
class BitmapData;
}

namespace kite::editors {

class EntitySkin;

// An entity graphics definition: what an entity sprite is drawn from. Named skins (one
// current), animations with sweet spots, the facings the art provides and the drawing scale;
// read from and written to the entity graphic XML. The maps walk in insertion order, which
// decides the default skin when none is marked, and the order of getSkins and toXML.
class EntityGraphics : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(EntityGraphics)

 public:
  // How a skin is recoloured (EntitySkin::color_change_mode).
  static constexpr int32_t COLOR_CHANGE_NONE = 0;
  static constexpr int32_t COLOR_CHANGE_LAYERS_BAKED = 1;
  static constexpr int32_t COLOR_CHANGE_PIXEL_PALETTE = 2;
  static constexpr int32_t COLOR_CHANGE_LAYERS_STACKED = 3;

  // What one document may hold, so a hostile file cannot exhaust memory.
  static constexpr size_t MAX_RANGE_FRAMES = 4096;

  using SkinMap = vellum::core::OrderedMap<vellum::core::Ref<EntitySkin>>;
  using AnimationMap = vellum::core::OrderedMap<vellum::core::Ref<AnimationData>>;
  using Labels = std::vector<vellum::core::Ref<kite::addons::ui::StrNameLabel>>;

  std::optional<std::string> name;
  std::string skinName;
  // A folder, relative to one of the registered remote roots, where the pixel palette is
  // first looked for; never carried by copy.
  std::string remotePath;
  std::shared_ptr<SkinMap> map_skins = std::make_shared<SkinMap>();
  std::shared_ptr<AnimationMap> animations = std::make_shared<AnimationMap>();
  std::vector<int32_t> facings;
  int32_t defaultFacing = 0;
  double scaleX = 1.0;
  double scaleY = 1.0;
  bool scaleSmooth = true;
  bool scaleWithHardware = false;
  // Shared, not owned.
  vellum::core::Dynamic ignoreColor;

  // The current skin's "path/asset_src"; none without a current skin.
  virtual std::optional<std::string> get_asset_src();
  virtual vellum::core::Ref<EntitySkin> get_skin();
  // The bitmap cache key of the current skin's image and colouring.
  virtual std::string get_colorKey();
  // "_sX:1_sY:1": the definition's scale times the current skin's.
  virtual std::string getScaleSuffix();
  virtual std::string get_scaledColorKey();

  // Destroys and removes the skins and animations, empties the texts and drops ignoreColor;
  // safe twice.
  void destroy() override;
  virtual int32_t countSkins();
  virtual vellum::core::Ref<EntitySkin> getDefaultSkin();
  virtual Labels getAnimationList();
  virtual bool hasSkin(const std::string& name);
  virtual std::vector<vellum::core::Ref<EntitySkin>> getSkins();
  virtual std::vector<std::optional<std::string>> getSkinNames();
  virtual Labels getSkinList();
  // Through toXML and fromXML, then this one's scale, smoothing, hardware flag, ignoreColor
  // (shared) and skinName. What the XML does not carry is lost; remotePath is not copied.
  virtual vellum::core::Ref<EntityGraphics> copy();
  // A document whose root is the "graphic" element.
  virtual vellum::xml::XmlElement toXML();
  // Reads the first "graphic" child of the element. Without one (or with a frame range past
  // MAX_RANGE_FRAMES) raises an error naming the source, and the definition is unchanged.
  virtual void fromXML(const vellum::xml::XmlElement& element);
  virtual void _facingsFromXML(const vellum::xml::XmlElement& graphic);
  virtual void _skinsFromXML(const vellum::xml::XmlElement& graphic);
  virtual bool hasMetaAttr(const vellum::xml::XmlElement& frame);
  virtual int32_t sortEntityColorLayers(const EntityColorLayer& a, const EntityColorLayer& b);
  // Replaces the animations with the "anim" children of the element.
  virtual void getAnimsFromXML(const vellum::xml::XmlElement& graphic);
  virtual void getColorsFromXML(const vellum::xml::XmlElement& graphic);
  // The run of not fully transparent pixels at the top of the current skin's image's left
  // column; empty without an image.
  virtual std::vector<uint32_t> peekPixelPalette();

  // Fills the multipliers from the colour's red, green and blue and the alpha; a new
  // identity transform when none is given. Offsets stay.
  static vellum::geom::ColorTransform getColorTransform(
      vellum::geom::ColorTransform* transform = nullptr, int32_t color = 0xFFFFFF,
      double alpha = 1.0);
  static EntityColorLayer copyEntityColorLayer(const EntityColorLayer& layer);

  // The folders under which remotePath is looked up, in order: the game registers its user
  // data and active mod folder. Without any, no file is read.
  static void setRemoteRoots(std::vector<std::string> roots);
  static const std::vector<std::string>& remoteRoots();
  // The image file below the first remote root that holds a readable one; none for a name that
  // is absolute or climbs with "..", and when no root holds it.
  static vellum::core::Ref<vellum::display::BitmapData> readRemoteImage(const std::string& file);

 private:
  // The animations of the element, built apart so that a failing read changes nothing.
  std::shared_ptr<AnimationMap> readAnims(const vellum::xml::XmlElement& graphic);
  void applyAnims(const std::shared_ptr<AnimationMap>& anims);
};

}  // namespace kite::editors
