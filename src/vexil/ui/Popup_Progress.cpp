/*
 * Hands its texts and one cancel button to Popup_Confirmation, with no affirm button, then puts
 * its own layout in place; later title and body changes go straight to the widgets.
 */
#include "vexil/ui/Popup_Progress.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

void Popup_Progress::init(const std::string& titleText, const std::string& bodyText,
                          const std::optional<std::string>& eventCode,
                          const std::optional<Button>& cancel) {
  Popup_Confirmation::init(titleText, bodyText, eventCode, std::nullopt, cancel, std::nullopt, 0.5);
  // Written after the base init, so this layout id stands whatever that call stored.
  _xml_id = std::string(LAYOUT);
}

std::string Popup_Progress::set_title(const std::string& value) {
  title = value;
  if (_text_title) _text_title->set_text(value);
  return value;
}

std::string Popup_Progress::set_body(const std::string& value) {
  body = value;
  if (_text_body) _text_body->set_text(value);
  return value;
}

double Popup_Progress::set_progress(double value) {
  return progress = value;
}

void Popup_Progress::getEvent(const std::string& name, const Sender&, const Dynamic&,
                              const Params& params) {
  // clickedButton may give no value, which never equals "cancel", so other events and buttons are
  // ignored here.
  if (clickedButton(name, params) == "cancel") answer(_cancel_code);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Progress, "com.corvanta.vexil.Popup_Progress",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.constructor();
}
