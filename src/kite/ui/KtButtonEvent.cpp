/*
 * Pairs a callback with an optional sound, runs them in that order and lets go of both on destroy.
 */
#include "kite/ui/KtButtonEvent.h"

#include "kite/system/KtSound.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Reflect.h"

namespace kite::ui {

void KtButtonEvent::init(vellum::core::Callable<void()> callback_,
                         vellum::core::Ref<kite::system::KtSound> sound_) {
  callback = std::move(callback_);
  sound = std::move(sound_);
}

void KtButtonEvent::destroy() {
  callback = nullptr;
  sound = kite::util::KtDestroyUtil::destroy(sound);
}

// The sound is tested after the callback returns, so a change the callback makes to it counts.
// KtTypedButtonBase::fire follows the same order while holding its own reference.
void KtButtonEvent::fire() {
  if (callback) callback();
  // The callback may have destroyed the event's button and with it the event.
  if (sound) sound->play(true, 0);
}

}  // namespace kite::ui

VELLUM_DEFINE_CLASS(kite::ui::KtButtonEvent, "kite.ui.KtButtonEvent", vellum::core::Object) {
  using kite::ui::KtButtonEvent;
  c.field("sound", &KtButtonEvent::sound).method("fire", &KtButtonEvent::fire);
}
