#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Ref.h"

namespace kite {
class KtObject;
class KtSprite;
}  // namespace kite

namespace kite::util {

// Static helpers for placing sprites and changing their looks. The drawing, masking, wrapping,
// bounding, flicker and fade helpers need the sprite's frames and the number tween and come
// with them.
class KtSpriteUtil {
 public:
  KtSpriteUtil() = delete;

  // Puts the objects, in list order, at start + i × spacing on each axis.
  static void space(const std::vector<vellum::core::Ref<kite::KtObject>>& objects, int32_t startX,
                    int32_t startY, int32_t horizontalSpacing = 0, int32_t verticalSpacing = 0);
  // The update function of the fades: sets the sprite's alpha through its setter.
  static void alphaTween(const vellum::core::Ref<kite::KtSprite>& sprite, double value);
};

}  // namespace kite::util
