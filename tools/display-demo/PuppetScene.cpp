/*
 * Plays one puppet show, chosen by the static showId, through the base screen and reports its
 * lines and its end as text. init() has to run first, as it hands the show's id to the base;
 * create() then sets up the hub, the factory and the random seed before the base create().
 */
#include "PuppetScene.h"

#include <cstdio>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtRandom.h"
#include "loom/Assets.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/Factory_Puppet.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"

namespace displayDemo {

namespace vx = com::corvanta::vexil;

void PuppetSceneState::init() {
  // rfind with position 0 tests for a prefix: "ending_a" counts, "my_ending" and "harrow_duel" do
  // not.
  const bool special = showId.rfind("ending", 0) == 0 || showId.rfind("gameover", 0) == 0;
  State_PuppetShow::init(showId, special);
}

void PuppetSceneState::create() {
  loom::Assets::initialize();
  auto start = vx::DataCheck::startUp(loom::Assets::getLibrary("default"));
  vx::OmniData::OMNI = start->_omni;
  // The data check's start-up makes no factories; the game's start-up makes this one.
  if (!vx::OmniData::OMNI->factory_puppet)
    vx::OmniData::OMNI->factory_puppet =
        vellum::core::make<vx::Factory_Puppet>(vx::OmniData::OMNI.get());
  // No slot: the show's end saves nothing.
  vx::Main::activeSaveSlot = 0;
  // Seeded before the base create(), so draws made during creation follow the seed too.
  kite::KtG::random->set_initialSeed(20261227);
  State_PuppetShow::create();
}

void PuppetSceneState::doSomething(const vellum::xml::XmlElement& line) {
  char time[32];
  // %g drops trailing zeros: 2.0 is written as 2 and 1.5 as 1.5.
  std::snprintf(time, sizeof time, "%g", kite::addons::ui::U::xml_f(line, "time", 0));
  if (onEvent) onEvent(std::string("line ") + time + " " + kite::addons::ui::U::xml_str(line, "id"));
  State_PuppetShow::doSomething(line);
}

void PuppetSceneState::finishScene() {
  // The flag lets the end be reported once, however often this is called. The base version is not
  // called.
  if (finished) return;
  finished = true;
  const std::string kind = isEnding ? "ending" : isGameOver ? "gameover" : "-";
  if (onEvent) onEvent("end " + kind + " " + (isEnding || isGameOver ? currScene : "-"));
}

}  // namespace displayDemo

VELLUM_DEFINE_CLASS(displayDemo::PuppetSceneState, "displayDemo.PuppetSceneState",
                    com::corvanta::vexil::State_PuppetShow) {
  c.constructor();
}
