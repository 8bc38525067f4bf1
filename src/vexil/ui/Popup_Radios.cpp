/*
 * Adds a radio group to Popup_Confirmation's dialog. init stores the ids and labels, postCreate
 * fills the group once the layout's widgets exist, and getEvent reads the selection back when a
 * button is pressed.
 */
#include "vexil/ui/Popup_Radios.h"

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

void Popup_Radios::init(const std::string& title, const std::string& body,
                        const std::optional<std::string>& eventCode,
                        const std::optional<Button>& affirm, const std::optional<Button>& cancel,
                        Texts choiceIds, Texts choiceLabels, const std::string& preselected) {
  Popup_Confirmation::init(title, body, eventCode, affirm, cancel, std::nullopt, 0.5);
  _xml_id = std::string("ui/popup_radios");
  choices = std::move(choiceIds);
  labels = std::move(choiceLabels);
  selected = preselected;
}

void Popup_Radios::postCreate() {
  Popup_Confirmation::postCreate();
  if (!_ui) return;
  radios =
      std::dynamic_pointer_cast<kite::addons::ui::KtUIRadioGroup>(_ui->getAsset("radios", true));
  if (!radios) {
    throw vellum::core::Error("the dialog layout " + _xml_id.value_or("") +
                              " has no widget radios");
  }
  kite::addons::ui::KtUIRadioGroup::Texts ids(choices.begin(), choices.end());
  kite::addons::ui::KtUIRadioGroup::Texts names(labels.begin(), labels.end());
  // Ids and labels are passed as two parallel lists, so label i must belong to id i.
  radios->updateRadios(ids, names);
  // The radios must exist before one is selected, hence after updateRadios; an empty id leaves the
  // group's selection alone.
  if (!selected.empty()) radios->set_selectedId(selected);
  if (cursor) {
    // The choices came after the layout was listed (the hand reached the first alone): the
    // lists take them anew, the hand staying on its widget; it goes where the arrows point,
    // down the column and on to the buttons.
    const auto on = cursor->getCurrentWidget();
    const bool shown = cursor->visible;
    cursor->clearWidgets();
    cursor->addWidgetsFromUI(_ui);
    // Used when the hand had no widget, or when its old one is not in the new lists.
    if (!on || !cursor->jumpTo(on)) cursor->findVisibleLocation(0);
    // Rebuilding the lists and moving the hand may alter its visibility, so the earlier state is
    // put back.
    cursor->set_visible(shown);
    cursor->byDirection = true;
  }
}

void Popup_Radios::getEvent(const std::string& name, const Sender&, const Dynamic&,
                            const Params& params) {
  std::optional<std::string> choice = clickedButton(name, params);
  // Events that are no button click stop here; codes other than cancel and affirm get no answer.
  if (!choice) return;
  if (*choice == "cancel")
    answer(_cancel_code);
  else if (*choice == "affirm")
    answer(radios ? Dynamic(radios->get_selectedId()) : Dynamic());
}

void Popup_Radios::destroy() {
  Popup_Confirmation::destroy();
  radios = nullptr;
  choices.clear();
  labels.clear();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Radios, "com.corvanta.vexil.Popup_Radios",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.constructor();
}
