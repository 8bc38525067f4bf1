/*
 * Asks for a line of text through a field that is given the focus back whenever it has lost it.
 * init prepares the starting text and the limit, create picks the layout, postCreate fills the
 * field, and update handles Escape and the accept key before the base gets the frame. Accepting by
 * key and by click meet in affirm, which applies the rule for plain text or for a hero's name.
 */
#include "vexil/ui/Popup_InputText.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/U.h"
#include "kite/input/KtInputState.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/party/HeroName.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

void Popup_InputText::init(const Dynamic& start, const std::string& title,
                           const std::optional<std::string>& eventCode,
                           std::optional<int32_t> limit, bool heroName_) {
  // Set first, as the choice of startName and maxChars below reads it. For a hero's name the limit
  // passed in is ignored.
  heroName = heroName_;
  const std::string given = start.isNull() ? std::string() : start.as<std::string>();
  // As the field's own forced case changes what is typed.
  startName = heroName ? HeroName::shown(given) : kite::addons::ui::U::toUpper(given);
  maxChars = heroName ? HeroName::FIELD_LENGTH : limit.value_or(DEFAULT_MAX_CHARS);
  Popup_Confirmation::init(title, "", eventCode, Button{"$MISC_ACCEPT", "ok"},
                           Button{"$MISC_CANCEL", "cancel"}, std::nullopt, 0.5);
}

void Popup_InputText::create() {
  _xml_id = std::string("ui/popup_rename");
  Popup_Confirmation::create();
}

void Popup_InputText::postCreate() {
  Popup_Confirmation::postCreate();
  if (!_ui) return;
  input =
      std::dynamic_pointer_cast<kite::addons::ui::KtUIInputText>(_ui->getAsset("input_name", true));
  if (!input) {
    throw vellum::core::Error("the dialog layout " + _xml_id.value_or("") +
                              " has no widget input_name");
  }
  if (heroName) {
    HeroName::fit(*input);
  } else {
    input->set_maxLength(maxChars);
    input->set_forceCase(kite::addons::ui::KtInputText::UPPER_CASE);
  }
  input->set_text(startName);
  // The text is in place by now, so the caret lands after its last character and typing adds to
  // it.
  input->set_caretIndex(input->textLength());
  // A stop of the hand too, though the field keeps the keys throughout.
  _nameKeys.attach(*_ui, input, "input_name_pick", cursor.get());
}

void Popup_InputText::update(double elapsed) {
  // The field holds the focus throughout: its keys type, and Escape leaves as Cancel does.
  if (module) module->fieldTypes = input != nullptr;
  if (input && kite::KtG::keys &&
      kite::KtG::keys->checkStatus(kite::input::keyboard::KtKey::ESCAPE,
                                   kite::input::KtInputState::JUST_PRESSED)) {
    // The frame ends here, so one key press does not lead to a second answer.
    answer(Dynamic());
    return;
  }
  // Return or A with the hand on the field accepts it, as on Accept.
  if (input && _nameKeys.pressedOnStop(cursor.get()) && affirm()) return;
  // A refused name gets here as well, so the dialog goes on running for another try. The base
  // update may destroy the dialog, hence the test after it.
  Popup_Confirmation::update(elapsed);
  if (destroyed || !input || input->hasFocus) return;
  // The caret's place is read before the focus is set and put back after it, so regaining the
  // focus does not lose the place.
  int32_t caret = input->caretIndex;
  input->set_hasFocus(true);
  input->set_caretIndex(caret);
}

void Popup_InputText::getEvent(const std::string& name, const Sender&, const Dynamic&,
                               const Params& params) {
  GameInput::checkClickSound(name, params.get());
  std::optional<std::string> choice = clickedButton(name, params);
  if (!choice) return;
  if (*choice == "cancel")
    answer(Dynamic());
  else if (*choice == "affirm")
    affirm();
  else if (*choice == "alt")
    answer(_alt_code);
}

bool Popup_InputText::affirm() {
  const std::string typed = input ? input->text : std::string();
  // Plain text is not checked: an empty field answers an empty text.
  if (!heroName) {
    answer(kite::addons::ui::U::toUpper(typed));
    return true;
  }
  // Refused as the new game's empty name is: the dialog stays for another.
  if (_nameKeys.refuses(this)) return false;
  answer(HeroName::kept(typed));
  return true;
}

void Popup_InputText::destroy() {
  // The keys let go of the field before the base destroys the dialog.
  _nameKeys.detach();
  Popup_Confirmation::destroy();
  input = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_InputText, "com.corvanta.vexil.Popup_InputText",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.constructor();
}
