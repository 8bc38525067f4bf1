#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kite/KtSprite.h"

namespace kite {

// A sprite that draws its graphic as a textured triangle mesh: the owner fills the vertex
// positions (x, y pairs relative to the sprite's screen position), vertex numbers three per
// triangle, texture coordinates (u, v per vertex, fractions of the graphic's bitmap) and
// optional ARGB colours per vertex. Frame, scale, angle, origin, flips and colour play no part;
// alpha only as a test for 0. The owner keeps the lists consistent.
class KtStrip : public KtSprite {
  VELLUM_CLASS(KtStrip)
 public:
  void init(double x = 0, double y = 0,
            const kite::system::KtGraphicAsset& simpleGraphic = kite::system::KtGraphicAsset());

  // Absent after destroy.
  vellum::core::Ref<std::vector<double>> vertices = std::make_shared<std::vector<double>>();
  vellum::core::Ref<std::vector<int32_t>> indices = std::make_shared<std::vector<int32_t>>();
  vellum::core::Ref<std::vector<double>> uvtData = std::make_shared<std::vector<double>>();
  // Empty or absent: the mesh has no colours.
  vellum::core::Ref<std::vector<int32_t>> colors = std::make_shared<std::vector<int32_t>>();
  // The texture repeats beyond 0..1; honoured in blit mode, while tile-mode batches always
  // repeat.
  bool repeat = false;

  void destroy() override;
  void draw() override;
};

}  // namespace kite
