#pragma once

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIState.h"
#include "vellum/core/Ref.h"

namespace com::corvanta::vexil {

// What the skills menu asks of the screen that holds it (the party screen).
class ISkillsMenuOwner {
 public:
  virtual ~ISkillsMenuOwner() = default;
  // Redraw the screen's view of the shown hero after a point was spent or given back.
  virtual void refreshCharacter() = 0;
  virtual void tutTrigger(const std::string& trigger, const std::vector<std::string>& values) = 0;
  // The screen's widget, whose size sets the tree's scale.
  virtual vellum::core::Ref<kite::KtObject> getScreen() = 0;
  // The cursor a pad points with; the orbs join it while their tree stands. The running
  // screen's by default.
  virtual vellum::core::Ref<kite::addons::ui::KtUICursor> getCursor() {
    auto* screen = dynamic_cast<kite::addons::ui::KtUIState*>(kite::KtG::get_state().get());
    return screen ? screen->cursor : nullptr;
  }
};

}  // namespace com::corvanta::vexil
