#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vellum/display/BlendMode.h"

namespace kite::editors {

// One look of an entity graphics definition: the image, its frame size, offset, scale, blend
// mode and how it is recoloured. So far the plain fields; the colour features, layers and the
// XML form come with the entity graphic reader.
class EntitySkin : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(EntitySkin)

 public:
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
  std::shared_ptr<std::vector<uint32_t>> list_colors;
  std::shared_ptr<std::vector<uint32_t>> list_original_pixel_colors;
  std::string using_structure;
  bool using_default_structure = false;

  // Drops the lists; safe twice.
  void destroy() override;
};

}  // namespace kite::editors
