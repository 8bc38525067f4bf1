#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {

class Character;

// The reward screen. Its least form: it keeps what it announces (a hero, the recruit cost and
// the reward string) and whether the hero was recruited, names the reward in its stand-in
// layout, records a spell, money or hero reward as started with the pass in play, and on
// "Continue" pays money, records the reward as got and goes on as the party screen would
// have; the reward's own pictures and teaching a spell come with the reward screen itself.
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
  // Read from the reward string: "spell,<id>[,<extra>]", "scrap|gold|money,<amount>,<text>".
  std::string _spell;
  int32_t _money = 0;
  std::string _money_text;

 private:
  // The kind and value the campaign keeps while the reward is not taken; no kind for none.
  std::pair<std::string, std::string> startedRecord() const;
};

}  // namespace com::corvanta::vexil
