#pragma once

#include <memory>

#include "vexil/CustomUIGroup.h"

namespace kite::addons::ui {
class IEventGetter;
class ILexicon;
class KtUI;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class EnemySprite;

// The selected enemy's panel of the battle HUD. Its least form: the operations the battle
// screen calls, each doing nothing yet; what the panel shows comes with the enemy panel.
class UI_BattleEnemyMenu : public CustomUIGroup {
 public:
  void init(kite::addons::ui::IEventGetter* receiver,
            const vellum::core::Ref<kite::addons::ui::KtUI>& parent,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue);
  using CustomUIGroup::init;

  kite::addons::ui::IEventGetter* _receiver = nullptr;

  // None empties the panel.
  virtual void show(const vellum::core::Ref<EnemySprite>&) {}
  virtual void showHealth(const vellum::core::Ref<EnemySprite>&) {}
};

}  // namespace com::corvanta::vexil
