/*
 * Creates the life-cycle signals in one go, so init has to run before anything subscribes or
 * dispatches, and a second call would leave earlier listeners on signals these members no longer
 * hold.
 */
#include "kite/system/frontEnds/SignalFrontEnd.h"

namespace kite::system::frontEnds {

using kite::util::KtSignal0;
using vellum::core::make;

void SignalFrontEnd::init() {
  stateSwitched = make<KtSignal0>();
  preStateCreate = make<kite::util::KtSignal1<vellum::core::Ref<kite::KtState>>>();
  gameResized = make<kite::util::KtSignal2<int32_t, int32_t>>();
  preGameReset = make<KtSignal0>();
  postGameReset = make<KtSignal0>();
  gameStarted = make<KtSignal0>();
  preUpdate = make<KtSignal0>();
  postUpdate = make<KtSignal0>();
  preDraw = make<KtSignal0>();
  postDraw = make<KtSignal0>();
  focusGained = make<KtSignal0>();
  focusLost = make<KtSignal0>();
}

}  // namespace kite::system::frontEnds
