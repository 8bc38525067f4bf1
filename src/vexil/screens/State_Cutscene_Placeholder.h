#pragma once

#include <string>

#include "kite/KtState.h"

namespace com::corvanta::vexil {

// Stands in for every cutscene while `Main::FAKE_CUTSCENES` is set: names the scene, and on
// the first left mouse press records it watched and goes on to the transition screen.
class State_Cutscene_Placeholder : public kite::KtState {
  VELLUM_CLASS(State_Cutscene_Placeholder)
 public:
  void init(const std::string& scene);

  void create() override;
  void update(double elapsed) override;
  virtual void onClick();
  // "Cutscene = (<id>)", an empty line, then the prompt.
  static std::string textFor(const std::string& scene);

  std::string _scene;
};

}  // namespace com::corvanta::vexil
