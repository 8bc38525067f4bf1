/*
 * Sets the game number and switches three flags off before it runs the shared main class's
 * construction, so that code already finds them set.
 */
#include "evig1/Main.h"

#include "vellum/core/Reflect.h"
#include "vexil/util/GameInfo.h"

namespace com::corvanta::evig1 {

void Main::init() {
  vexil::GameInfo::GAME_NUMBER = 1;
  FAKE_BATTLES = false;
  FAKE_CUTSCENES = false;
  LEVEL_EDITOR = false;
  com::corvanta::vexil::Main::init();
}

}  // namespace com::corvanta::evig1

VELLUM_DEFINE_CLASS(com::corvanta::evig1::Main, "com.corvanta.evig1.Main",
                    com::corvanta::vexil::Main) {}
