#pragma once

#include "kite/KtSprite.h"

namespace kite::addons::display {

// The sprite with optional click, drag, throw and mouse-spring behaviours. For now the plain
// sprite it is: the gradient button uses it as one.
class KtExtendedSprite : public KtSprite {
  VELLUM_CLASS(KtExtendedSprite)
 public:
  void init(double x = 0, double y = 0,
            const kite::system::KtGraphicAsset& graphic = kite::system::KtGraphicAsset());
};

}  // namespace kite::addons::display
