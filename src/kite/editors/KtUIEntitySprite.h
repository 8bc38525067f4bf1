#pragma once

#include <optional>
#include <string>

#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/editors/EntitySprite.h"

namespace kite::editors {

// An entity sprite that stands in a screen layout as a widget (the hero icons of the menus).
// It can be handed a ready bitmap of the entity's frames with its cache key: the first frame
// load then shows that bitmap instead of building the frames from the skin's images.
class KtUIEntitySprite : public EntitySprite, public kite::addons::ui::IKtUIWidget {
  VELLUM_CLASS(KtUIEntitySprite)
 public:
  // The bitmap and key are kept before the entity sprite loads, so its first load sees them.
  void init(double x = 0, double y = 0, const vellum::core::Ref<EntityGraphics>& graphics = nullptr,
            const vellum::core::Ref<vellum::display::BitmapData>& bmp = nullptr,
            const std::optional<std::string>& key = std::nullopt);

  bool broadcastToKtUI = false;
  // One-shot: consumed by the first basicLoad.
  vellum::core::Ref<vellum::display::BitmapData> cacheBmp;
  std::optional<std::string> cacheKey;

  // The handed bitmap cut into cells of the skin's size, once; otherwise the skin's frames.
  void basicLoad(const vellum::core::Ref<EntityGraphics>& graphics) override;

  KT_UI_WIDGET_ACCESSORS(EntitySprite)
};

}  // namespace kite::editors
