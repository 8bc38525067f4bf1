/*
 * Keeps the event receiver and passes zeros to the base group's init; the parent and the lexicon
 * go unused.
 */
#include "vexil/UI_BattleEnemyMenu.h"

namespace com::corvanta::vexil {

void UI_BattleEnemyMenu::init(kite::addons::ui::IEventGetter* receiver,
                              const vellum::core::Ref<kite::addons::ui::KtUI>&,
                              const std::shared_ptr<kite::addons::ui::ILexicon>&) {
  _receiver = receiver;
  CustomUIGroup::init(0.0, 0.0);
}

}  // namespace com::corvanta::vexil
