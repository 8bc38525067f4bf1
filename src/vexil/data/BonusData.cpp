/*
 * Releases a bonus mission's lists, emptying each before dropping it, so that other holders of a
 * list see it emptied too.
 */
#include "vexil/data/BonusData.h"

#include "kite/util/KtArrayUtil.h"

namespace com::corvanta::vexil {

void BonusData::destroy() {
  kite::util::KtArrayUtil::clearArray(rewards);
  rewards = nullptr;
  if (reward_feats.elements) ArrayStringPair::clear(reward_feats);
  reward_feats = ArrayStringPair();
  kite::util::KtArrayUtil::clearArray(rewards_earned);
  rewards_earned = nullptr;
}

}  // namespace com::corvanta::vexil
