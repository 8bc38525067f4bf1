/*
 * Lets a sprite's first frame load use a bitmap supplied to init, after which loading goes through
 * EntitySprite again.
 */
#include "kite/editors/KtUIEntitySprite.h"

#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::editors {

void KtUIEntitySprite::init(double x_, double y_, const vellum::core::Ref<EntityGraphics>& graphics,
                            const vellum::core::Ref<vellum::display::BitmapData>& bmp,
                            const std::optional<std::string>& key) {
  cacheBmp = bmp;
  cacheKey = key;
  EntitySprite::init(x_, y_, graphics);
}

void KtUIEntitySprite::basicLoad(const vellum::core::Ref<EntityGraphics>& graphics) {
  if (cacheBmp) {
    auto skin = graphics->get_skin();
    // Local copies keep the bitmap and key for loadGraphic while the members are cleared first, so
    // a nested or later basicLoad takes the ordinary path.
    auto bmp = cacheBmp;
    auto key = cacheKey;
    cacheBmp = nullptr;
    cacheKey = std::nullopt;
    // Without a skin the cell size is passed as 0 by 0.
    loadGraphic(bmp, true, skin ? skin->width : 0, skin ? skin->height : 0, false, key);
    return;
  }
  EntitySprite::basicLoad(graphics);
}

}  // namespace kite::editors

VELLUM_DEFINE_CLASS(kite::editors::KtUIEntitySprite, "kite.editors.KtUIEntitySprite",
                    kite::editors::EntitySprite) {
  c.constructor();
}
