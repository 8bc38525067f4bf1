#pragma once

#include <cstdint>

#include "kite/KtObject.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"

namespace vellum::core {
class ClassInfo;
}
namespace kite::graphics::frames {
class KtFrame;
}

namespace kite::tile {

class KtBaseTilemap;

// One tile kind of a tile map (not one cell): what every cell of the kind shares (collision
// sides, visibility, the frame drawn, a hit callback with an optional class filter). During
// overlap tests the map moves it onto the cell being tested and hands it on as an ordinary
// object. Immovable; it never moves by itself.
//
// The map's tile properties reach it by name: the method "set_allowCollisions" and the fields
// "callbackFunction" and "filter", whose values travel boxed (box(callback), box(class)).
class KtTile : public KtObject {
  VELLUM_CLASS(KtTile)

 public:
  // (this tile, the other object).
  using Callback = vellum::core::Callable<void(const vellum::core::Ref<KtObject>&,
                                               const vellum::core::Ref<KtObject>&)>;
  using Filter = const vellum::core::ClassInfo*;

  // At (0, 0), of the map's tile size.
  void init(const vellum::core::Ref<KtBaseTilemap>& tilemap, int32_t index, double width,
            double height, bool visible, int32_t allowCollisions);
  // Lets go of the callback, the map and the frame; the filter stays.
  void destroy() override;

  // No filter, or the object is of the filter's class or a class derived from it.
  bool filterAccepts(const KtObject& object) const;
  vellum::core::Ref<KtBaseTilemap> get_tilemap() const { return tilemap.lock(); }

  Callback callbackFunction;
  Filter filter = nullptr;
  // Not owned: the map owns its tiles.
  vellum::core::WeakRef<KtBaseTilemap> tilemap;
  int32_t index = 0;
  // Cell (row × map width + column) last handed to the callback.
  int32_t mapIndex = 0;
  // Not owned: the frame of the map's tile sheet drawn for this kind.
  vellum::core::Ref<kite::graphics::frames::KtFrame> frame;

 private:
  vellum::core::Dynamic boxedCallback() const;
  void setBoxedCallback(const vellum::core::Dynamic& value);
  vellum::core::Dynamic boxedFilter() const;
  void setBoxedFilter(const vellum::core::Dynamic& value);
};

}  // namespace kite::tile
