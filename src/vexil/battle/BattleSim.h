#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/data/OmniData.h"

namespace kite::math {
class KtRandom;
}

namespace com::corvanta::vexil {

class BattleField;
class BattleModel;
class BattleSimHost;
class Character;
class PartyData;

// A battle that replays exactly: built from a map, a difficulty, the hub's party and two
// seeds, and stepped one engine frame at a time at normal speed, each step described by one
// digest line (the rosters, the waves, the purse, the random states and the signals of the
// step, doubles written exactly). The battle tests' goldens and `tools/battle-sim` run it.
// The battle runs without a screen: its host (BattleSimHost) answers the model. It needs the
// hub (OmniData::OMNI) with its data, its party and its defender and enemy factories.
// While it lives, the general random fraction is drawn from its own seeded source.
class BattleSim : public vellum::core::Object {
 public:
  struct Placement {
    std::string handle;
    int32_t x = 0;
    int32_t y = 0;
  };
  struct Setup {
    std::string map;
    std::string difficulty = "easy";
    // The engine's shared generator (KtG::random).
    int32_t seed = 1;
    // The general random fraction.
    int32_t fractionSeed = 2;
    // Heroes of the hub's party put on the field after the battle is set up, before its
    // waves start.
    std::vector<Placement> placements;
    // A battle of the second pass: the hub's PLAY_PLUS is set while the run lives (its waves
    // send the "_plus" enemies) and put back as it was by destroy.
    bool plus = false;
    int32_t widthInSquares = 20;
    int32_t heightInSquares = 12;
    // Whether the model's signals are written down in `heard` (the digest's "sig" part). A
    // benchmark stepping the model as the screen does turns it off: the transcript's text
    // would be most of what it measures.
    bool transcript = true;
  };

  void init(const Setup& setup);

  // A party of every hero of the hub's hero list, at its listed level.
  static vellum::core::Ref<PartyData> sampleParty();

  vellum::core::Ref<BattleSimHost> host;
  vellum::core::Ref<BattleField> field;
  vellum::core::Ref<BattleModel> model;
  int32_t steps = 0;
  int32_t spawned = 0;
  int32_t saveRequests = 0;
  // The signals heard during the current step, in the order heard.
  std::vector<std::string> heard;

  // One engine frame: the game clock, the battlefield, the model, the battlefield's drawing.
  virtual void step();
  // The line describing the state after the last step.
  virtual std::string digest();
  // The digest line of any battle, also one on screen: the model after `steps` steps, the
  // purse, the general fraction's generator ("-" for the system's stream), the save requests
  // and the signals heard during the step.
  static std::string digestOf(int32_t steps, const BattleModel& model, double psi,
                              const kite::math::KtRandom* fraction, int32_t saveRequests,
                              const std::vector<std::string>& heard);
  // Hears the model's signals as the digest writes them (its "sig" part).
  static void transcribe(BattleModel& model, const std::function<void(std::string)>& hear);
  // "steps=K waves=W spawned=S kills=N gold=G xp=X perfect=true|false outcome=..."
  virtual std::string summary();
  // "victory", "defeat" or "none".
  virtual std::string outcome();
  virtual void destroy();

  // Exact text of a double (hexadecimal significand and exponent).
  static std::string exact(double v);

 protected:
  vellum::core::Ref<kite::math::KtRandom> _fraction;
  bool _destroyed = false;
  // The game clock as it was before the run; put back by destroy.
  double _savedElapsed = 0;
  double _savedTimeMult = 1;
  // The hub's second-pass flag before the run; put back by destroy.
  bool _savedPlus = false;
  bool _setPlus = false;
  bool _transcript = true;
  virtual void listen();
};

}  // namespace com::corvanta::vexil
