#include "kite/util/KtSpriteUtil.h"

#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "vellum/core/Num.h"

namespace kite::util {

void KtSpriteUtil::space(const std::vector<vellum::core::Ref<kite::KtObject>>& objects,
                         int32_t startX, int32_t startY, int32_t horizontalSpacing,
                         int32_t verticalSpacing) {
  using vellum::core::Num;
  int32_t i = 0;
  for (const auto& object : objects) {
    // Integer sums, wrapping as the 32-bit arithmetic of the layout does.
    object->set_x(Num::wrapAdd(startX, Num::wrapMul(i, horizontalSpacing)));
    object->set_y(Num::wrapAdd(startY, Num::wrapMul(i, verticalSpacing)));
    ++i;
  }
}

void KtSpriteUtil::alphaTween(const vellum::core::Ref<kite::KtSprite>& sprite, double value) {
  sprite->set_alpha(value);
}

}  // namespace kite::util
