// Tile map text over arbitrary bytes: loaded with each auto-tiling mode, then its cells read,
// changed, searched and cast through. A load must end with its map or a vellum::core::Error;
// any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kite/KtObject.h"
#include "kite/math/KtPoint.h"
#include "kite/tile/KtTilemap.h"
#include "vellum/core/Error.h"

namespace {

// Four tile kinds of 8 × 8 without pictures: 0 empty, 1 to 3 walls.
class FuzzMap : public kite::tile::KtTilemap {
 public:
  void cacheGraphics(int32_t, int32_t, const kite::tile::KtTileGraphic&) override {
    _tileWidth = _tileHeight = 8;
  }
  void initTileObjects() override {
    _tileObjects.clear();
    auto self = std::static_pointer_cast<kite::tile::KtBaseTilemap>(shared_from_this());
    for (int32_t k = 0; k < 4; ++k)
      _tileObjects.push_back(vellum::core::make<kite::tile::KtTile>(
          self, k, 8.0, 8.0, k >= _drawIndex, k >= _collideIndex ? kite::KtObject::ANY : 0));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kite::math::KtPoint;
  using kite::tile::KtTilemapAutoTiling;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto map = vellum::core::make<FuzzMap>();
  for (auto mode : {KtTilemapAutoTiling::OFF, KtTilemapAutoTiling::AUTO, KtTilemapAutoTiling::ALT}) {
    try {
      map->loadMapFromCSV(text, nullptr, 8, 8, mode);
    } catch (const vellum::core::Error&) {
      continue;
    }
    const int32_t w = map->widthInTiles, h = map->heightInTiles;
    map->getTileInstances(1);
    map->getData(true);
    map->setTile(w / 2, h / 2, 0);
    map->setTile(w - 1, h - 1, 2);
    if (int64_t(w) * h <= 4096) {
      auto path = map->findPath(KtPoint::get(4, 4), KtPoint::get(w * 8.0 - 4, h * 8.0 - 4), true,
                                true);
      if (path)
        for (auto& p : *path) p->put();
      map->computePathDistance(0, w * h - 1, 1, false);
    }
    map->ray(KtPoint::get(0, 0), KtPoint::get(w * 8.0, h * 8.0));
    map->overlapsWithCallback(vellum::core::make<kite::KtObject>(3, 3, w * 4.0, h * 4.0));
  }
  map->destroy();
  return 0;
}
