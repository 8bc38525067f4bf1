/*
 * Ties a text field's keyboard focus to a cursor stop laid over it. attach builds the stop; follow
 * then runs each frame, judging arrows by the caret stored the frame before and moving the focus
 * with the shown hand. The queries read that state, and without a field they answer false.
 */
#include "vexil/ui/ChosenNameField.h"

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/input/KtInputState.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/party/HeroName.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIInputText;
using vellum::core::Ref;

void ChosenNameField::attach(kite::addons::ui::KtUI& ui, const Ref<KtUIInputText>& field,
                             const std::string& pickId, kite::addons::ui::KtUICursor* hand) {
  _field = field;
  if (!field) return;
  _pick = vellum::core::make<CursorRegion>();
  _pick->name = pickId;
  _pick->scrollFactor->set(field->scrollFactor->x, field->scrollFactor->y);
  _pick->resize(field->get_width(), field->get_height());
  ui.addAsset(_pick, pickId);
  // Placed once in the layout: a layout already moved (a dialog laid over a scrolled view)
  // shifts what it adds by its own move.
  _pick->set_x(field->x);
  _pick->set_y(field->y);
  if (hand) hand->addWidget(_pick);
}

void ChosenNameField::follow(kite::addons::ui::KtUICursor* hand) {
  _leaves = false;
  if (!_field) return;
  if (_field->hasFocus && kite::KtG::keys) {
    using kite::input::KtInputState;
    using kite::input::keyboard::KtKey;
    const int32_t length = _field->textLength();
    // Judged by last frame's caret, so a press that only reaches the end stays in the field: in a
    // text of 5, Right from 4 to 5 does not leave, the next Right does. A negative caret counts as
    // the end.
    const int32_t was = _caretWas < 0 ? length : _caretWas;
    _leaves = (was <= 0 && kite::KtG::keys->checkStatus(KtKey::LEFT, KtInputState::JUST_PRESSED)) ||
              (was >= length && kite::KtG::keys->checkStatus(KtKey::RIGHT, KtInputState::JUST_PRESSED));
  }
  if (_pick && hand && hand->visible) {
    const kite::addons::ui::IKtUIWidget* stop = _pick.get();
    // A hidden region counts as not pointed at, so the field loses the focus even while the hand
    // still has it as current.
    const bool on = _pick->visible && hand->getCurrentWidget().get() == stop;
    if (on != _field->hasFocus) _field->set_hasFocus(on);
  }
  // Stored last, since the arrow test above needs the old value, and also without focus, so the
  // first focused frame has a caret to compare.
  _caretWas = _field->caretIndex;
}

bool ChosenNameField::typing() const { return _field && _field->hasFocus; }

bool ChosenNameField::pressedOnStop(kite::addons::ui::KtUICursor* hand) const {
  const kite::addons::ui::IKtUIWidget* stop = _pick.get();
  const auto& mouse = kite::KtG::mouse;
  return stop && hand && hand->visible && hand->getCurrentWidget().get() == stop && mouse &&
         mouse->get_justPressed() && mouse->overlaps(_pick);
}

bool ChosenNameField::refuses(kite::KtState* host) {
  if (!_field || HeroName::showable(_field->text)) return false;
  _field->set_text(std::string());
  // The emptied text leaves 0 as the caret's only place.
  _field->set_caretIndex(0);
  if (host)
    host->openSubState(vellum::core::make<Popup_Confirmation>(
        UU::sysTxt("$MISC_TRY_AGAIN"), UU::sysTxt("$MISC_PLEASE_ENTER_A_NAME!"),
        std::string(REFUSED_EVENT),
        Popup_Confirmation::Button{UU::sysTxt("$MISC_OKAY", "fu"), std::string("ok")}));
  return true;
}

void ChosenNameField::letGo() {
  if (typing()) _field->set_hasFocus(false);
}

void ChosenNameField::detach() {
  // Drops the references only: the region is not taken out of the layout or the hand's lists here.
  _field = nullptr;
  _pick = nullptr;
}

}  // namespace com::corvanta::vexil
