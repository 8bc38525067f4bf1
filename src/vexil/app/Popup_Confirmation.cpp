/*
 * Carries a question from construction to the answer its caller receives. init resolves the texts
 * and notes each button's label and code, create builds the layout and starts a 0.1 second wait,
 * and postCreate then fills and places the widgets. A click reaches getEvent, is matched to a
 * stored code and parked in closeEventData, which close hands to the parent once the base class
 * has closed. notReadyYet ties the stages together: while it is set, draw shows just the backdrop
 * and no button is offered to the finger.
 */
#include "vexil/app/Popup_Confirmation.h"

#include <algorithm>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/U.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextField.h"
#include "vexil/app/GameInput.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::addons::ui::KtUIText;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

void Popup_Confirmation::init(const std::string& title, const std::string& body,
                              const std::optional<std::string>& eventCode,
                              const std::optional<Button>& affirm,
                              const std::optional<Button>& cancel, const std::optional<Button>& alt,
                              std::optional<double> bkgAlpha,
                              const Ref<kite::math::KtPoint>& offset, const Dynamic& payload) {
  VEXILPopUp::init();
  // A lookup without a result falls back to the argument itself, so ready text passes through
  // unchanged.
  _title = getText(title, "ui", true).value_or(title);
  _body = getText(body, "ui", true).value_or(body);
  _event_code = eventCode.value_or("confirm_popup");
  _payload = payload;
  std::optional<Button> a = affirm;
  // The default comes in when all three are absent: a dialog given just a cancel keeps that one
  // button and gets no "ok".
  if (!affirm && !cancel && !alt) a = Button{"$MISC_OK", "ok"};
  if (a) {
    _affirm = a->label;
    _affirm_code = a->code;
  }
  // A button not given leaves its label empty, which postCreate and fingerOpensOn read as "not in
  // this dialog".
  if (cancel) {
    _cancel = cancel->label;
    _cancel_code = cancel->code;
  }
  if (alt) {
    _alt = alt->label;
    _alt_code = alt->code;
  }
  _bkgAlpha = bkgAlpha.value_or(0.5);
  // The point is shared with the caller, not copied, and postCreate reads it later: a change made
  // to it in between moves the dialog too.
  _offset = offset;
  _xml_id = std::string(LAYOUT);
}

// The folder goes on a line of its own below the message. No button is passed, so init supplies
// the default one and the parent hears FOLDER_NOT_SHOWN_EVENT with "ok".
Ref<Popup_Confirmation> Popup_Confirmation::folderNotShown(const std::string& folder) {
  return make<Popup_Confirmation>(UU::sysTxt("$UI_FOLDER_NOT_SHOWN"),
                                  UU::sysTxt("$UI_FOLDER_NOT_SHOWN_TEXT") + "\n" + folder,
                                  std::string(FOLDER_NOT_SHOWN_EVENT));
}

// Button labels are looked up here when they are shown, as init stores them as given.
std::string Popup_Confirmation::text(const std::string& flag) {
  return getText(flag, "ui", true).value_or(flag);
}

void Popup_Confirmation::create() {
  if (!_xml_id || _xml_id->empty()) _xml_id = std::string(LAYOUT);
  VEXILPopUp::create();
  // Every dialog of this kind takes the arrows where they point: its buttons in a row under
  // the text, a dialog's own choices above them.
  if (cursor) cursor->byDirection = true;
  notReadyYet = true;
  // Fetched ahead of the timer because draw needs the backdrop during the wait; a layout without
  // "black" shows nothing until onReady.
  back = _ui ? _ui->getAsset("back", true) : nullptr;
  black = _ui ? _ui->getAsset("black", true) : nullptr;
  // The callback is bound to this dialog, so the timer is kept in a member for destroy to cancel.
  _readyTimer = make<kite::util::KtTimer>();
  _readyTimer->start(0.1, kite::util::KtTimer::Callback::bind(this, &Popup_Confirmation::onReady));
}

void Popup_Confirmation::onReady(const Ref<kite::util::KtTimer>&) {
  _readyTimer = nullptr;
  if (destroyed) return;
  notReadyYet = false;
  postCreate();
}

void Popup_Confirmation::postCreate() {
  if (!_ui) return;
  const std::string layout = _xml_id.value_or(std::string());
  auto need = [&](const std::string& name) { return needWidget(name); };
  _text_title = std::dynamic_pointer_cast<KtUIText>(need("text_title"));
  _text_body = std::dynamic_pointer_cast<KtUIText>(need("text_body"));
  // needWidget already throws for a missing widget; this catches one that exists but is not a
  // text, which the cast turns into null.
  if (!_text_title || !_text_body) {
    throw vellum::core::Error("the dialog layout " + layout + " has no text widget " +
                              (_text_title ? "text_body" : "text_title"));
  }
  _text_title->set_text(text(_title));
  _text_body->set_text(text(_body));
  _btn_affirm = _ui->getAsset("btn_affirm", true);
  _btn_cancel = _ui->getAsset("btn_cancel", true);
  _btn_alt = _ui->getAsset("btn_alt", true);
  std::vector<std::string> names;
  struct Slot {
    const std::string& label;
    const Ref<KtSprite>& button;
    const char* name;
  };
  // The order of the slots fixes the mode's name: affirm with cancel gives "affirm_cancel", cancel
  // alone "cancel", all three "affirm_cancel_alt". The layout's modes must be named in the same
  // order.
  for (const Slot& slot : {Slot{_affirm, _btn_affirm, "affirm"},
                           Slot{_cancel, _btn_cancel, "cancel"}, Slot{_alt, _btn_alt, "alt"}}) {
    if (slot.label.empty()) continue;
    // A button the layout lacks comes through both casts as null; its label is skipped, but its
    // name still joins the mode.
    auto button = std::dynamic_pointer_cast<kite::addons::ui::IKtUIButton>(
        std::static_pointer_cast<vellum::core::Object>(slot.button));
    if (button) {
      kite::addons::ui::U::setButtonLabel(button,
                                          kite::addons::ui::U::strCase(text(slot.label), "fu"));
    }
    names.push_back(slot.name);
  }
  std::string mode;
  for (const std::string& name : names) mode += (mode.empty() ? "" : "_") + name;
  Ref<KtSprite> region = need("reg_body");
  // Measured after set_text, as the height depends on the text; without a text field it counts as
  // 0. In a region at y 100 and 200 high, a text 60 high lands at 170, and one 260 high at 100.
  double textHeight = _text_body->textField ? _text_body->textField->get_textHeight() : 0;
  // Centred in its region, never above it: a long body must not run into the title.
  _text_body->y = region->y + std::max(0.0, (region->get_height() - textHeight) / 2);
  _ui->setMode(mode);
  if (black) {
    coverTheView(*black);
    black->set_alpha(_bkgAlpha);
  }
  // The backdrop is left out: coverTheView has just fitted it to the view, and shifting it would
  // uncover an edge.
  if (_offset && _ui->group) {
    const auto& members = *_ui->group->members;
    for (size_t i = 0; i < members.size(); ++i) {
      const Ref<KtSprite>& m = members[i];
      if (!m || m == black) continue;
      m->x += _offset->x;
      m->y += _offset->y;
    }
  }
  GameInput::popButtons({"btn_affirm", "btn_cancel", "btn_alt"}, _ui);
}

kite::KtBasic* Popup_Confirmation::fingerOpensOn() {
  // Once laid out: before, every button stands at the layout's corner, the cancel among them.
  if (!_keepsOnCancel || notReadyYet || !_btn_cancel || _cancel.empty()) return nullptr;
  return _btn_cancel.get();
}

Ref<KtSprite> Popup_Confirmation::needWidget(const std::string& name) {
  Ref<KtSprite> widget = _ui ? _ui->getAsset(name, true) : nullptr;
  if (!widget) {
    throw vellum::core::Error("the dialog layout " + _xml_id.value_or(std::string()) +
                              " has no widget " + name);
  }
  return widget;
}

std::optional<std::string> Popup_Confirmation::clickedButton(const std::string& name,
                                                             const Params& params) {
  if (name != "click_button" || !params || params->empty()) return std::nullopt;
  const Dynamic& first = (*params)[0];
  // A first parameter that is not text gives an empty name rather than none; it matches no button
  // in getEvent.
  return first.isString() ? first.as<std::string>() : std::string();
}

void Popup_Confirmation::answer(const Dynamic& data) {
  // With closeFirst the event is just stored, so close has to follow to deliver it.
  sendEventToParent(_event_code, self<Popup_Confirmation>(), data, true);
  close();
}

// Events end here and are not passed to the base class. A click naming another button is ignored
// and the dialog stays open.
void Popup_Confirmation::getEvent(const std::string& name, const Sender&, const Dynamic&,
                                  const Params& params) {
  std::optional<std::string> choice = clickedButton(name, params);
  if (!choice) return;
  if (*choice == "cancel")
    answer(_cancel_code);
  else if (*choice == "affirm")
    answer(_affirm_code);
  else if (*choice == "alt")
    answer(_alt_code);
}

void Popup_Confirmation::sendEventToParent(const std::string& name, const Sender& sender,
                                           const Dynamic& data, bool closeFirst) {
  Ref<kite::KtState> parent = get_parentState();
  auto* getter = dynamic_cast<kite::addons::ui::IEventGetter*>(parent.get());
  // Without a parent, or with one that takes no events, the answer is dropped and nothing is
  // stored for close.
  if (!getter) return;
  Params params = Dynamic::array({_payload});
  if (closeFirst) {
    closeEventData = CloseEvent{name, sender, data, params};
    return;
  }
  getter->getEvent(name, sender, data, params);
}

void Popup_Confirmation::close() {
  // Taken before the base close, which may part the dialog from its parent.
  Ref<kite::KtState> parent = get_parentState();
  VEXILPopUp::close();
  if (!parent || !closeEventData) return;
  // The answer leaves the member before delivery, so a handler that closes or destroys this dialog
  // in turn can neither send it twice nor clear it midway.
  CloseEvent answer = std::move(*closeEventData);
  closeEventData.reset();
  if (auto* getter = dynamic_cast<kite::addons::ui::IEventGetter*>(parent.get())) {
    getter->getEvent(answer.id, answer.sender, answer.data, answer.params);
  }
}

void Popup_Confirmation::draw() {
  if (!notReadyYet) {
    VEXILPopUp::draw();
    return;
  }
  if (black && black->visible) black->draw();
}

// The timer goes first, so that onReady cannot run on a dialog being taken down. An answer still
// waiting is discarded, not delivered.
void Popup_Confirmation::destroy() {
  if (_readyTimer) {
    _readyTimer->cancel();
    _readyTimer = nullptr;
  }
  _text_title = nullptr;
  _text_body = nullptr;
  _btn_affirm = _btn_cancel = _btn_alt = nullptr;
  _payload = Dynamic();
  closeEventData.reset();
  VEXILPopUp::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Confirmation,
                    "com.corvanta.vexil.Popup_Confirmation", com::corvanta::vexil::VEXILPopUp) {
  c.constructor();
}
