#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace kite {
class KtSprite;
}
namespace kite::addons::ui {
class KtUIButton;
}

namespace com::corvanta::vexil {

// A text button that shows a locale's flag as its icon: small beside the name at first, larger
// once the button stands for the chosen locale. A locale without a flag leaves the button as it
// is.
class LocaleButton : public vellum::core::Object {
 public:
  static constexpr double FIRST_HEIGHT = 0.4;
  static constexpr double CHOSEN_HEIGHT = 0.75;

  void init(const std::string& locale,
            const vellum::core::Ref<kite::addons::ui::KtUIButton>& button);

  std::string locale;
  vellum::core::Ref<kite::addons::ui::KtUIButton> button;
  vellum::core::Ref<kite::KtSprite> icon;

  virtual void setLocale(const std::string& code);
  virtual void destroy();

 private:
  // The flag at that share of the button's height; none without a flag.
  vellum::core::Ref<kite::KtSprite> flag(const std::string& code, double share);
};

}  // namespace com::corvanta::vexil
