#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/IResizable.h"

namespace kite::addons::ui {

// The sprite of the UI layer: an engine sprite that is also a resizable widget. For now the
// widget identity and a plain resize of the hit box; scaled resizing comes with the widgets.
class KtUISprite : public KtSprite, public IKtUIWidget, public IResizable {
 public:
  void init(double x = 0, double y = 0,
            const kite::system::KtGraphicAsset& asset = kite::system::KtGraphicAsset());

  bool broadcastToKtUI = true;
  std::optional<std::string> name;

  // The layout engine and the game load through the sprite's own
  // loadGraphic(graphic, animated, width, height).

  void resize(double width, double height) override;

  KT_UI_WIDGET_ACCESSORS(KtSprite)
};

}  // namespace kite::addons::ui
