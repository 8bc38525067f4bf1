#pragma once

#include <optional>
#include <string>

#include "kite/text/KtText.h"
#include "kite/ui/KtTypedButton.h"

namespace kite::ui {

// The engine's ready-made button: a text label in 8-point dark grey, centred on the 80 by
// 20 face. Its class constants NORMAL, HIGHLIGHT and PRESSED are every button's statuses.
class KtButton : public KtTypedButton<kite::text::KtText> {
  VELLUM_CLASS(KtButton)
 public:
  using KtTypedButtonBase::HIGHLIGHT;
  using KtTypedButtonBase::NORMAL;
  using KtTypedButtonBase::PRESSED;

  void init(double x = 0, double y = 0, std::optional<std::string> text = std::nullopt,
            vellum::core::Callable<void()> onClick = nullptr);

  void resetHelpers() override;
  // A null text makes no label; an empty one makes a label that shows nothing.
  virtual void initLabel(const std::optional<std::string>& text);
  virtual std::optional<std::string> get_text();
  virtual std::optional<std::string> set_text(std::optional<std::string> value);
};

}  // namespace kite::ui
