/*
 * Lets the player tick choices in a confirmation dialog and answers the ticks as data. init splits
 * the preselected text, postCreate carries choices, labels and checks onto the layout's boxes, and
 * affirm reads the boxes back through getChecks. Both walks over the boxes end where box gives
 * null, so a gap in the layout's numbering leaves the boxes after it out.
 */
#include "vexil/ui/Popup_Checkboxes.h"

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Reflect.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUICheckBox;
using vellum::core::Dynamic;
using vellum::core::Ref;

void Popup_Checkboxes::init(const std::string& title, const std::string& body,
                            const std::optional<std::string>& eventCode,
                            const std::optional<Button>& affirm,
                            const std::optional<Button>& cancel, Texts choiceIds,
                            Texts choiceLabels, const std::string& preselected) {
  Popup_Confirmation::init(title, body, eventCode, affirm, cancel, std::nullopt, 0.5);
  _xml_id = std::string("ui/popup_checkboxes");
  choices = std::move(choiceIds);
  labels = std::move(choiceLabels);
  selected.clear();
  // Split at every comma, empty pieces kept; without a comma the one text, empty or not.
  size_t start = 0;
  for (;;) {
    size_t comma = preselected.find(',', start);
    // With no further comma, npos - start is a count past the text's end, which substr cuts to
    // what is left. "a,,b" gives "a", "" and "b".
    selected.push_back(preselected.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// Null without a layout, for a missing index, and for an asset of that name that is no check box.
Ref<KtUICheckBox> Popup_Checkboxes::box(int32_t index) {
  if (!_ui) return nullptr;
  const std::string id = "choice_" + std::to_string(index);
  if (!_ui->hasAsset(id, true)) return nullptr;
  return std::dynamic_pointer_cast<KtUICheckBox>(_ui->getAsset(id, true));
}

void Popup_Checkboxes::postCreate() {
  Popup_Confirmation::postCreate();
  if (!_ui) return;
  Ref<kite::KtSprite> panel = _ui->getAsset("back", true);
  for (int32_t i = 0;; ++i) {
    Ref<KtUICheckBox> b = box(i);
    if (!b) break;
    const size_t at = static_cast<size_t>(i);
    if (at < choices.size()) {
      // A match checks the box and nothing here unchecks one, so a box without a match keeps the
      // state its layout gave it.
      for (const std::string& s : selected) {
        if (s == choices[at]) {
          b->set_checked(true);
          break;
        }
      }
    }
    // A box past the end of labels gets an empty label, not the layout's own text.
    if (Ref<kite::addons::ui::KtUIText> label = b->getLabel()) {
      label->set_text(at < labels.size() ? labels[at] : std::string());
    }
    if (panel) b->set_x(panel->x + UU::pt600(120));
  }
}

Dynamic Popup_Checkboxes::getChecks() {
  auto list = Dynamic::array();
  for (int32_t i = 0;; ++i) {
    Ref<KtUICheckBox> b = box(i);
    if (!b) break;
    const size_t at = static_cast<size_t>(i);
    auto record = Dynamic::map();
    record->set("name", at < choices.size() ? Dynamic(choices[at]) : Dynamic());
    record->set("value", b->checked);
    list->push_back(Dynamic(record));
  }
  return Dynamic(list);
}

void Popup_Checkboxes::getEvent(const std::string& name, const Sender&, const Dynamic&,
                                const Params& params) {
  std::optional<std::string> choice = clickedButton(name, params);
  if (!choice) return;
  if (*choice == "cancel")
    answer(_cancel_code);
  else if (*choice == "affirm")
    answer(getChecks());
}

void Popup_Checkboxes::destroy() {
  Popup_Confirmation::destroy();
  labels.clear();
  choices.clear();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Checkboxes, "com.corvanta.vexil.Popup_Checkboxes",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.constructor();
}
