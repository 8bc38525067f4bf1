#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {

class Character;

// The reward screen. Its least form: it keeps what it announces (a hero, the recruit cost and
// the reward string) and whether the hero was recruited; showing and handing over the reward
// come with the reward screen itself.
class State_YouGot : public VEXILState {
  VELLUM_CLASS(State_YouGot)
 public:
  static constexpr const char* LAYOUT_ID = "ui/state_yougot";

  // A cost above -1 with a hero makes a recruit (0 too).
  void init(const vellum::core::Ref<Character>& hero = nullptr,
            std::optional<int32_t> recruitCost = std::nullopt,
            const std::string& thing = std::string());

  vellum::core::Ref<Character> _char;
  bool _isRecruit = false;
  int32_t _recruitCost = -1;
  std::string _thing;
};

}  // namespace com::corvanta::vexil
