/*
 * Runs a one-second timer beside a confirmation dialog: init starts it, onTick rewrites the body
 * through updateBody, and the last tick answers "timeout". postCreate writes the first count, and
 * destroy cancels the timer so that it does not tick on for a closed dialog.
 */
#include "vexil/ui/Popup_Countdown.h"

#include <algorithm>

#include "lexicon/Replace.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void Popup_Countdown::init(const std::string& title, const std::string& body,
                           const std::optional<std::string>& eventCode,
                           std::optional<int32_t> seconds, const std::optional<Button>& affirm,
                           const std::optional<Button>& cancel, const std::optional<Button>& alt,
                           std::optional<double> bkgAlpha) {
  bodyStr = body;
  Popup_Confirmation::init(title, body, eventCode, affirm, cancel, alt, bkgAlpha.value_or(0.5));
  bodyStr = getText(body, "ui", true).value_or(body);
  timer = make<kite::util::KtTimer>();
  timer->start(1.0, kite::util::KtTimer::Callback::bind(this, &Popup_Countdown::onTick),
               std::max(1, seconds.value_or(10)));
}

void Popup_Countdown::postCreate() {
  Popup_Confirmation::postCreate();
  // Time may have passed since init, so the seconds left come from the timer and not from the
  // count asked for.
  if (timer) updateBody(timer->loops - timer->get_elapsedLoops());
}

void Popup_Countdown::onTick(const Ref<kite::util::KtTimer>&) {
  if (!timer || destroyed) return;
  // The local reference keeps the timer alive through this tick even if destroy sets the member to
  // null meanwhile. With 10 loops the first tick shows 9; the tenth shows 0 and then answers.
  Ref<kite::util::KtTimer> held = timer;
  updateBody(held->loops - held->get_elapsedLoops());
  if (held->get_elapsedLoops() != held->loops) return;
  held->cancel();
  answer(vellum::core::Dynamic("timeout"));
}

std::string Popup_Countdown::updateBody(int32_t secondsLeft) {
  std::string text = getText(bodyStr, "ui", true).value_or(bodyStr);
  text = lexicon::Replace::flags(text, std::vector<std::string>{"<SECONDS>"},
                                 std::vector<std::string>{std::to_string(secondsLeft)});
  if (_text_body) _text_body->set_text(text);
  return text;
}

void Popup_Countdown::destroy() {
  Popup_Confirmation::destroy();
  if (timer) {
    timer->cancel();
    timer = nullptr;
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Countdown, "com.corvanta.vexil.Popup_Countdown",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.constructor();
}
