#pragma once

#include <cstdint>
#include <string>

#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/tweens/TweenOptions.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::addons::transition {

// The settings of one screen transition: the effect ("tiles", "fade", or "none" for none), its
// colour, length, travel direction, tile images ({asset, width, height, frameRate}) and the
// area a tile effect covers. The point, rectangle and tile record given are kept, not copied.
class TransitionData : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(TransitionData)
 public:
  static constexpr const char* NONE = "none";

  // An empty type is "fade"; no region is the whole game at the moment of construction.
  void init(const std::string& type = "fade", uint32_t color = 0xFFFFFFFF, double duration = 1,
            const vellum::core::Ref<kite::math::KtPoint>& direction = nullptr,
            const vellum::core::Dynamic& tileData = vellum::core::Dynamic(),
            const vellum::core::Ref<kite::math::KtRect>& region = nullptr);

  std::string type = "fade";
  vellum::core::Dynamic tileData;
  uint32_t color = 0xFFFFFFFF;
  double duration = 1;
  vellum::core::Ref<kite::math::KtPoint> direction;
  // The fade's tween options, at first all absent; every fade started from the record writes
  // its own completion into it (the last starter's is the one kept).
  vellum::core::Ref<kite::tweens::TweenOptions> tweenOptions;
  vellum::core::Ref<kite::math::KtRect> region;

  // Drops the tile record, direction, options and region; type, colour and length stay.
  void destroy() override;
};

}  // namespace kite::addons::transition
