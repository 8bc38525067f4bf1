#pragma once

#include "kite/addons/transition/TransitionEffect.h"

namespace kite::addons::transition {

// The transition drawn as animated tiles. So far only the effect's state; its tiles come with
// the transitions.
class TransitionTiles : public TransitionEffect {};

}  // namespace kite::addons::transition
