/*
 * Builds a popup from its layout, fills in a title, body and button labels handed over beforehand,
 * and turns button clicks into a choice for the owner. quickSetup only stores its arguments;
 * create runs the base create first, then writes them into the assets "title", "body" and "btn0"
 * to "btn2" and drops them, so quickSetup has to come before create. Clicks arrive in getEvent,
 * which reports the choice, closes the popup and then hands the event on to the base class.
 */
#include "kite/addons/ui/KtUIPopup.h"

#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;
using vellum::core::Ref;

void KtUIPopup::init(uint32_t bgColor) {
  name = std::nullopt;
  broadcastToKtUI = true;
  immovable = false;
  angle = 0;
  facing = 0;
  moves = false;
  x = 0;
  y = 0;
  alpha = 1;
  _width = 0;
  _height = 0;
  KtUISubState::init(bgColor);
}

bool KtUIPopup::set_immovable(bool) {
  return immovable;
}
double KtUIPopup::set_x(double value) {
  return x = value;
}
double KtUIPopup::set_y(double value) {
  return y = value;
}
double KtUIPopup::get_width() {
  return _width;
}
double KtUIPopup::get_height() {
  return _height;
}
double KtUIPopup::set_width(double value) {
  return _width = value;
}
double KtUIPopup::set_height(double value) {
  return _height = value;
}
double KtUIPopup::set_angle(double value) {
  return angle = value;
}
double KtUIPopup::set_alpha(double value) {
  return alpha = value;
}
int32_t KtUIPopup::set_facing(int32_t value) {
  return facing = value;
}
bool KtUIPopup::set_moves(bool value) {
  return moves = value;
}
KtUIPopup::PointRef KtUIPopup::set_offset(const PointRef& value) {
  return offset = value;
}
KtUIPopup::PointRef KtUIPopup::set_origin(const PointRef& value) {
  return origin = value;
}
KtUIPopup::PointRef KtUIPopup::set_scale(const PointRef& value) {
  return scale = value;
}
KtUIPopup::PointRef KtUIPopup::set_scrollFactor(const PointRef& value) {
  return scrollFactor = value;
}
void KtUIPopup::reset(double x_, double y_) {
  setPosition(x_, y_);
}
void KtUIPopup::setPosition(double x_, double y_) {
  set_x(x_);
  set_y(y_);
}

// A second call before create replaces the first; nothing is merged.
void KtUIPopup::quickSetup(const std::string& title, const std::string& body,
                           const std::optional<std::vector<std::string>>& buttonLabels) {
  _quickSetupParams = QuickSetupParams{title, body, buttonLabels};
}

// The pointer does not keep the owner alive; getEvent therefore holds its own reference instead of
// calling this.
IKtUIState* KtUIPopup::castParent() {
  return dynamic_cast<IKtUIState*>(get_parentState().get());
}

// Supplies English text for the stock popup flags. An unset or unknown flag comes back unchanged.
KtUIPopup::Text KtUIPopup::myGetTextFallback(const Text& flag, const std::string&, bool) {
  if (!flag) return flag;
  const std::string& f = *flag;
  if (f == "$POPUP_YES") return std::string("Yes");
  if (f == "$POPUP_NO") return std::string("No");
  if (f == "$POPUP_OK") return std::string("Ok");
  if (f == "$POPUP_CANCEL") return std::string("Cancel");
  if (f == "$POPUP_TITLE_DEFAULT") return std::string("Alert!");
  if (f == "$POPUP_BODY_DEFAULT") {
    return std::string(
        "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Aliquam consectetur vehicula "
        "pellentesque. Phasellus at blandit augue. Suspendisse vel leo ut elit imperdiet "
        "eleifend ut quis purus. Quisque imperdiet turpis vitae justo hendrerit molestie. "
        "Quisque tempor ante eget posuere viverra.");
  }
  return flag;
}

void KtUIPopup::create() {
  // Only an id that is set but empty selects the default layout; an unset id stays unset.
  if (_xml_id && _xml_id->empty()) _xml_id = std::string(DEFAULT_LAYOUT);
  set_scrollFactor(kite::math::KtPoint::get(0, 0));
  // Bound before the base create, so the stock words are already available to any text lookup made
  // while the popup is built.
  getTextFallback = KtUI::TextFallback::bind(self<KtUIPopup>(), &KtUIPopup::myGetTextFallback);
  KtUISubState::create();
  if (_quickSetupParams) _doQuickSetup();
  scrollFactor->set(0, 0);
  if (_ui) _ui->setScrollFactor(0, 0);
}

namespace {

void setText(const Ref<KtUI>& ui, const std::string& name, const std::string& text) {
  if (!ui->hasAsset(name)) return;
  // Another kind of widget under the name gets no text.
  if (auto widget = std::dynamic_pointer_cast<KtUIText>(ui->getAsset(name))) widget->set_text(text);
}

}  // namespace

// The setup is dropped even when there is no _ui to write it to, so a later create does not apply
// it again.
void KtUIPopup::_doQuickSetup() {
  if (_ui) {
    setText(_ui, "title", _quickSetupParams->title);
    setText(_ui, "body", _quickSetupParams->body);
    _doQuickSetupButtons();
  }
  _quickSetupParams = std::nullopt;
}

void KtUIPopup::_doQuickSetupButtons() {
  static const char* const NAMES[] = {"btn0", "btn1", "btn2"};
  // A setup without a label list has no labels.
  const std::vector<std::string> labels =
      _quickSetupParams->button_labels.value_or(std::vector<std::string>());
  const size_t count = labels.size();
  // Two labels select the mode "2btn". With no labels or more than three the mode stays as it is,
  // and labels after the third are ignored.
  if (count >= 1 && count <= 3) _ui->setMode(std::to_string(count) + "btn");
  for (size_t i = 0; i < 3; ++i) {
    if (!_ui->hasAsset(NAMES[i]) || i >= count) continue;
    std::string label = labels[i];
    if (label == "<yes>" || label == "<no>" || label == "<cancel>") {
      // "<yes>" loses its brackets and becomes "YES", looked up as "$POPUP_YES"; if that yields
      // nothing, the button shows "YES". Other bracketed labels, such as "<ok>", are shown
      // literally.
      std::string word = vellum::core::Ascii::upper(label.substr(1, label.size() - 2));
      auto text = _ui->getText("$POPUP_" + word, "ui", false);
      label = (text && !text->empty()) ? *text : word;
    }
    U::setButtonLabel(std::dynamic_pointer_cast<IKtUIButton>(_ui->getAsset(NAMES[i])), label);
  }
}

void KtUIPopup::getEvent(const std::string& eventName, const Sender& sender, const Dynamic& data,
                         const Params& eventParams) {
  Params all = eventParams;
  if (!all && params) all = std::make_shared<DynamicArray>();
  if (params) {
    // Joins into a copy, so the sender's array is not changed. The event's own parameters come
    // first: ["affirm"] with popup parameters [7] gives ["affirm", 7], and the choice is still
    // read from index 0.
    auto joined = std::make_shared<DynamicArray>(*all);
    joined->insert(joined->end(), params->begin(), params->end());
    all = joined;
  }
  if (eventName == "click_button" && all) {
    std::string choice;
    if (!all->empty() && (*all)[0].isString()) choice = (*all)[0].as<std::string>();
    if (choice == "affirm" || choice == "cancel" || choice == "alt") {
      Sender me = self<KtUIPopup>();
      // Held for the call: the owner may close or replace the popup from its handler.
      Ref<KtState> owner = get_parentState();
      if (auto* ui = dynamic_cast<IKtUIState*>(owner.get()))
        ui->getEvent(CLICK_EVENT, me, Dynamic(0), all);
      else
        KtUI::event(CLICK_EVENT, me, Dynamic(0), all);
      // Closed only after the event is delivered, so the handler runs before the popup starts to
      // close.
      close();
    }
  }
  // The base class receives every event, including a click already reported as a choice, with the
  // joined parameters.
  KtUISubState::getEvent(eventName, sender, data, all);
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIPopup, "kite.addons.ui.KtUIPopup",
                    kite::addons::ui::KtUISubState) {
  c.constructor();
}
