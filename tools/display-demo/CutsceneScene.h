#pragma once

#include <functional>
#include <string>

#include "vexil/screens/State_Cutscene.h"

namespace displayDemo {

// The cutscene scene: the cutscene screen over the sample data plays one scene of the sample
// script (`cutsceneId`, the town scene unless --cutscene names another); its script
// (scripts/cutscene.txt) clicks "next" up to the closing narration, steps back with "back" and
// then clicks on to the end. Each command run goes to `onEvent` as "command <index> <name>",
// each step back, where it stops, as "undo <index>", the end as "end <kind> <a> <b>"; the
// screen then stays, as there is no game to hand over to.
class CutsceneSceneState : public com::corvanta::vexil::State_Cutscene {
  VELLUM_CLASS(CutsceneSceneState)
 public:
  static inline std::function<void(const std::string&)> onEvent;
  static inline std::string cutsceneId = "harrow_town";

  void init();
  void create() override;
  void execCommand(const vellum::core::Ref<com::corvanta::vexil::Command>& command) override;
  void finishScene() override;
  void waitForClick() override;
};

}  // namespace displayDemo
