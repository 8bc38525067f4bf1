#pragma once

#include <cstdint>
#include <string>

#include "vexil/screens/State_Battle.h"

namespace displayDemo {

// The battle screen scene: the game's start-up over the asset folder, the sample party (the
// keeper, who is protected, Brannoc the berserker and two archers), then the battle screen
// over the sample map at "easy", with the berserker and one archer placed before the first
// wave. The engine's generator takes one seed, so every run shows the same battle.
class BattleScreenState : public com::corvanta::vexil::State_Battle {
  VELLUM_CLASS(BattleScreenState)
 public:
  static constexpr const char* MAP_ID = "harrow_ford";
  static constexpr int32_t SEED = 9;

  void init();
  void create() override;
  // Plays the scene's script, then the frame.
  void update(double elapsed) override;
  // Prints each UI event as "event <name> <sender name> <data> <parameters>" before the screen
  // answers it.
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

 private:
  int64_t _frames = 0;
  int32_t _wavesShown = 0;
  // The built-in script, one block of clicks per HUD part.
  void script(int64_t frame);
  // The summoning menu: the archers' tab, then Maren's button.
  void scriptSummonMenu(int64_t frame);
  // The defender panel: the next defender by its key, its "strongest" target mode, a boost.
  void scriptDefenderPanel(int64_t frame);
  // The wave bar: two clicks of its next button.
  void scriptWaveBar(int64_t frame);
};

}  // namespace displayDemo
