#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {

class Character;

// The reward screen. Its least form: it keeps what it announces (a hero, the recruit cost and
// the reward string) and whether the hero was recruited, names the reward in its stand-in
// layout and goes on with "Continue" as the party screen would have; the reward's own pictures
// and handing it over come with the reward screen itself.
class State_YouGot : public VEXILState {
  VELLUM_CLASS(State_YouGot)
 public:
  static constexpr const char* LAYOUT_ID = "ui/state_yougot";

  // A cost above -1 with a hero makes a recruit (0 too).
  void init(const vellum::core::Ref<Character>& hero = nullptr,
            std::optional<int32_t> recruitCost = std::nullopt,
            const std::string& thing = std::string());

  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override;
  // The line the screen shows: the reward string's kind and its parts ("item,a|b" names the
  // items a and b), or the hero's name.
  std::string describe() const;

  vellum::core::Ref<Character> _char;
  bool _isRecruit = false;
  int32_t _recruitCost = -1;
  std::string _thing;
};

}  // namespace com::corvanta::vexil
