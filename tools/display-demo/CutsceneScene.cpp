/*
 * Plays one cutscene by itself and reports its progress through `onEvent`. The static `cutsceneId`
 * must be set before init reads it; create then loads the data hub before the base screen starts.
 * The overrides wrap the base class's steps with a report, except the ending, which is only
 * reported.
 */
#include "CutsceneScene.h"

#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;

void CutsceneSceneState::init() {
  const bool special = cutsceneId.rfind("ending", 0) == 0 || cutsceneId.rfind("gameover", 0) == 0;
  State_Cutscene::init(cutsceneId, special);
}

void CutsceneSceneState::create() {
  loom::Assets::initialize();
  auto start = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
  vx::OmniData::OMNI = start->_omni;
  // No slot: the scene's end saves nothing.
  vx::Main::activeSaveSlot = 0;
  State_Cutscene::create();
}

void CutsceneSceneState::execCommand(const vellum::core::Ref<vx::Command>& command) {
  // Reported before the command runs, so the index is the command's own.
  if (onEvent) onEvent("command " + std::to_string(commandNum) + " " + command->name);
  State_Cutscene::execCommand(command);
}

void CutsceneSceneState::waitForClick() {
  // A wait reached while stepping back ends that step.
  const bool stepBack = back_click;
  State_Cutscene::waitForClick();
  if (stepBack && onEvent) onEvent("undo " + std::to_string(commandNum));
}

void CutsceneSceneState::finishScene() {
  const std::string kind = isEnding ? "ending" : isGameOver ? "gameover" : "-";
  const std::string a = ending_str.empty() ? "-" : ending_str;
  // A dash fills an empty field, so the line keeps its four words: a plain scene gives "end - -
  // -".
  const std::string b = ending_str2.empty() ? "-" : ending_str2;
  if (onEvent) onEvent("end " + kind + " " + a + " " + b);
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::CutsceneSceneState, "displayDemo.CutsceneSceneState",
                    com::corvanta::vexil::State_Cutscene) {
  c.constructor();
}
