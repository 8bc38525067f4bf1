#include "vexil/app/StateError.h"

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Reflect.h"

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
}

namespace {
const bool staticsReset = kite::KtG::addStartReset(&StateError::resetStatics);
}  // namespace

void StateError::create() {
  _xml_id = std::string("ui/state_error");
  KtUIState::create();
  updateErrorText(error, unknown);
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
  if (data.isString() && data.asString() != "back") KtUIState::getEvent(name, sender, data);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::StateError, "com.corvanta.vexil.StateError",
                    kite::addons::ui::KtUIState) {
  c.field("context", &StateError::context).constructor();
}
