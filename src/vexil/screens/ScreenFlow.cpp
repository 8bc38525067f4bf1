/*
 * Chooses between going straight to State_LoadGame and measuring first in State_BattlePreLoad,
 * whose result then leads to State_LoadGame.
 */
#include "vexil/screens/ScreenFlow.h"

#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Dynamic.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/screens/State_BattlePreLoad.h"
#include "vexil/screens/State_LoadGame.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::transition::KtTransitionableState;
using vellum::core::make;

void ScreenFlow::synchSessionAndPreload(vellum::core::Callable<void()> callback) {
  KtTransitionableState::skipNextTransOut = true;
  KtTransitionableState::skipNextTransIn = true;
  const auto& session = GameSessionData::SESSION;
  // A measurement counts only for the exact game size: one taken at 1280 by 720 is not used at
  // 1920 by 1080.
  const bool fits = session && session->squareHeight != -1 && session->resolution &&
                    session->resolution->x == KtG::width && session->resolution->y == KtG::height;
  if (fits) {
    KtG::switchState(make<State_LoadGame>(State_LoadGame::handOver(-1, -1, -1, callback)));
    return;
  }
  // The measuring screen hands over the square it measured, with the callback added.
  KtG::switchState(make<State_BattlePreLoad>(
      State_BattlePreLoad::Callback([callback](vellum::core::Dynamic measured) {
        if (measured.kind() == vellum::core::Dynamic::Kind::Map)
          measured.asMap()->set("callback", vellum::core::box(callback));
        KtG::switchState(make<State_LoadGame>(measured));
      })));
}

}  // namespace com::corvanta::vexil
