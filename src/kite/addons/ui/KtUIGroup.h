#pragma once

#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/group/KtTypedSpriteGroup.h"

namespace kite::addons::ui {

// The UI layer's container: a sprite group of widgets with a widget name, so groups nest and
// the layout engine is one. For now only what the game's helpers need: the group, its name and
// its two flags; bounds, scroll factors and the widget interface come with the UI layer.
class KtUIGroup : public kite::group::KtTypedSpriteGroup<KtSprite> {
 public:
  void init(double x = 0, double y = 0);

  // The widget's id in its layout; none until a layout names it.
  std::optional<std::string> name;
  // When true the widget reports its UI events to the UI event bus.
  bool broadcastToKtUI = true;
  // When true, add and remove recalculate the bounds.
  bool autoBounds = true;
};

}  // namespace kite::addons::ui
