#pragma once

#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/IResizable.h"

namespace kite::addons::ui {

// An invisible rectangle that takes part in a layout: a name, a position and a size, shown as
// one shared transparent pixel whatever its size.
class KtUIRegion : public KtSprite, public IKtUIWidget, public IResizable {
 public:
  void init(double x = 0, double y = 0, double width = 16, double height = 16);

  bool broadcastToKtUI = true;
  std::optional<std::string> name;

  // No minimum here; the image stays as it is.
  virtual void resize(double width, double height) override;

  KT_UI_WIDGET_ACCESSORS(KtSprite)
};

}  // namespace kite::addons::ui
