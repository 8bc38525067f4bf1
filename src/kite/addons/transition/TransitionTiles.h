#pragma once

#include "kite/addons/transition/TransitionEffect.h"
#include "kite/group/KtTypedSpriteGroup.h"

namespace kite::addons::transition {

class KtTransitionSprite;

// The transition drawn as a grid of animated tiles over the data's region; each tile starts
// after a delay that grows from the side or corner the direction starts from, so the tiles
// sweep across. Complete in the update in which every tile shows the end status.
class TransitionTiles : public TransitionEffect {
 public:
  // Writes the default tile record {asset none, 32, 32} into data without one.
  void init(const vellum::core::Ref<TransitionData>& data);

  // The tiles in the order made (row by row from the starting side); a member of the effect.
  vellum::core::Ref<kite::group::KtTypedSpriteGroup<KtTransitionSprite>> _grpSprites;

  void start(TransitionStatus status) override;
  void setStatus(TransitionStatus status) override;
  void update(double elapsed) override;
  void destroy() override;
};

}  // namespace kite::addons::transition
