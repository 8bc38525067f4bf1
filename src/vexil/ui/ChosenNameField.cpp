#include "vexil/ui/ChosenNameField.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/input/KtInputState.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "vexil/ui/CursorRegion.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIInputText;
using vellum::core::Ref;

void ChosenNameField::attach(kite::addons::ui::KtUI& ui, const Ref<KtUIInputText>& field,
                             const std::string& pickId) {
  _field = field;
  _keysHeld = 0;
  if (!field) return;
  field->callback = [this](const std::string&, const std::string& action) {
    if (action == KtUIInputText::ENTER_ACTION) stopTyping(true);
  };
  _pick = vellum::core::make<CursorRegion>();
  _pick->name = pickId;
  _pick->scrollFactor->set(field->scrollFactor->x, field->scrollFactor->y);
  _pick->resize(field->get_width(), field->get_height());
  ui.addAsset(_pick, pickId);
  // Placed once in the layout: a layout already moved (a dialog laid over a scrolled view)
  // shifts what it adds by its own move.
  _pick->set_x(field->x);
  _pick->set_y(field->y);
}

void ChosenNameField::update() {
  if (_keysHeld > 0) --_keysHeld;
  if (chosen() && kite::KtG::keys &&
      kite::KtG::keys->checkStatus(kite::input::keyboard::KtKey::ESCAPE,
                                   kite::input::KtInputState::JUST_PRESSED))
    stopTyping(true);
}

bool ChosenNameField::typing() const { return chosen() || _keysHeld > 0; }

bool ChosenNameField::chosen() const { return _field && _field->hasFocus; }

void ChosenNameField::stopTyping(bool byKey) {
  _keysHeld = 0;
  if (!chosen()) return;
  _field->set_hasFocus(false);
  if (byKey) _keysHeld = 2;
}

void ChosenNameField::detach() {
  // The field's callback points here: the field may outlive its owner in a layout's list.
  if (_field) _field->callback = nullptr;
  _field = nullptr;
  _pick = nullptr;
  _keysHeld = 0;
}

}  // namespace com::corvanta::vexil
