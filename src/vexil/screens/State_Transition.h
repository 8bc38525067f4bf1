#pragma once

#include <string>
#include <vector>

#include "vexil/app/VEXILState.h"

namespace kite::util {
class KtTimer;
}

namespace com::corvanta::vexil {

class BonusData;
class PearlData;
class PearlParams;
class RewardParameters;

// The hub between the campaign's screens. It shows nothing of its own: a moment after it is
// created it marks the site it was handed as started, lets the campaign advance and switches
// to the battle, the town, the bonus battle, the party screen with a battle's rewards or the
// world map. A site it could not enter because the campaign opened another screen waits in
// `_pendingPearl` for the next hub built without a hand-over.
class State_Transition : public VEXILState {
  VELLUM_CLASS(State_Transition)
 public:
  // A site a hub did not enter; the next hub built without arguments takes it over.
  static inline vellum::core::Ref<PearlParams> _pendingPearl;
  static void resetStatics();

  // The hand-over record is emptied: its site and bonus are the hub's from now on.
  void init(const vellum::core::Ref<PearlParams>& params = nullptr,
            const vellum::core::Ref<RewardParameters>& rewards = nullptr);

  vellum::core::Ref<RewardParameters> _rewardData;
  vellum::core::Ref<PearlData> _pearlData;
  vellum::core::Ref<BonusData> _bonusData;
  std::string _pearlDiff;
  vellum::core::Ref<kite::util::KtTimer> _waitTimer;

  void create() override;
  bool passesOn() const override { return true; }
  void destroy() override;
  // Those of the party screen a battle's outcome goes on to, or of the town or battle it is
  // handed, the screen it passes on to when the campaign lets it.
  std::vector<std::string> picturesAhead() const override;

  virtual void onCreateWait(const vellum::core::Ref<kite::util::KtTimer>& timer);
  virtual void checkProgress();
  virtual void startPearl(const std::string& id);
  virtual void showRewards();
  virtual void enterPearl();
  virtual void enterBonus();

 private:
  void takeOver(PearlParams& params);
};

}  // namespace com::corvanta::vexil
