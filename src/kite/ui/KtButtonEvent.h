#pragma once

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace kite::system {
class KtSound;
}

namespace kite::ui {

// One of a button's four events: a callback, then an optional sound (owned by the event).
class KtButtonEvent : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtButtonEvent)
 public:
  void init(vellum::core::Callable<void()> callback = nullptr,
            vellum::core::Ref<kite::system::KtSound> sound = nullptr);

  vellum::core::Callable<void()> callback;
  vellum::core::Ref<kite::system::KtSound> sound;

  void destroy() override;
  // The callback when set, then the sound from its start.
  virtual void fire();
};

}  // namespace kite::ui
