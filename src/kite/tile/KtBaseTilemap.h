#pragma once

#include "kite/KtObject.h"
#include "vellum/core/Callable.h"

namespace kite::tile {

// The base of the engine's tile maps as the collision code sees it: a positioned object
// (kind marker 3) that answers overlap tests for itself, tile by tile. The drawable tile map
// supplies overlapsWithCallback; everything here is built on it.
class KtBaseTilemap : public KtObject {
  VELLUM_CLASS(KtBaseTilemap)

 public:
  // Called with (tile, object), or (object, tile) when flipped; true when the pair counts.
  using TileCallback = vellum::core::Callable<bool(const vellum::core::Ref<KtObject>&,
                                                   const vellum::core::Ref<KtObject>&)>;

  void initVars() override;

  // A group is searched member by member, stopping at the first hit; an object or another
  // map overlaps when a colliding tile (collision sides not NONE) overlaps it.
  bool overlaps(const vellum::core::Ref<KtBasic>& objectOrGroup, bool inScreenSpace = false,
                const vellum::core::Ref<KtCamera>& camera = nullptr) override;
  // As overlaps with the map placed at (x, y).
  bool overlapsAt(double x, double y, const vellum::core::Ref<KtBasic>& objectOrGroup,
                  bool inScreenSpace = false,
                  const vellum::core::Ref<KtCamera>& camera = nullptr) override;
  // Visits the colliding tiles around the object's box (the map at `position`, else at its own
  // place), each as a stand-in object; with a callback its answer is the tile's overlap,
  // otherwise the strict box test. True when a colliding tile overlapped. The base class has
  // no tiles and raises the system error.
  virtual bool overlapsWithCallback(
      const vellum::core::Ref<KtObject>& object, const TileCallback& callback = nullptr,
      bool flipCallbackParams = false,
      const vellum::core::Ref<kite::math::KtPoint>& position = nullptr);
};

}  // namespace kite::tile
