/*
 * Puts a caught error on screen even when the screen's own layout fails. init stores what was
 * caught, create builds the layout and updateErrorText fills it, keeping the text of the run's
 * first error in statics. A layout failure arrives as an exception in loadUIFromData or as a call
 * to onLayoutError, and both lead to the built-in look.
 */
#include "vexil/app/StateError.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

void StateError::init(std::shared_ptr<vellum::core::Error> error_, std::string context_,
                      Dynamic unknown_) {
  error = std::move(error_);
  context = std::move(context_);
  unknown = std::move(unknown_);
  KtUIState::init();
}

void StateError::resetStatics() {
  loaded_once = false;
  single_text.clear();
  building = false;
}

namespace {
// The constant is there for its initialiser, which registers the reset at static initialisation.
const bool staticsReset = kite::KtG::addStartReset(&StateError::resetStatics);
}  // namespace

void StateError::create() {
  _xml_id = std::string("ui/state_error");
  building = true;
  try {
    KtUIState::create();
  } catch (...) {
    // Lowered on a throw too, or later errors elsewhere would still count as this screen's own.
    building = false;
    throw;
  }
  building = false;
  updateErrorText(error, unknown);
}

namespace {

// The look of the error screen when its layout cannot be read: plain pixels, so it needs no
// other document (the unit is the shared one's, written out), laid as the layout lays it, at
// the window's scale and centred across.
constexpr const char* BUILT_IN_LOOK = R"(<layout>
  <point_size value="screen.height/600"/>
  <sprite name="backdrop" x="0" y="0" width="100%" height="100%" color="0xFF1A1014"/>
  <sprite name="panel" center_x="true" x="0" y="40pt" width="720pt" height="520pt" color="0xFF2C1C22"/>
  <text name="title" x="panel.x+20pt" y="56pt" width="680pt" size="20pt" color="0xFFFF7060"
        text="Something went wrong"/>
  <text name="text_body" x="panel.x+20pt" y="100pt" width="680pt" size="12pt" color="0xFFF0E0D8" text=""/>
  <text name="hint" x="panel.x+20pt" y="520pt" width="680pt" size="10pt" color="0xFFA09088"
        text="Close the window to end the game."/>
</layout>)";

}  // namespace

void StateError::loadUIFromData(const vellum::xml::XmlElement& data) {
  try {
    KtUIState::loadUIFromData(data);
  } catch (const vellum::core::Error& e) {
    // Turns an unreadable layout into the built-in look. Other exception types pass on to create,
    // which lowers the flag and rethrows.
    onLayoutError(e.message());
  }
}

void StateError::onLayoutError(const std::string& message) {
  KtUIState::onLayoutError(message);
  loadBuiltInLook();
}

void StateError::loadBuiltInLook() {
  if (!_ui) return;
  // Loads directly, not through loadUIFromData, whose catch would lead back here. In a window 900
  // high one pt is 1.5 pixels, making the panel 1080 by 780.
  _ui->load(vellum::xml::XmlElement::parse(BUILT_IN_LOOK, "the error screen's built-in look")
                .firstElement());
}

void StateError::updateErrorText(const std::shared_ptr<vellum::core::Error>& e,
                                 const Dynamic& value) {
  auto body = _ui ? vellum::core::cast<kite::addons::ui::KtUIText>(_ui->getAsset("text_body"))
                  : nullptr;
  std::string text;
  if (e)
    text = "ERROR #" + std::to_string(e->errorID()) + ":\n\tContext\t\t:" + context +
           "\n\tMessage\t:" + e->message();
  else
    text = "UNKNOWN ERROR:\n" + (value.isNull() ? std::string("null") : value.toString());
  // From the second screen on, the text just built gives way to the stored one. The first is
  // stored even when the layout has no "text_body".
  if (loaded_once) {
    text = single_text;
  } else {
    loaded_once = true;
    single_text = text;
  }
  if (body) body->set_text(text);
}

void StateError::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                          const Params&) {
  // Just events with text data other than "back" go on to the base; an event without text data is
  // dropped as well.
  if (data.isString() && data.asString() != "back") KtUIState::getEvent(name, sender, data);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::StateError, "com.corvanta.vexil.StateError",
                    kite::addons::ui::KtUIState) {
  c.field("context", &StateError::context).constructor();
}
