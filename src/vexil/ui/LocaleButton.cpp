/*
 * Keeps one flag sprite on a button it is given, and swaps that sprite for a new one when the
 * locale changes.
 */
#include "vexil/ui/LocaleButton.h"

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "vellum/display/BitmapData.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void LocaleButton::init(const std::string& code,
                        const Ref<kite::addons::ui::KtUIButton>& btn) {
  locale = code;
  button = btn;
  if (!button) return;
  icon = flag(code, FIRST_HEIGHT);
  if (icon) button->addIcon(icon);
}

Ref<kite::KtSprite> LocaleButton::flag(const std::string& code, double share) {
  if (!button) return nullptr;
  auto bitmap = UU::getFlagIcon(code, share * button->get_height());
  if (!bitmap) return nullptr;
  auto sprite = make<kite::KtSprite>();
  sprite->loadGraphic(bitmap);
  return sprite;
}

void LocaleButton::setLocale(const std::string& code) {
  locale = code;
  auto next = flag(code, CHOSEN_HEIGHT);
  // The code is already recorded, but without a new flag the old icon has to survive, so it is
  // destroyed only past this point. A null button ends here too.
  if (!next) return;
  if (icon) icon->destroy();
  icon = next;
  button->changeIcon(icon);
}

// The icon is destroyed, the button only let go; a later setLocale then just records the code.
void LocaleButton::destroy() {
  if (icon) icon->destroy();
  icon = nullptr;
  button = nullptr;
}

}  // namespace com::corvanta::vexil
