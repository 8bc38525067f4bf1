#pragma once

#include <string>

#include "kite/KtState.h"

namespace com::corvanta::vexil {

// A debug stand-in for a battle, built by the transition hub while Main::FAKE_BATTLES is set:
// entering it raises the site's result one step (at the chosen difficulty and every easier
// one) in the pass in play, or marks a town entered, and goes straight back to a new hub.
// A level id naming no site, or a difficulty naming no result list, records nothing.
class State_ProgressFaker : public kite::KtState {
  VELLUM_CLASS(State_ProgressFaker)
 public:
  void init(const std::string& levelId = std::string(),
            const std::string& difficulty = std::string());

  void create() override;

  std::string _level_id;
  std::string _difficulty;
};

}  // namespace com::corvanta::vexil
