#pragma once

#include <functional>
#include <string>

#include "vexil/screens/State_PuppetShow.h"

namespace displayDemo {

// The puppet scene: the puppet show screen over the sample data plays the sample show
// "harrow_duel" with the engine's generator seeded, so the dissolve is the same every run.
// Each line fired goes to `onEvent` as "line <time> <id>", the end as "end <kind> <scene>"; the
// screen then stays, as there is no game to hand over to.
class PuppetSceneState : public com::corvanta::vexil::State_PuppetShow {
  VELLUM_CLASS(PuppetSceneState)
 public:
  static inline std::function<void(const std::string&)> onEvent;
  static inline std::string showId = "harrow_duel";

  void init();
  void create() override;
  void doSomething(const vellum::xml::XmlElement& line) override;
  void finishScene() override;
};

}  // namespace displayDemo
