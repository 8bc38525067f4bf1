#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace kite::editors {

class EntitySkin;

// An entity graphics definition: what an entity sprite is drawn from. Only its name and
// drawing settings and skins so far; animations and the XML form come with the reader.
class EntityGraphics : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(EntityGraphics)

 public:
  // How a skin is recoloured (EntitySkin::color_change_mode).
  static constexpr int32_t COLOR_CHANGE_NONE = 0;
  static constexpr int32_t COLOR_CHANGE_LAYERS_BAKED = 1;
  static constexpr int32_t COLOR_CHANGE_PIXEL_PALETTE = 2;
  static constexpr int32_t COLOR_CHANGE_LAYERS_STACKED = 3;

  using SkinMap = std::map<std::string, vellum::core::Ref<EntitySkin>>;

  std::optional<std::string> name;
  std::string skinName;
  // Where the pixel palette is first looked for; never carried by copy.
  std::string remotePath;
  double scaleX = 1.0;
  double scaleY = 1.0;
  bool scaleSmooth = true;
  bool scaleWithHardware = false;
  // Shared, not owned.
  vellum::core::Dynamic ignoreColor;
  // The skins by name; owned. None until the first skin is stored.
  std::shared_ptr<SkinMap> map_skins;

  // Reads the `anim` children of a graphic element into the animations; the animation records
  // come with the entity graphic reader, so nothing is read yet.
  virtual void getAnimsFromXML(const vellum::xml::XmlElement& element);

  // Destroys and drops the skins, empties the texts and drops ignoreColor; safe twice.
  void destroy() override;
  // A new definition with this one's name and settings (ignoreColor shared), remotePath empty.
  virtual vellum::core::Ref<EntityGraphics> copy();
};

}  // namespace kite::editors
