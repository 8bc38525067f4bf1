#pragma once

#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/input/actions/ActionFile.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "loom/Assets.h"
#include "vexil/data/OmniData.h"
#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil::testing {

// The game's own input actions in the hub, read as the start-up reads them and listed in the
// engine's input step, left as the title leaves them for every later screen: the menu set
// active for every device, its actions on the pad's default buttons.
inline void installMenuActions(OmniData& hub) {
  using kite::input::actions::KtActionManager;
  hub.actionManager = vellum::core::make<KtActionManager>();
  const char* id = "assets/xml/actions.json";
  auto text = loom::Assets::getText(id);
  ASSERT_TRUE(text) << id;
  hub.actionManager->initFromJSON(kite::input::actions::ActionFile::read(*text, id),
                                  &VEXILState::sendActionDigital, &VEXILState::sendActionAnalog);
  auto& inputs = *kite::KtG::inputs;
  bool listed = false;
  for (const auto& m : inputs.list)
    if (dynamic_cast<KtActionManager*>(m.get())) {
      listed = true;
      inputs.replace(m, vellum::core::Ref<kite::input::IKtInputManager>(hub.actionManager));
      break;
    }
  if (!listed) inputs.add(hub.actionManager);
  VEXILState::setupMenuActions("MenuControls");
  hub.actionManager->activateSet(hub.actionManager->getSetIndex("MenuControls"),
                                 kite::input::actions::KtInputDevice::ALL,
                                 kite::input::actions::KtInputDeviceID::ALL);
}

}  // namespace com::corvanta::vexil::testing
