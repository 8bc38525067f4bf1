#pragma once

#include <optional>
#include <string>

#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/text/KtText.h"

namespace kite::addons::ui {

// The text widget of the UI layer: an engine text sprite a layout can name.
class KtUIText : public kite::text::KtText, public IKtUIWidget {
 public:
  void init(double x = 0, double y = 0, double fieldWidth = 0,
            std::optional<std::string> text = std::nullopt, int32_t size = 8,
            bool embeddedFont = true);

  bool broadcastToKtUI = true;
  std::optional<std::string> name;

  KT_UI_WIDGET_ACCESSORS(KtText)
};

}  // namespace kite::addons::ui
