#pragma once

#include <cstdint>
#include <vector>

#include "kite/graphics/tile/KtDrawBaseItem.h"

namespace kite::graphics::tile {

// A tile batch: quads cut from one graphic, each an 11-value record (position, region,
// 2 × 2 matrix, alpha) widened by the red, green and blue multipliers in a colored batch and
// by the four colour offsets in a batch with offsets, handed to the platform's drawTiles in
// one call. `drawData` keeps its values over resets until the batch renders, which hands them
// to the camera's canvas (taking a spare buffer back); `position` says how much of it is this
// frame's.
class KtDrawTilesItem : public KtDrawBaseItem {
  VELLUM_CLASS(KtDrawTilesItem)

 public:
  void init();

  vellum::core::Ref<KtDrawTilesItem> nextTyped;
  std::vector<double> drawData;
  int32_t position = 0;

  void reset() override;
  void dispose() override;
  // Does nothing in blit mode or without quads.
  void render(KtCamera& camera) override;
  void addQuad(const kite::graphics::frames::KtFrame& frame, const vellum::geom::Matrix& matrix,
               const vellum::geom::ColorTransform* transform = nullptr) override;
  int32_t get_numVertices() const override;
  int32_t get_numTriangles() const override;
  virtual int32_t get_numTiles() const;
  // The record length of this batch's flags.
  int32_t recordLength() const;
  // The platform tile flags of this batch: layout bits and blend bits.
  int32_t flags() const;
};

}  // namespace kite::graphics::tile
