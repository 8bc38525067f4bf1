#include "vexil/data/PearlData.h"

namespace com::corvanta::vexil {

void PearlData::init(Text level_, Text level_id_, double x, double y, int32_t id_,
                     Text description_, Text type_, Text destroy_desc_, bool suppressed_) {
  level = std::move(level_);
  level_id = std::move(level_id_);
  mapCoords = kite::math::KtPoint::get(x, y);
  id = id_;
  description = std::move(description_);
  type = std::move(type_);
  destroy_desc = destroy_desc_.value_or("");
  suppressed = suppressed_;
}

void PearlData::destroy() {
  mapCoords = nullptr;
  list_rewards = nullptr;
  list_plus_rewards = nullptr;
}

}  // namespace com::corvanta::vexil
