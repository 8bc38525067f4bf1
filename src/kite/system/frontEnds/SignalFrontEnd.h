#pragma once

#include <cstdint>

#include "kite/util/KtSignal0.h"
#include "kite/util/KtSignal1.h"
#include "kite/util/KtSignal2.h"
#include "vellum/core/Object.h"

namespace kite {
class KtState;
}

namespace kite::system::frontEnds {

// The engine's life-cycle signals, dispatched by the game object. One instance, the hub's
// `signals`; nothing replaces or destroys the signals.
class SignalFrontEnd : public vellum::core::Object {
 public:
  void init();

  vellum::core::Ref<kite::util::KtSignal0> stateSwitched;
  // The state about to be created.
  vellum::core::Ref<kite::util::KtSignal1<vellum::core::Ref<kite::KtState>>> preStateCreate;
  // The new width and height of the window.
  vellum::core::Ref<kite::util::KtSignal2<int32_t, int32_t>> gameResized;
  vellum::core::Ref<kite::util::KtSignal0> preGameReset;
  vellum::core::Ref<kite::util::KtSignal0> postGameReset;
  vellum::core::Ref<kite::util::KtSignal0> gameStarted;
  vellum::core::Ref<kite::util::KtSignal0> preUpdate;
  vellum::core::Ref<kite::util::KtSignal0> postUpdate;
  vellum::core::Ref<kite::util::KtSignal0> preDraw;
  vellum::core::Ref<kite::util::KtSignal0> postDraw;
  vellum::core::Ref<kite::util::KtSignal0> focusGained;
  vellum::core::Ref<kite::util::KtSignal0> focusLost;
};

}  // namespace kite::system::frontEnds
